/*
 * Drives an EditorViewController through looks, versions, the monochrome finish, undo and
 * cancelling, and checks which picture ends up as the preview and which as the session's current
 * result. One table replays sequences of actions, another sends a single input while an effect is
 * running, and further tests swap functions in EditorEffects to make an effect wait or yield
 * nothing. A held effect loops on an atomic flag on another thread, so a test has to set `release`
 * before it waits for that effect to finish.
 */
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/editor_view_controller.h"
#include "filters/filters_helper.h"
#include "filters/version_filter.h"
#include "platform/ui/image_view.h"
#include "platform/ui/message_dialog.h"
#include "platform/ui/named_resources.h"
#include "platform/ui/progress_overlay.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {
namespace {

// The first three are segment indices of the tabs. kSepia and kInvert are rows of the filters tab,
// and the table below expects CISepiaTone and CIColorInvert from them.
constexpr int kSketch = 0;
constexpr int kColor = 1;
constexpr int kFilters = 2;
constexpr std::int64_t kSepia = 11;
constexpr std::int64_t kInvert = 12;

enum class Step { Look, Version, Monochrome };

// A look uses both numbers, a version only `value`, and the monochrome step neither, so
// `{Step::Monochrome}` is complete as it stands.
struct Action {
  Step step;
  int segment = 0;  // the tab for a look
  std::int64_t value = 0;  // the row of a look, the version segment
};

// What the preview must show once the actions are done, computed from the current result by the
// filters themselves, not by the editor.
using Expectation = std::function<ImagePtr(const ImagePtr& current)>;

struct BehaviourCase {
  // Used as the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  std::string name;
  std::vector<Action> actions;
  // Receives the current result as it is after the last action, not the photo, so the same kind of
  // expectation serves looks that replace the current result and filters that leave it alone.
  Expectation preview;
  // Whether the current result is still the photo itself at the end.
  bool currentIsPhoto;
};

ImagePtr filtered(FilterTypes type, const ImagePtr& current) {
  return FiltersHelper::applyFilter(type, current);
}

// The rows pin down two kinds of action. A filter or a version changes only the preview and starts
// from the current result: sepia followed by invert shows the inverted photo, not inverted sepia.
// A sketch look, a colour look and the monochrome finish replace the current result, and a filter
// chosen afterwards starts from that new picture.
const std::vector<BehaviourCase>& behaviourCases() {
  static const std::vector<BehaviourCase> cases{
      {"FilterAThenBShowsBOnTheCurrentResult",
       {{Step::Look, kFilters, kSepia}, {Step::Look, kFilters, kInvert}},
       [](const ImagePtr& current) { return filtered(FilterTypes::CIColorInvert, current); },
       true},
      {"NoFilterBringsTheCurrentResultBack",
       {{Step::Look, kFilters, kSepia}, {Step::Look, kFilters, 0}},
       [](const ImagePtr& current) { return current; },
       true},
      {"VersionThreeAfterAFilterIsTheVersionOfTheCurrentResult",
       {{Step::Look, kFilters, kSepia}, {Step::Version, 0, 3}},
       [](const ImagePtr& current) { return applyVersionFilter(3, *current); },
       true},
      {"VersionSegmentZeroShowsTheCurrentResult",
       {{Step::Look, kFilters, kSepia}, {Step::Version, 0, 3}, {Step::Version, 0, 0}},
       [](const ImagePtr& current) { return current; },
       true},
      {"FilterAfterMonochromeStartsFromTheMonochromePicture",
       {{Step::Monochrome}, {Step::Look, kFilters, kSepia}},
       [](const ImagePtr& current) { return filtered(FilterTypes::CISepiaTone, current); },
       false},
      {"SketchLookBecomesTheCurrentResult",
       {{Step::Look, kSketch, 0}},
       [](const ImagePtr& current) { return current; },
       false},
      {"FilterAfterASketchLookWorksOnTheSketch",
       {{Step::Look, kSketch, 0}, {Step::Look, kFilters, kInvert}},
       [](const ImagePtr& current) { return filtered(FilterTypes::CIColorInvert, current); },
       false},
      {"ColourLookBecomesTheCurrentResult",
       {{Step::Look, kColor, 0}},
       [](const ImagePtr& current) { return current; },
       false},
  };
  return cases;
}

class EditorBehaviour : public EditorTest, public ::testing::WithParamInterface<BehaviourCase> {};

TEST_P(EditorBehaviour, PreviewAndCurrentResultFollowTheRules) {
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo);
  for (const Action& action : GetParam().actions) {
    switch (action.step) {
      case Step::Look:
        tap(action.segment, action.value);
        break;
      case Step::Version:
        chooseVersion(static_cast<int>(action.value));
        break;
      case Step::Monochrome:
        editor.sketchFilter();
        break;
    }
  }
  const ImagePtr current = editor.session().currentResult()->load();
  ASSERT_NE(current, nullptr);
  // Compares the pointers: the current result counts as the photo only while it is the very same
  // object, not a copy with equal pixels.
  EXPECT_EQ(current == photo, GetParam().currentIsPhoto);
  // A look's result has the photo's size.
  EXPECT_EQ(current->size(), photo->size());
  const ImagePtr expected = GetParam().preview(current);
  // Pixels are compared here because the expectation may have been rendered afresh and is then a
  // different object from the preview.
  EXPECT_TRUE(samePixels(editor.previewImage(), expected));
  // The view shows it once its display pictures are made in the background.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return editor.imagePreviewView->image() == editor.previewImage(); }, 10000));
  EXPECT_FALSE(editor.isLoaderShowing());
}

INSTANTIATE_TEST_SUITE_P(Table, EditorBehaviour, ::testing::ValuesIn(behaviourCases()),
                         [](const ::testing::TestParamInfo<BehaviourCase>& test) { return test.param.name; });

TEST_F(EditorTest, SketchRowsMarkedForTheFinishComeOutBlackAndWhite) {
  EditorViewController& editor = open(fixturePhoto());
  // Only the row is tapped and sketchFilter is not called, so the grey has to come from the look
  // itself.
  for (std::int64_t row : {4, 5, 8, 9, 11}) {
    SCOPED_TRACE(row);
    tap(kSketch, row);
    EXPECT_TRUE(isGrey(*editor.session().currentResult()->load()));
  }
  // The counterexample: an unmarked row keeps its colour, so the rows above are not grey merely
  // because every sketch of this photo is.
  tap(kSketch, 0);
  EXPECT_FALSE(isGrey(*editor.session().currentResult()->load()));
}

TEST_F(EditorTest, ATapBeforeTheWorkingCopyExistsStillYieldsAResult) {
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo);
  // Without this wait the preparation could store its copy after the null below, and the tap would
  // find a working copy after all.
  waitForWorkingCopy();
  // As if the preparation had not finished yet.
  editor.session().workingCopy()->store(nullptr);
  tap(kSketch, 0);
  // A different object from the photo shows that the look did produce a result and made it
  // current.
  EXPECT_NE(editor.session().currentResult()->load(), photo);
  EXPECT_EQ(editor.session().currentResult()->load()->size(), photo->size());
  EXPECT_EQ(editor.session().workingCopy()->load(), nullptr);  // made on the spot, not stored
}

TEST_F(EditorTest, WorkingCopyIsThePhotoStretchedTo512Square) {
  // A photo three times as wide as high tells stretching from fitting: a fit that kept the
  // proportions would leave the height near 171 rather than 512.
  EditorViewController& editor = open(fixturePhoto(300, 100));
  waitForWorkingCopy();
  const ImagePtr working = editor.session().workingCopy()->load();
  EXPECT_EQ(working->storedWidth(), 512);
  EXPECT_EQ(working->storedHeight(), 512);
}

TEST_F(EditorTest, TabChangeClearsTheHighlightScrollsToTheStartAndKeepsThePreview) {
  EditorViewController& editor = open(fixturePhoto());
  tap(kFilters, 16);
  const ImagePtr shown = editor.previewImage();
  ASSERT_EQ(editor.selectedFilterIndex, 16);
  QScrollBar* scroll = editor.collectionThemes->horizontalScrollBar();
  scroll->setValue(scroll->maximum());
  // Makes sure the strip really has moved; if everything fitted, the later check for the start
  // position would hold without any scrolling back.
  ASSERT_GT(scroll->value(), 0);
  editor.segmentStyleOptions->setSelectedSegmentIndex(kSketch);
  editor.segmentOptionChanged();
  // -1 stands for no highlighted row.
  EXPECT_EQ(editor.selectedFilterIndex, -1);
  EXPECT_EQ(scroll->value(), scroll->minimum());
  // Allows for a small margin in front of the first thumbnail.
  EXPECT_LE(editor.collectionThemes->itemRect(0).left(), 10);
  EXPECT_EQ(editor.previewImage(), shown);
  EXPECT_EQ(editor.collectionThemes->model()->rowCount(), 12);
}

// A sketch runner that waits until the test lets it finish.
struct HeldSketch {
  // Atomic because the test's thread sets it while the effect's thread reads it; `runs` goes the
  // other way.
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
};

TEST_F(EditorTest, OneLookAtATimeBehindTheOverlay) {
  // Shared with the effect's function, which holds its own reference, so the flag stays valid for
  // as long as the effect can still run.
  auto held = std::make_shared<HeldSketch>();
  EditorEffects effects = EditorEffects::standard();
  effects.applySketchStyle = [held](const Image& working, SketchStyle, const std::function<void(ImagePtr)>& done,
                                    double, double) {
    ++held->runs;
    while (!held->release) QThread::msleep(2);
    // Hands back a copy of the working picture, so the look succeeds without running a model.
    done(std::make_shared<const Image>(working));
  };
  EditorViewController& editor = open(fixturePhoto(), effects);
  // Only starts the look. Its end cannot come before `release` is set, so the overlay can be
  // examined in between.
  editor.didSelectItem(2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(editor.isLoaderShowing());
  // The overlay holds the keyboard focus, so that keys do not reach the controls it covers.
  EXPECT_EQ(editor.focusWidget(), editor.findChild<QWidget*>(QStringLiteral("progressOverlay")));
  EXPECT_EQ(editor.selectedFilterIndex, 2);

  editor.didSelectItem(6);  // ignored while the first look runs
  EXPECT_EQ(editor.selectedFilterIndex, 2);
  held->release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() == 1; }));
  // The count is raised at the start of a run, so a second look that had begun would show here
  // even if it had not finished.
  EXPECT_EQ(held->runs, 1);
  EXPECT_FALSE(editor.isLoaderShowing());
}

// A filter that runs until the test lets it finish.
struct HeldFilter {
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
};

// The standard effects with every filter held until `held` releases it.
EditorEffects heldFilters(const std::shared_ptr<HeldFilter>& held) {
  EditorEffects effects = EditorEffects::standard();
  // Counts the run before waiting, so a test can tell that the filter was started even while it is
  // held. Once released it applies the real filter, and the outcome is a genuine picture.
  effects.applyFilter = [held](FilterTypes type, const ImagePtr& image) {
    ++held->runs;
    while (!held->release) QThread::msleep(2);
    return FiltersHelper::applyFilter(type, image);
  };
  return effects;
}

// What an input given while an effect runs could have changed.
struct BusyEditor {
  // The references point to locals of the running test, so this is good only for the call of
  // `expectUnchanged` it is built for.
  EditorViewController& editor;
  const FakeClipboard& clipboard;
  const QSignalSpy& dismissed;
  const HeldFilter& held;
  ImagePtr photo;
  // The look applied before the held effect; undone again for the redo row.
  ImagePtr look;
};

struct BusyCase {
  std::string name;
  // The look before the held effect is undone, so there is something to redo.
  bool lookUndone;
  // Given once the overlay is showing and before the held filter is released.
  std::function<void(EditorViewController&)> input;
  // Once the held effect has finished.
  std::function<void(const BusyEditor&)> expectUnchanged;
};

// GoogleTest finds this function through the parameter's namespace and prints the row's name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const BusyCase& busyCase, std::ostream* out) { *out << busyCase.name; }

// Sends the keys to whichever widget has the focus, as a keyboard would, and not to a chosen
// control. In the busy tests this is what shows whether the overlay keeps them from the editor.
void pressOnFocus(QKeySequence keys) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  // A key sequence can hold several combinations; the first is enough, since each sequence used
  // here has just one.
  const QKeyCombination combination = keys[0];
  QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

const std::vector<BusyCase>& busyCases() {
  static const std::vector<BusyCase> cases{
      {"SaveKeySavesNothing", false, [](EditorViewController&) { pressOnFocus(QKeySequence::Save); },
       [](const BusyEditor&) {
         // Looks for both traces of a save, a file in the album folder and a message to the user.
         EXPECT_TRUE(filesIn(EditorTest::albumFolder()).empty());
         EXPECT_TRUE(shownMessageBoxes(ui::kAlertTitle).isEmpty());
       }},
      {"CopyKeyCopiesNothing", false, [](EditorViewController&) { pressOnFocus(QKeySequence::Copy); },
       [](const BusyEditor& busy) { EXPECT_TRUE(busy.clipboard.last.isNull()); }},
      {"ShareOpensNoMenu", false, [](EditorViewController& editor) { editor.share(); },
       [](const BusyEditor& busy) { EXPECT_EQ(busy.editor.findChild<QMenu*>(), nullptr); }},
      {"UndoKeyKeepsTheLook", false,
       [](EditorViewController&) { pressOnFocus(QKeySequence(Qt::CTRL | Qt::Key_Z)); },
       [](const BusyEditor& busy) { EXPECT_EQ(busy.editor.currentLook(), busy.look); }},
      {"RedoKeyKeepsThePhoto", true,
       [](EditorViewController&) { pressOnFocus(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)); },
       [](const BusyEditor& busy) { EXPECT_EQ(busy.editor.currentLook(), busy.photo); }},
      {"EscapeLeavesTheEditorOpen", false,
       [](EditorViewController&) { pressOnFocus(QKeySequence(Qt::Key_Escape)); },
       [](const BusyEditor& busy) { EXPECT_EQ(busy.dismissed.count(), 0); }},
      {"TabKeysAndTabClicksChangeNoTab", false,
       [](EditorViewController& editor) {
         // Forward and back again: if the focus could leave the overlay, these keys would wander
         // through the controls beneath it.
         pressOnFocus(QKeySequence(Qt::Key_Tab));
         pressOnFocus(QKeySequence(Qt::Key_Backtab));
         auto* color = editor.segmentStyleOptions->findChild<QAbstractButton*>(QStringLiteral("segment1"));
         // childAt picks the widget that lies on top at the segment's centre, so the click lands
         // where a user's would, on the overlay if it covers the tab. A click sent straight to the
         // button would bypass the overlay and prove nothing.
         QTest::mouseClick(editor.window()->childAt(color->mapTo(editor.window(), color->rect().center())),
                           Qt::LeftButton);
       },
       [](const BusyEditor& busy) {
         // 2 is the filters tab, which the test selects before it starts the effect.
         EXPECT_EQ(busy.editor.segmentStyleOptions->selectedSegmentIndex(), 2);
       }},
      {"StripKeysStartNoSecondEffect", false,
       [](EditorViewController&) {
         // On the strip these two keys would move to the next thumbnail and choose it, which would
         // show as a second run or as another selected row.
         pressOnFocus(QKeySequence(Qt::Key_Right));
         pressOnFocus(QKeySequence(Qt::Key_Return));
       },
       [](const BusyEditor& busy) {
         EXPECT_EQ(busy.held.runs, 1);
         EXPECT_EQ(busy.editor.selectedFilterIndex, kSepia);
       }},
  };
  return cases;
}

class EditorWhileBusy : public EditorTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(EditorWhileBusy, InputIsIgnoredUntilTheEffectHasFinished) {
  auto held = std::make_shared<HeldFilter>();
  const EditorEffects effects = heldFilters(held);
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo, effects);
  QSignalSpy dismissed(&editor, &BaseViewController::dismissRequested);
  // Only filters are held, so this sketch look runs to its end and leaves a step that undo could
  // take back.
  tap(kSketch, 0);
  const ImagePtr look = editor.currentLook();
  // For the redo row the sketch is taken back first: the current look is then the photo, and a
  // redo that got through would bring the sketch back.
  if (GetParam().lookUndone) {
    QSignalSpy mixes(&editor, &EditorViewController::mixShown);
    editor.undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixes.count() == 1; }));
  }
  const ImagePtr before = editor.currentLook();

  editor.segmentStyleOptions->setSelectedSegmentIndex(kFilters);
  editor.segmentOptionChanged();
  // The sketch look above has already raised this count, so the test waits for an increase and not
  // for a fixed number.
  const auto hiddenBefore = hidden_->count();
  editor.didSelectItem(kSepia);
  // The input must not come before the effect is under way, or it would be handled as in an idle
  // editor.
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isLoaderShowing(); }));
  GetParam().input(editor);
  held->release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return hidden_->count() > hiddenBefore; }));
  // Gives anything the input may have queued the chance to happen before the checks.
  QCoreApplication::processEvents();

  // Holds although the sepia filter may have finished, since a filter changes the preview and not
  // the current look.
  EXPECT_EQ(editor.currentLook(), before);
  GetParam().expectUnchanged({editor, clipboard_, dismissed, *held, photo, look});
}

INSTANTIATE_TEST_SUITE_P(Table, EditorWhileBusy, ::testing::ValuesIn(busyCases()),
                         [](const ::testing::TestParamInfo<BusyCase>& test) { return test.param.name; });

// The overlay's Cancel button and Esc end the running effect at once: the overlay goes, the
// picture stays, and the effect's outcome, when it comes, is dropped.
class EditorCancel : public EditorTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EditorCancel, OnTheOverlayEndsTheEffectAndKeepsThePicture) {
  auto held = std::make_shared<HeldFilter>();
  const EditorEffects effects = heldFilters(held);
  EditorViewController& editor = open(fixturePhoto(), effects);
  QSignalSpy dismissed(&editor, &BaseViewController::dismissRequested);
  editor.segmentStyleOptions->setSelectedSegmentIndex(kFilters);
  editor.segmentOptionChanged();
  const ImagePtr before = editor.previewImage();
  editor.didSelectItem(kSepia);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isLoaderShowing(); }));
  // Any parameter other than "button" takes the Esc path.
  if (GetParam() == "button") {
    auto* overlay = editor.findChild<ui::ProgressOverlay*>();
    ASSERT_NE(overlay, nullptr);
    auto* button = overlay->findChild<QAbstractButton*>(QStringLiteral("overlayCancelButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
  } else {
    pressOnFocus(QKeySequence(Qt::Key_Escape));
  }
  // Checked while the filter is still held, so the overlay can have gone only because of the
  // cancelling.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.isLoaderShowing() && !editor.isBusy(); }))
      << "the overlay stays until the effect ends by itself";
  // Has to come before waitForDone, which would otherwise wait for a filter that never leaves its
  // loop.
  held->release = true;
  QThreadPool::globalInstance()->waitForDone();
  // Delivers whatever the finished filter sent to this thread; only after that does an unchanged
  // preview show that the outcome was dropped.
  QCoreApplication::processEvents();
  // The filter did run, so there was an outcome to drop.
  EXPECT_EQ(held->runs, 1);
  EXPECT_EQ(editor.previewImage(), before);
  // Esc also closes an idle editor; here it must end the effect and nothing more.
  EXPECT_EQ(dismissed.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, EditorCancel, ::testing::Values("button", "Esc"));

// The mends: a look or version that yields nothing dismisses the overlay, keeps the picture and
// tells the user.
TEST_F(EditorTest, AColourLookThatYieldsNothingDismissesTheOverlayAndSaysSo) {
  EditorEffects effects = EditorEffects::standard();
  // The delegate is still called, with null, so the case is a look that ends without a picture and
  // not one that never ends.
  effects.applyColorStyle = [](NewColorStyle, const Image&, ColorStyleDelegate& editor, double, double) {
    editor.colorStyleFinished(nullptr);
  };
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo, effects);
  tap(kColor, 5);
  EXPECT_EQ(alertMessage(), EditorViewController::kLookFailedAlert);
  // The same object as before, both as preview and as current result: the failed look replaced
  // neither.
  EXPECT_EQ(editor.previewImage(), photo);
  EXPECT_EQ(editor.session().currentResult()->load(), photo);
  EXPECT_FALSE(editor.isLoaderShowing());
}

TEST_F(EditorTest, ALookWithoutAPhotoDismissesTheOverlayAndSaysSo) {
  // Without a photo the look has nothing to work on, so it has to end like any other failed look,
  // with the alert and without the overlay.
  EditorViewController& editor = open(nullptr);
  tap(kSketch, 0);
  EXPECT_EQ(alertMessage(), EditorViewController::kLookFailedAlert);
  EXPECT_EQ(editor.previewImage(), nullptr);
  EXPECT_FALSE(editor.isLoaderShowing());
}

TEST_F(EditorTest, AVersionThatYieldsNothingKeepsThePictureAndSaysSo) {
  EditorEffects effects = EditorEffects::standard();
  effects.applyVersionFilter = [](int, const EffectImage&) { return ImagePtr(); };
  EditorViewController& editor = open(fixturePhoto(), effects);
  // Puts a filtered picture in the preview first, so that keeping the picture differs from falling
  // back to the current result, which is still the plain photo.
  tap(kFilters, kSepia);
  const ImagePtr shown = editor.previewImage();
  chooseVersion(3);
  EXPECT_EQ(alertMessage(), EditorViewController::kVersionFailedAlert);
  EXPECT_EQ(editor.previewImage(), shown);
  // Two null pointers would also pass the comparison above.
  ASSERT_NE(editor.previewImage(), nullptr);
}

TEST_F(EditorTest, TheStyleSheetIsTheResourceWithTheThemeColour) {
  EditorViewController& editor = open(fixturePhoto());
  // Without a named theme colour the palette's highlight colour is expected; name() turns either
  // into the #rrggbb form used in the sheet.
  const QString theme = ui::namedColor(ui::kThemeColorName)
                            .value_or(editor.palette().color(QPalette::Highlight))
                            .name();
  EXPECT_TRUE(editor.styleSheet().contains(
      QStringLiteral("QToolButton#saveButton { background: %1; color: white; }").arg(theme)))
      << editor.styleSheet().toStdString();
  // No placeholder may be left anywhere in the sheet, not just in the save button's rule.
  EXPECT_FALSE(editor.styleSheet().contains(QStringLiteral("%1")));
}

TEST_F(EditorTest, MonochromeWithAFailingFinishChangesNothing) {
  EditorEffects effects = EditorEffects::standard();
  // An empty picture stands for a finish that failed; it must become neither the preview nor the
  // current result.
  effects.applyNoir = [](const Image&) { return ImagePtr(); };
  const ImagePtr photo = fixturePhoto();
  EditorViewController& editor = open(photo, effects);
  editor.sketchFilter();
  EXPECT_EQ(editor.previewImage(), photo);
  EXPECT_EQ(editor.session().currentResult()->load(), photo);
}

}  // namespace
}  // namespace drawlume::testing
