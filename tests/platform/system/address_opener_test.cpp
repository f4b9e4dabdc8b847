#include "platform/system/address_opener.h"

#include <QDesktopServices>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace drawlume::system {
namespace {

class OpenedAddresses : public QObject {
  Q_OBJECT

 public:
  QStringList opened;

 public slots:
  void open(const QUrl& address) { opened << address.toString(); }
};

TEST(AddressOpener, OpensOnlyValidWebAddresses) {
  OpenedAddresses browser;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
  QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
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
    browser.opened.clear();
    EXPECT_EQ(openAddressText(QString::fromUtf8(c.text)), c.opens);
    EXPECT_EQ(browser.opened, c.opens ? QStringList{QString::fromUtf8(c.text)} : QStringList{});
  }
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

}  // namespace
}  // namespace drawlume::system

#include "address_opener_test.moc"
