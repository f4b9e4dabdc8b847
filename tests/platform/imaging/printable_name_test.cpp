#include "platform/imaging/printable_name.h"

#include <string>

#include <gtest/gtest.h>

namespace drawlume {
namespace {

// Whatever a file is called, a message naming it stays on one line and shows where the name holds
// something invisible; everything else in the name is left as it is, byte for byte.
TEST(PrintableNames, EscapeWhatWouldBreakTheLineAndKeepTheRest) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"holiday photo.jpg", "holiday photo.jpg"},
      {"fötö ✓ 写真.png", "fötö ✓ 写真.png"},
      {"not utf-8 \xFF\xFE.png", "not utf-8 \xFF\xFE.png"},
      {"back\\slash.png", "back\\slash.png"},
      {"two\nlines.jpg", "two\\nlines.jpg"},
      {"return\r.jpg", "return\\r.jpg"},
      {"tab\t.jpg", "tab\\t.jpg"},
      {"\x1B[31mred.jpg", "\\x1B[31mred.jpg"},
      {std::string("nul\0.jpg", 8), "nul\\x00.jpg"},
      {"delete\x7F.jpg", "delete\\x7F.jpg"},
      {"next line\xC2\x85.jpg", "next line\\u0085.jpg"},
      {"line\xE2\x80\xA8separator.jpg", "line\\u2028separator.jpg"},
      {"paragraph\xE2\x80\xA9separator.jpg", "paragraph\\u2029separator.jpg"},
      {"ends in a lone lead byte \xC2", "ends in a lone lead byte \xC2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printableName(c.name), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace drawlume
