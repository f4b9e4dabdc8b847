#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/screen_stack.h"
#include "editor/editor_view_controller.h"
#include "editor/style_picker_view.h"
#include "platform/ui/image_view.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {
namespace {

struct WindowSize {
  std::string name;
  // None for the window's own minimum.
  std::optional<QSize> size;
};

void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.name; }

class EditorLayout : public ::testing::TestWithParam<WindowSize> {
 protected:
  void TearDown() override { closeAllWindows(); }
};

// What the user sees and clicks: buttons, labels, sliders, the preview and the strip, not the
// frames and rows that hold them.
std::vector<QWidget*> visibleControls(QWidget& screen) {
  std::vector<QWidget*> controls;
  for (QWidget* widget : screen.findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget) ||
                         qobject_cast<QAbstractSlider*>(widget) ||
                         qobject_cast<ui::ImageView*>(widget) ||
                         qobject_cast<StylePickerView*>(widget);
    // The strip's and the preview's own parts are theirs to arrange.
    bool part = false;
    for (QWidget* above = widget->parentWidget(); above && above != &screen;
         above = above->parentWidget()) {
      part = part || qobject_cast<StylePickerView*>(above) || qobject_cast<ui::ImageView*>(above);
    }
    if (control && !part && widget->isVisibleTo(&screen)) controls.push_back(widget);
  }
  return controls;
}

QString describe(const QWidget& widget) {
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  const auto* label = qobject_cast<const QLabel*>(&widget);
  const QString text = button ? button->text() : label ? label->text() : QString();
  return QStringLiteral("%1 \"%2\"").arg(widget.objectName(), text);
}

QString visibleText(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    // "&&" shows one ampersand; a single one marks the mnemonic and shows none.
    return QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
  }
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  return {};
}

// Every visible control lies inside the screen, apart from every other, and shows its text whole.
void expectTidyLayout(EditorViewController& editor) {
  const std::vector<QWidget*> controls = visibleControls(editor);
  ASSERT_GT(controls.size(), 20u);
  const QRect screen = editor.rect();
  std::vector<QRect> rects;
  for (QWidget* control : controls) {
    rects.push_back(QRect(control->mapTo(&editor, QPoint(0, 0)), control->size()));
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(describe(*controls[i]).toStdString());
    EXPECT_TRUE(screen.contains(rects[i])) << "reaches past the window's edge";
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(rects[i].intersects(rects[j])) << "overlaps " << describe(*controls[j]).toStdString();
    }
    const QString text = visibleText(*controls[i]);
    if (text.isEmpty()) continue;
    const int textWidth = controls[i]->fontMetrics().horizontalAdvance(text);
    EXPECT_LE(textWidth, controls[i]->width()) << "text " << textWidth << " px wide";
    // Buttons want their padding and indicator as well, which their size hint adds to the text.
    if (qobject_cast<QAbstractButton*>(controls[i])) {
      EXPECT_GE(controls[i]->width(), controls[i]->sizeHint().width());
    }
  }
  // The picture keeps a useful share of the window.
  EXPECT_GE(editor.imagePreviewView->height(), 120);
}

// The editor on a photo in the application's window, shown at `size` (the window's minimum when
// none is given).
EditorViewController& showEditor(MainWindow& window, std::optional<QSize> size) {
  auto* editor = new EditorViewController;
  editor->imageFromMain = fixturePhoto(400, 300);
  editor->setThumbnailLookup(&fixtureThumbnail);
  window.screens()->present(editor);
  window.resize(size.value_or(window.minimumSize()));
  window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  return *editor;
}

bool resizedTo(MainWindow& window, QSize size) {
  window.resize(size);
  const bool done = QTest::qWaitFor([&] { return window.size() == size; });
  QCoreApplication::processEvents();
  return done;
}

TEST_P(EditorLayout, NoControlOverlapsAnotherOrIsCutShort) {
  MainWindow window;
  EditorViewController& editor = showEditor(window, GetParam().size);
  ASSERT_TRUE(resizedTo(window, GetParam().size.value_or(window.minimumSize())));
  expectTidyLayout(editor);
}

// Between the sizes of the table as well: every width from the minimum up, at the least height.
TEST_F(EditorLayout, NoControlOverlapsAnotherAtAnyWidth) {
  MainWindow window;
  EditorViewController& editor = showEditor(window, std::nullopt);
  const QSize minimum = window.minimumSize();
  for (int width = minimum.width(); width <= 1960; width += 8) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resizedTo(window, QSize(width, minimum.height())));
    expectTidyLayout(editor);
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EditorLayout,
                         ::testing::Values(WindowSize{"Minimum", std::nullopt},
                                           WindowSize{"At1024x600", QSize(1024, 600)},
                                           WindowSize{"At1088x612", QSize(1088, 612)},
                                           WindowSize{"At1280x720", QSize(1280, 720)},
                                           WindowSize{"At1920x1080", QSize(1920, 1080)}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) { return size.param.name; });

}  // namespace
}  // namespace drawlume::testing
