#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include "platform/ui/print_preview.h"

namespace drawlume::ui {
namespace {

// As large as the page allows at the picture's own aspect, centred; nothing for an empty side.
TEST(PrintPreview, APictureIsFittedToThePageAtItsAspect) {
  struct Case {
    QSize picture;
    QRect page;
    QRect expected;
  };
  const Case cases[] = {
      {{4000, 3000}, {0, 0, 800, 1000}, {0, 200, 800, 600}},
      {{3000, 4000}, {0, 0, 800, 1000}, {25, 0, 750, 1000}},
      {{10, 10}, {50, 60, 400, 200}, {150, 60, 200, 200}},
      {{1, 127}, {0, 0, 254, 127}, {126, 0, 1, 127}},
      {{13, 1}, {0, 0, 130, 130}, {0, 60, 130, 10}},
      {{0, 10}, {0, 0, 100, 100}, {}},
      {{10, 10}, {0, 0, 0, 100}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fittedOnPage(c.picture, c.page), c.expected)
        << c.picture.width() << "x" << c.picture.height();
  }
}

}  // namespace
}  // namespace drawlume::ui
