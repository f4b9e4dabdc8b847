/*
 * Checks that openAddressText opens the complete http and https addresses in the table and refuses
 * the rest, such as other schemes, a missing host or a space in the host. A RecordingBrowser
 * collects what gets opened, so the return value and the actual effect are compared separately.
 */
#include "platform/system/address_opener.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/recording_browser.h"

namespace drawlume::system {
namespace {

TEST(AddressOpener, OpensOnlyValidWebAddresses) {
  testing::RecordingBrowser browser;
  struct Case {
    const char* text;
    bool opens;
  };
  const Case cases[] = {
      {"https://drawlume.github.io/privacy/", true},
      {"http://example.org/a?b=c", true},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"not an address", false},
      {"", false},
      {"https://exa mple.org/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this, an address opened for an earlier row would still be listed.
    browser.opened.clear();
    EXPECT_EQ(openAddressText(QString::fromUtf8(c.text)), c.opens);
    EXPECT_EQ(browser.opened, c.opens ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
  }
}

}  // namespace
}  // namespace drawlume::system
