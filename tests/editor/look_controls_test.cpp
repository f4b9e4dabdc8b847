// The controls around a look: strength and photo colours, undo and redo, before and after, zoom.
#include <atomic>
#include <cmath>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "editor/editor_view_controller.h"
#include "filters/filters_helper.h"
#include "filters/look_mix.h"
#include "platform/system/defaults.h"
#include "platform/ui/image_view.h"
#include "platform/ui/segmented_control.h"
#include "tests/editor/editor_fixture.h"

namespace drawlume::testing {
namespace {

// Drives an editor through its widgets and keys and checks the preview against images worked out
// from the same photo and look. Each test begins with openWith(), which also attaches the spy that
// changeMix(), undo() and redo() wait on, so it has to come first. tap() then makes a look:
// currentLook() gives it unmixed, previewImage() as the controls show it. Substituted
// EditorEffects replace the sketch models where a test needs speed, a count of runs or the detail
// level asked for.
constexpr int kSketch = 0;
constexpr int kFilters = 2;
// Has to stay the item of the kFilters tab that applies FilterTypes::CISepiaTone, since the mixing
// test compares the outcome with that filter.
constexpr std::int64_t kSepia = 11;

// The real looks, counting how often a sketch model runs.
EditorEffects countingSketches(std::shared_ptr<std::atomic<int>> runs) {
  EditorEffects effects = EditorEffects::standard();
  // The capture takes its copy of the real function before the assignment replaces it; reading
  // effects.applySketchStyle inside the lambda instead would not reach the original. The counter
  // is shared and atomic, so the lambda may outlive the test's own pointer and run on another
  // thread.
  effects.applySketchStyle = [runs, real = effects.applySketchStyle](
                                 const Image& working, SketchStyle style,
                                 const std::function<void(ImagePtr)>& done, double width,
                                 double height) {
    ++*runs;
    real(working, style, done, width, height);
  };
  return effects;
}

// A sketch that is black all over at the photo's size: quick, and plain to tell from the photo.
EditorEffects blackSketches() {
  EditorEffects effects = EditorEffects::standard();
  effects.applySketchStyle = [](const Image&, SketchStyle, const std::function<void(ImagePtr)>& done,
                                double width, double height) {
    // cv::Mat takes rows before columns, so height comes first. The last channel is alpha, and 255
    // keeps the black opaque.
    cv::Mat black(static_cast<int>(height), static_cast<int>(width), CV_8UC4,
                  cv::Scalar(0, 0, 0, 255));
    // done is called before the function returns, so no model has to be waited for.
    done(std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(black), true)));
  };
  return effects;
}

ImagePtr mixed(const ImagePtr& photo, const ImagePtr& look, LookMix mix) {
  // A failed mix is recorded as a test failure and comes back as null. EXPECT is used because
  // ASSERT cannot return from a function that gives a value.
  auto result = applyLookMix(photo, look, mix);
  EXPECT_TRUE(result);
  return result ? *result : nullptr;
}

class LookControls : public EditorTest {
 protected:
  EditorViewController& openWith(ImagePtr photo, EditorEffects effects) {
    EditorViewController& editor = open(std::move(photo), std::move(effects));
    // Attached once open() has returned, so a mixShown sent while the editor opens is not counted.
    shown_ = std::make_unique<QSignalSpy>(&editor, &EditorViewController::mixShown);
    return editor;
  }
  // Changes a mix control and waits until the preview shows its outcome.
  template <class Change>
  void changeMix(Change change) {
    // Read before the change, because the signal may already arrive while change() runs.
    const auto before = shown_->count();
    change();
    // Both conditions are needed: a higher count says that some mix was shown, and isMixing()
    // being false says that no later one is still under way, as after a drag with many values. A
    // timeout leaves only this helper; the test itself goes on with the failure recorded.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown_->count() > before && !editor_->isMixing(); }, 20000));
  }
  void keys(int key, Qt::KeyboardModifiers modifiers) {
    // The keys go to the list of looks rather than to the preview, so the shortcuts have to work
    // while the list receives them.
    QTest::keyClick(editor_->collectionThemes, static_cast<Qt::Key>(key), modifiers);
  }
  // Goes through changeMix(), so an undo that shows no new mix fails after 20 seconds. Call it
  // only when there is a step to undo; redo() likewise needs a step ahead.
  void undo() { changeMix([&] { keys(Qt::Key_Z, Qt::ControlModifier); }); }
  void redo() { changeMix([&] { keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }); }

  std::unique_ptr<QSignalSpy> shown_;
};

// Detail, Strength and "Keep photo colours" as the user left them are where the next editor, in
// this run or the next, starts; a value out of range in the store gives the default.
TEST_F(LookControls, TheControlsAreKeptForTheNextEditor) {
  EditorViewController& editor = openWith(fixturePhoto(), blackSketches());
  EXPECT_EQ(editor.strengthSlider->value(), kDefaultLookStrength);
  EXPECT_FALSE(editor.keepColoursCheck->isChecked());
  EXPECT_EQ(editor.detailControl->selectedSegmentIndex(), 0);
  editor.strengthSlider->setValue(40);
  editor.keepColoursCheck->setChecked(true);
  editor.detailControl->findChildren<QAbstractButton*>()[1]->click();
  ASSERT_EQ(editor.detailControl->selectedSegmentIndex(), 1);

  // Built while the first editor still exists, so the values must be stored when they change, not
  // when an editor closes. It gets no photo: its constructor alone has to restore them.
  const EditorViewController next;
  EXPECT_EQ(next.strengthSlider->value(), 40);
  EXPECT_TRUE(next.keepColoursCheck->isChecked());
  EXPECT_EQ(next.detailControl->selectedSegmentIndex(), 1);
  // The restored values have to reach the session as well as the widgets, or the controls would
  // show one mix and the session apply another.
  EXPECT_EQ(next.session().mix(), (LookMix{40, true}));
  EXPECT_EQ(next.session().detail(), DetailLevel::High);

  // Written straight to the store, past the limits of the controls. Level 7 has to give segment 0;
  // limiting it to the nearest valid level would give the last segment instead.
  system::Defaults::standard().setInteger(QStringLiteral("LookStrength"), 250);
  system::Defaults::standard().setInteger(QStringLiteral("DetailLevel"), 7);
  const EditorViewController odd;
  EXPECT_EQ(odd.strengthSlider->value(), kDefaultLookStrength);
  EXPECT_EQ(odd.detailControl->selectedSegmentIndex(), 0);
}

TEST_F(LookControls, StrengthAndPhotoColoursMixTheLookWithoutRunningItAgain) {
  auto runs = std::make_shared<std::atomic<int>>(0);
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = openWith(photo, countingSketches(runs));
  EXPECT_FALSE(editor.strengthSlider->isEnabled()) << "nothing to mix the photo with";
  tap(kSketch, 0);
  // The look before mixing, kept as the input for every expected mix below. At the starting
  // strength the preview has the same pixels.
  const ImagePtr look = editor.currentLook();
  EXPECT_TRUE(samePixels(editor.previewImage(), look));
  ASSERT_TRUE(editor.strengthSlider->isEnabled());

  // Dragged down to nothing: the preview follows and ends on the photo.
  changeMix([&] {
    // Twenty values, 95 down to 0. Handling events after each one lets mixes start and finish in
    // the middle of the drag, so an older outcome arriving late would show up as a wrong final
    // preview.
    for (int value = 95; value >= 0; value -= 5) {
      editor.strengthSlider->setValue(value);
      QCoreApplication::processEvents();
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isMixing(); }));
  EXPECT_TRUE(samePixels(editor.previewImage(), photo));

  changeMix([&] { editor.strengthSlider->setValue(50); });
  EXPECT_TRUE(samePixels(editor.previewImage(), mixed(photo, look, {50, false})));
  // Compares pointers, not pixels: the session's current result must be the very image in the
  // preview.
  EXPECT_EQ(editor.session().currentResult()->load(), editor.previewImage()) << "saved and shared as shown";

  changeMix([&] { editor.keepColoursCheck->setChecked(true); });
  const ImagePtr current = editor.previewImage();
  EXPECT_TRUE(samePixels(current, mixed(photo, look, {50, true})));
  // Still the single run from tap(): the drag, the step to 50 and the check box each only mixed
  // the same look again.
  EXPECT_EQ(*runs, 1);

  // Filters and versions start from the mixed result.
  tap(kFilters, kSepia);
  EXPECT_TRUE(samePixels(editor.previewImage(),
                         FiltersHelper::applyFilter(FilterTypes::CISepiaTone, current)));
}

TEST_F(LookControls, ANewLookIsShownMixedAsTheControlsSayWhenTheOverlayGoes) {
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = openWith(photo, EditorEffects::standard());
  tap(kSketch, 0);
  changeMix([&] { editor.strengthSlider->setValue(30); });
  tap(kSketch, 2);
  // Nothing waits for mixShown after the second tap(), so the new look must already be mixed at 30
  // when tap() returns. A preview at full strength would fail here.
  EXPECT_TRUE(samePixels(editor.previewImage(), mixed(photo, editor.currentLook(), {30, false})));
  EXPECT_EQ(editor.strengthSlider->value(), 30);
}

TEST_F(LookControls, UndoAndRedoStepThroughResultsWithTheirMix) {
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = openWith(photo, EditorEffects::standard());
  EXPECT_FALSE(editor.undoButton->isEnabled());
  tap(kSketch, 0);
  const ImagePtr first = editor.currentLook();
  // A change of strength is no undo step of its own. The two taps and sketchFilter() make three
  // results, so three undos lead back to the photo; the 60 is kept with the result it was set on.
  changeMix([&] { editor.strengthSlider->setValue(60); });
  tap(kSketch, 2);
  const ImagePtr second = editor.currentLook();
  editor.sketchFilter();
  const ImagePtr finished = editor.currentLook();
  EXPECT_EQ(editor.strengthSlider->value(), 100) << "a finished picture is shown as it is";

  undo();
  EXPECT_EQ(editor.currentLook(), second);
  // Finishing had put the slider at 100, so the 60 can only come from the mix stored with the
  // second look.
  EXPECT_EQ(editor.strengthSlider->value(), 60);
  EXPECT_TRUE(samePixels(editor.previewImage(), mixed(photo, second, {60, false})));
  undo();
  EXPECT_EQ(editor.currentLook(), first);
  // The first look was made before the slider moved, yet it returns with 60, the last mix it had,
  // and not with the one it started with.
  EXPECT_TRUE(samePixels(editor.previewImage(), mixed(photo, first, {60, false})));
  undo();
  EXPECT_EQ(editor.currentLook(), photo);
  EXPECT_TRUE(samePixels(editor.previewImage(), photo));
  EXPECT_FALSE(editor.undoButton->isEnabled());
  EXPECT_FALSE(editor.strengthSlider->isEnabled());

  redo();
  EXPECT_EQ(editor.currentLook(), first);
  // The first of these two goes to the second look, the next to the finished picture, which leaves
  // nothing ahead.
  redo();
  redo();
  EXPECT_EQ(editor.currentLook(), finished);
  EXPECT_TRUE(samePixels(editor.previewImage(), finished));
  EXPECT_FALSE(editor.redoButton->isEnabled());

  // Puts the finished picture one step ahead, so redo is possible again. Without this undo the
  // button would be disabled before the tap, and the check below would prove nothing.
  undo();
  tap(kSketch, 3);
  EXPECT_FALSE(editor.redoButton->isEnabled()) << "a new look forgets the steps ahead";
}

TEST_F(LookControls, HoldingThePreviewOrBackslashShowsThePhotoAndTheSplitShowsBoth) {
  const ImagePtr photo = fixturePhoto(400, 300);
  EditorViewController& editor = openWith(photo, blackSketches());
  ui::ImageView& view = *editor.imagePreviewView;
  // The view may get the photo to compare with after open() has returned; pressing earlier could
  // find nothing to show.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.comparisonImage() == photo; }));
  tap(kSketch, 0);
  QSignalSpy shownPhoto(&view, &ui::ImageView::comparisonShown);

  const QPoint middle = view.rect().center();
  QTest::mousePress(&view, Qt::LeftButton, {}, middle);
  EXPECT_TRUE(view.isShowingComparison());
  QTest::mouseRelease(&view, Qt::LeftButton, {}, middle);
  EXPECT_FALSE(view.isShowingComparison());

  // Press and release are sent apart because keyClick() would do both before the state could be
  // checked.
  QTest::keyPress(editor.collectionThemes, Qt::Key_Backslash);
  EXPECT_TRUE(view.isShowingComparison());
  QTest::keyRelease(editor.collectionThemes, Qt::Key_Backslash);
  EXPECT_FALSE(view.isShowingComparison());
  // One signal for each switch: on and off with the mouse, then on and off with the key.
  EXPECT_EQ(shownPhoto.count(), 4);

  // The photo left of the divider, the black result right of it: a column of the view is black
  // where the result shows and far from it where the photo does.
  const auto isBlack = [&](double fraction) {
    // x and y count pixels of the grabbed image, not of the widget, so the fractions hold at any
    // device pixel ratio.
    const QImage seen = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int x = static_cast<int>(seen.width() * fraction);
    double sum = 0;
    // Only the middle half of the column is read, away from the top and bottom edges. In an image
    // 400 high that is rows 100 to 299, and the sum is divided by those 200 rows. The mean of red,
    // green and blue together has to stay under 30 out of 765.
    for (int y = seen.height() / 4; y < seen.height() * 3 / 4; ++y) {
      const QColor colour = seen.pixelColor(x, y);
      sum += colour.red() + colour.green() + colour.blue();
    }
    return sum / (seen.height() / 2) < 30;
  };
  // Taken before the split as a reference, so the change at 0.3 afterwards is due to the split
  // alone.
  EXPECT_TRUE(isBlack(0.3));
  editor.splitButton->click();
  ASSERT_TRUE(view.isSplit());
  EXPECT_FALSE(isBlack(0.3));
  EXPECT_TRUE(isBlack(0.7));

  // Dragging the divider to the right shows more of the photo.
  const QPoint divider(static_cast<int>(view.width() / 2.0), view.height() / 2);
  QTest::mousePress(&view, Qt::LeftButton, {}, divider);
  QTest::mouseMove(&view, QPoint(static_cast<int>(view.width() * 0.9), divider.y()));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(static_cast<int>(view.width() * 0.9),
                                                         divider.y()));
  EXPECT_GT(view.splitPosition(), 0.8);
  EXPECT_FALSE(isBlack(0.7));
  EXPECT_FALSE(view.isShowingComparison()) << "moving the divider is not holding the picture";
}

void wheel(QWidget& view, QPoint at, int notches) {
  // Qt counts 120 units of angle for one notch, so 6 notches are sent as a single event of 720.
  // Positive notches zoom in and negative ones out. sendEvent() delivers at once, so the zoom can
  // be checked right after.
  QWheelEvent event(QPointF(at), QPointF(view.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &event);
}

// The picture point under a view point, from what the view reports.
QPointF pictureAt(const ui::ImageView& view, QPointF at) {
  const QPointF middle(view.width() / 2.0, view.height() / 2.0);
  // zoom() is in device pixels per picture pixel; dividing by the device pixel ratio turns it into
  // view units. With zoom 0.5 and ratio 2, a point 10 units right of the middle lies 10 / 0.25 =
  // 40 picture pixels right of centre().
  return view.centre() + (at - middle) / (view.zoom() / view.devicePixelRatioF());
}

TEST_F(LookControls, ZoomKeepsThePointUnderThePointerAndPans) {
  const ImagePtr photo = fixturePhoto(3000, 2000);
  EditorViewController& editor = openWith(photo, blackSketches());
  ui::ImageView& view = *editor.imagePreviewView;
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.image() == photo; }));
  ASSERT_TRUE(view.isFitted());
  const double fit = view.zoom();
  // Off the middle, near enough that after zooming in the picture overfills the view around it.
  const QPoint at(view.width() * 11 / 20, view.height() * 9 / 20);
  const QPointF before = pictureAt(view, at);

  // Far enough in for the picture to overfill the view both ways, so no edge holds it back.
  wheel(view, at, 6);
  EXPECT_FALSE(view.isFitted());
  // Each notch multiplies the zoom by kZoomStep, also when several come in one event.
  EXPECT_NEAR(view.zoom(), fit * std::pow(ui::ImageView::kZoomStep, 6), 1e-9);
  EXPECT_NEAR(pictureAt(view, at).x(), before.x(), 0.5);
  EXPECT_NEAR(pictureAt(view, at).y(), before.y(), 0.5);

  wheel(view, at, 40);
  // The zoom is limited to exactly kMaxZoom, however many notches are left over.
  EXPECT_DOUBLE_EQ(view.zoom(), ui::ImageView::kMaxZoom);
  wheel(view, at, -80);
  EXPECT_TRUE(view.isFitted()) << "zooming out stops at the whole picture";

  keys(Qt::Key_1, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
  keys(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view.zoom(), ui::ImageView::kZoomStep);
  keys(Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(view.zoom(), 1.0);

  // Dragging moves the picture with the pointer, without showing the photo.
  const QPointF centre = view.centre();
  const QPoint from = view.rect().center();
  QTest::mousePress(&view, Qt::LeftButton, {}, from);
  QTest::mouseMove(&view, from + QPoint(60, 30));
  // The offset is measured from the press, so the whole drag is 120 by 60 and not the sum of both
  // moves.
  QTest::mouseMove(&view, from + QPoint(120, 60));
  EXPECT_FALSE(view.isShowingComparison());
  QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(120, 60));
  const double ratio = view.devicePixelRatioF();
  // The centre moves against the pointer: dragging right uncovers more of the left side. At zoom 1
  // a view unit covers as many picture pixels as the device pixel ratio, so 120 units at ratio 2
  // are 240.
  EXPECT_NEAR(view.centre().x(), centre.x() - 120 * ratio, 1);
  EXPECT_NEAR(view.centre().y(), centre.y() - 60 * ratio, 1);

  // A new result of the same size keeps the place; Ctrl+0 fits again.
  tap(kSketch, 0);
  EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
  keys(Qt::Key_0, Qt::ControlModifier);
  EXPECT_TRUE(view.isFitted());
}

// The detail selector sends sketch and colour looks down the detailed road with the full-size
// photo; Standard keeps the working copy's.
TEST_F(LookControls, TheDetailSelectorDrawsLooksFromThePhotoAtItsLevel) {
  struct Calls {
    std::atomic<int> standard{0};
    std::atomic<int> detailed{0};
    // Starts at -1, which is none of the levels, so a detailed call that never came cannot pass
    // for one.
    std::atomic<int> lastLevel{-1};
  };
  auto calls = std::make_shared<Calls>();
  EditorEffects effects = blackSketches();
  const auto black = effects.applySketchStyle;
  effects.applySketchStyle = [calls, black](
                                 const Image& working, SketchStyle style,
                                 const std::function<void(ImagePtr)>& done, double width,
                                 double height) {
    ++calls->standard;
    black(working, style, done, width, height);
  };
  effects.applyDetailedSketchStyle = [calls, black](
                                         const Image& photo, SketchStyle style, DetailLevel detail,
                                         const std::function<void(ImagePtr)>& done,
                                         const RenderControl&) {
    ++calls->detailed;
    calls->lastLevel = static_cast<int>(detail);
    // Draws at the size of the photo it was handed, so a reduced copy passed in by mistake would
    // show in the preview's size below.
    black(photo, style, done, photo.size().width, photo.size().height);
  };
  effects.applyDetailedColorStyle = [calls](NewColorStyle, const Image& photo, DetailLevel detail,
                                            ColorStyleDelegate& editor, const RenderControl&) {
    ++calls->detailed;
    calls->lastLevel = static_cast<int>(detail);
    // Colour looks report through the delegate instead of a callback. The photo is handed back
    // unchanged, as only the call and its level matter here.
    editor.colorStyleFinished(std::make_shared<const Image>(photo));
  };
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = openWith(photo, effects);
  ASSERT_EQ(editor.detailControl->selectedSegmentIndex(), 0) << "Standard by default";
  tap(kSketch, 0);
  EXPECT_EQ(calls->standard, 1);
  EXPECT_EQ(calls->detailed, 0);

  for (const DetailLevel level : {DetailLevel::High, DetailLevel::Full}) {
    // The segment buttons are found by object name, segment1 for High and segment2 for Full, so
    // the names must follow the values of DetailLevel.
    editor.detailControl->findChild<QAbstractButton*>(
                            QStringLiteral("segment%1").arg(static_cast<int>(level)))
        ->click();
    tap(kSketch, 1);
    EXPECT_EQ(calls->lastLevel, static_cast<int>(level));
    EXPECT_EQ(editor.previewImage()->size(), photo->size());
  }
  tap(1, 0);
  // Two sketches from the loop and one colour look, drawn at the level the loop left set. The
  // standard count stays at the one sketch made before it.
  EXPECT_EQ(calls->detailed, 3);
  EXPECT_EQ(calls->standard, 1);
}

}  // namespace
}  // namespace drawlume::testing
