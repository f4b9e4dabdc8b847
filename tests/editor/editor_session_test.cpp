/*
 * Drives an EditorSession directly and checks which picture it shows, which it keeps as the
 * current result, and how jobs, cancelling, mixing and undo affect both. SessionTest writes the
 * fixture models, start connects recorders to the session's signals and hands it the photo, and
 * the tests then compare shown_, outcomes_ and failures_ with the session's state. Jobs finish
 * through the event loop, so a test has to wait for isBusy or isMixing to turn false before it
 * reads results. Where timing matters, a replaced sketch effect blocks until the test releases or
 * stops it.
 */
#include "editor/editor_session.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include "filters/filters_helper.h"
#include "filters/look_mix.h"
#include "filters/version_filter.h"
#include "tests/editor/editor_fixture.h"
#include "tests/engine/fixture_bundles.h"
#include "tests/support/temporary_folder.h"

// The editor's rules driven through its session, without a window: small fixture models that
// invert colours stand in for the looks.
namespace drawlume::testing {
namespace {

constexpr std::int64_t kSepia = 11;
constexpr std::int64_t kInvert = 12;
// Sketch row 0 and sketch row 11 (marked for the finish, sharing its model with colour row 1)
// have fixture models; sketch row 1 and colour row 0 have none.
constexpr std::int64_t kSketchWithModel = 0;
constexpr std::int64_t kFinishedSketch = 11;
constexpr std::int64_t kSketchWithoutModel = 1;
constexpr std::int64_t kColourWithModel = 1;
constexpr std::int64_t kColourWithoutModel = 0;

// A session on the fixture photo with the fixture models, and what it handed on.
class SessionTest : public ::testing::Test {
 protected:
  // The models must be on disk before start builds the effects that look them up in this folder.
  // Two style models serve three rows, since colour row 1 shares the one written for sketch row
  // 11.
  void SetUp() override {
    writeInvertingStyle(models_.path(),
                        std::string(caseName(*fromRawValue<SketchStyle>(kSketchWithModel))));
    writeInvertingStyle(models_.path(),
                        std::string(caseName(*fromRawValue<SketchStyle>(kFinishedSketch))));
    writeEnlargingEnhance(models_.path());
  }

  // Replaces any earlier session but leaves outcomes_ and failures_ as they are; tests that need a
  // clean record clear them.
  EditorSession& start(EditorEffects effects) {
    session_ = std::make_unique<EditorSession>(std::move(effects));
    QObject::connect(session_.get(), &EditorSession::resultReady,
                     [this](const ImagePtr& image, const ui::DisplayPicture& display,
                            EditorSession::Outcome outcome) {
                       shown_ = image;
                       outcomes_.push_back(outcome);
                       // A result may arrive without a display picture only when its outcome is
                       // Look.
                       EXPECT_TRUE(!display.display.isNull() ||
                                   outcome == EditorSession::Outcome::Look);
                     });
    QObject::connect(session_.get(), &EditorSession::failed,
                     [this](EditorSession::Job job) { failures_.push_back(job); });
    session_->setPhoto(photo_);
    // The photo counts as shown before any result arrives, because a case that begins with the
    // monochrome step passes shown_ on straight away.
    shown_ = photo_;
    return *session_;
  }
  EditorSession& start() { return start(models()); }
  EditorEffects models() const {
    return EditorEffects::standard(ml::BundleLocator({models_.path()}));
  }

  // Runs a job and waits until it has ended.
  void run(const std::function<bool(EditorSession&)>& job) {
    ASSERT_TRUE(job(*session_)) << "the job did not start";
    // The job must still be busy right after it starts, even one bound to fail such as row 99, so
    // its outcome cannot arrive before the wait below.
    ASSERT_TRUE(session_->isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session_->isBusy(); }, 30000));
  }
  // Mixes are tracked apart from jobs, so isBusy says nothing about them. This returns at once if
  // no mix is running.
  void waitForMixes() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session_->isMixing(); }, 30000));
  }

  // Declared before session_ and therefore destroyed after it, so the model files exist for as
  // long as the session does.
  TemporaryFolder models_;
  // Tests compare pointers with this one to prove that the session still holds the photo itself
  // and not an equal copy.
  const ImagePtr photo_ = fixturePhoto();
  std::unique_ptr<EditorSession> session_;
  ImagePtr shown_;
  std::vector<EditorSession::Outcome> outcomes_;
  std::vector<EditorSession::Job> failures_;
};

// Look, filter and version steps run as jobs that are waited for; Monochrome is a direct call.
enum class Step { Sketch, Colour, Filter, Version, Monochrome };

struct Action {
  Step step;
  std::int64_t value = 0;  // the row of a look or filter, the version level
};

// One row of the table: actions run in order on a fresh session, then the picture and current
// result expected at the end.
struct SessionCase {
  std::string name;
  std::vector<Action> actions;
  // What is shown once the actions are done, computed from the current result by the filters
  // themselves, not by the session.
  std::function<ImagePtr(const ImagePtr& current)> shown;
  // True if the actions leave the photo itself as the current result, as filters and versions
  // alone do. Looks and the monochrome finish replace it.
  bool currentIsPhoto;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

const std::vector<SessionCase>& sessionCases() {
  // Expects the shown picture to be the current result itself. Besides looks and the finish this
  // fits filter row 0, which takes the preview away again.
  const auto same = [](const ImagePtr& current) { return current; };
  static const std::vector<SessionCase> cases{
      {"FilterAThenBShowsBOnTheCurrentResult",
       {{Step::Filter, kSepia}, {Step::Filter, kInvert}},
       [](const ImagePtr& current) {
         // The expected picture is the inverted photo, not the inverted sepia picture: a second
         // filter replaces the first and does not stack on it.
         return FiltersHelper::applyFilter(FilterTypes::CIColorInvert, current);
       },
       true},
      {"NoFilterBringsTheCurrentResultBack",
       {{Step::Filter, kSepia}, {Step::Filter, 0}},
       same,
       true},
      {"VersionThreeAfterAFilterIsTheVersionOfTheCurrentResult",
       {{Step::Filter, kSepia}, {Step::Version, 3}},
       [](const ImagePtr& current) { return applyVersionFilter(3, *current); },
       true},
      {"FilterAfterMonochromeStartsFromTheMonochromePicture",
       {{Step::Monochrome}, {Step::Filter, kSepia}},
       [](const ImagePtr& current) {
         // Here current is the monochrome picture, so the sepia tone must be computed from that
         // and not from the photo.
         return FiltersHelper::applyFilter(FilterTypes::CISepiaTone, current);
       },
       false},
      {"SketchLookBecomesTheCurrentResult", {{Step::Sketch, kSketchWithModel}}, same, false},
      {"SketchLookWithoutItsModelStillBecomesTheCurrentResult",
       {{Step::Sketch, kSketchWithoutModel}}, same, false},
      {"FilterAfterASketchLookWorksOnTheSketch",
       {{Step::Sketch, kSketchWithModel}, {Step::Filter, kInvert}},
       [](const ImagePtr& current) {
         return FiltersHelper::applyFilter(FilterTypes::CIColorInvert, current);
       },
       false},
      {"ColourLookBecomesTheCurrentResult", {{Step::Colour, kColourWithModel}}, same, false},
      {"MonochromeAfterAVersionFinishesTheVersion",
       {{Step::Filter, kSepia}, {Step::Version, 2}, {Step::Monochrome}}, same, false},
  };
  return cases;
}

// The parameter interface is added by itself because SessionTest already derives from
// testing::Test, which TestWithParam would bring in a second time.
class SessionBehaviour : public SessionTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionBehaviour, ShownPictureAndCurrentResultFollowTheRules) {
  EditorSession& session = start();
  for (const Action& action : GetParam().actions) {
    switch (action.step) {
      case Step::Sketch:
        run([&](EditorSession& s) { return s.applyLook(ModelLook::Sketch, action.value); });
        break;
      case Step::Colour:
        run([&](EditorSession& s) { return s.applyLook(ModelLook::Color, action.value); });
        break;
      case Step::Filter:
        run([&](EditorSession& s) { return s.applyFilter(action.value); });
        break;
      case Step::Version:
        run([&](EditorSession& s) { return s.applyVersion(static_cast<int>(action.value)); });
        break;
      case Step::Monochrome:
        // The finish takes the picture on screen, not the current result: after sepia and version
        // 2 it is given the version. No wait follows, and the checks below read shown_ directly,
        // so the result has to arrive before this call returns.
        ASSERT_TRUE(session.applyMonochrome(shown_));
        break;
    }
  }
  EXPECT_TRUE(failures_.empty());
  const ImagePtr current = session.currentResult()->load();
  ASSERT_NE(current, nullptr);
  // Comparing two booleans checks both directions: the photo must be kept where the case says so
  // and replaced where it does not.
  EXPECT_EQ(current == photo_, GetParam().currentIsPhoto);
  EXPECT_EQ(current->size(), photo_->size());
  EXPECT_EQ(session.currentLook() == photo_, GetParam().currentIsPhoto);
  // Pixels are compared, not pointers, because most cases build their expected picture anew.
  EXPECT_TRUE(samePixels(shown_, GetParam().shown(current)));
}

INSTANTIATE_TEST_SUITE_P(Table, SessionBehaviour, ::testing::ValuesIn(sessionCases()),
                         [](const ::testing::TestParamInfo<SessionCase>& test) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores.
                           return test.param.name;
                         });

// The order of the two looks matters. Inverting a grey picture leaves it grey, so colour after the
// second look also shows that it was not made from the first one's finished result.
TEST_F(SessionTest, OnlyTheSketchesMarkedForTheFinishComeOutBlackAndWhite) {
  start();
  run([](EditorSession& s) { return s.applyLook(ModelLook::Sketch, kFinishedSketch); });
  EXPECT_TRUE(isGrey(*session_->currentResult()->load()));
  run([](EditorSession& s) { return s.applyLook(ModelLook::Sketch, kSketchWithModel); });
  EXPECT_FALSE(isGrey(*session_->currentResult()->load()));
}

// A look that cannot be made, or a row that is none, fails the job and changes nothing.
TEST_F(SessionTest, AJobThatYieldsNothingFailsAndKeepsTheCurrentResult) {
  struct FailingCase {
    const char* what;
    std::function<bool(EditorSession&)> job;
    EditorSession::Job failed;
  };
  const FailingCase cases[] = {
      {"colour look without its model",
       [](EditorSession& s) { return s.applyLook(ModelLook::Color, kColourWithoutModel); },
       EditorSession::Job::Look},
      {"sketch row past the end",
       [](EditorSession& s) { return s.applyLook(ModelLook::Sketch, 99); },
       EditorSession::Job::Look},
      {"filter row past the end", [](EditorSession& s) { return s.applyFilter(99); },
       EditorSession::Job::Filter},
  };
  start();
  // All cases share one session, so each also shows that the failure before it did not block the
  // next job. Clearing failures_ lets each case expect exactly one entry.
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.what);
    failures_.clear();
    run(c.job);
    EXPECT_EQ(failures_, std::vector<EditorSession::Job>{c.failed});
    EXPECT_EQ(session_->currentResult()->load(), photo_);
    EXPECT_FALSE(session_->canUndo());
  }
  // outcomes_ is not cleared in the loop, so this covers all the cases together.
  EXPECT_TRUE(outcomes_.empty());
}

// A sketch model that waits until the test lets it finish.
struct HeldSketch {
  // Atomic because the test's thread sets it while the sketch polls it on another thread.
  std::atomic<bool> release{false};
  std::atomic<int> runs{0};
};

// Wraps the sketch effect so that it counts the run, waits for release and then draws as before.
// The original function is copied into the capture before the member is overwritten, so the inner
// call does not recurse. The shared pointer keeps the flags alive for a sketch that outlasts the
// test. Release comes after applyLook has returned, so a sketch run on the test's own thread would
// wait forever.
EditorEffects holding(EditorEffects effects, const std::shared_ptr<HeldSketch>& held) {
  effects.applySketchStyle = [held, sketch = effects.applySketchStyle](
                                 const Image& working, SketchStyle style,
                                 const std::function<void(ImagePtr)>& done, double width,
                                 double height) {
    ++held->runs;
    while (!held->release) QThread::msleep(2);
    sketch(working, style, done, width, height);
  };
  return effects;
}

TEST_F(SessionTest, NoSecondJobStartsWhileOneRuns) {
  auto held = std::make_shared<HeldSketch>();
  EditorSession& session = start(holding(models(), held));
  // Called directly, not through run, which would wait for an end that cannot come before release
  // is set.
  ASSERT_TRUE(session.applyLook(ModelLook::Sketch, kSketchWithModel));
  EXPECT_FALSE(session.applyLook(ModelLook::Sketch, kFinishedSketch));
  EXPECT_FALSE(session.applyFilter(kSepia));
  EXPECT_FALSE(session.applyVersion(3));
  EXPECT_FALSE(session.applyMonochrome(photo_));
  held->release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 30000));
  EXPECT_EQ(held->runs, 1);
  // Row 0 comes out in colour and row 11 in grey, so this shows that the first look won and the
  // refused one left no trace.
  EXPECT_FALSE(isGrey(*session.currentResult()->load()));
}

TEST_F(SessionTest, ACancelledLookChangesNothingAndTheNextOneWorks) {
  auto held = std::make_shared<HeldSketch>();
  EditorSession& session = start(holding(models(), held));
  ASSERT_TRUE(session.applyLook(ModelLook::Sketch, kSketchWithModel));
  session.cancel();
  // Released after the cancel, so the sketch still draws to its end and delivers a picture, which
  // the session must drop.
  held->release = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 30000));
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(session.currentResult()->load(), photo_);
  EXPECT_FALSE(session.canUndo());

  // release stays true, so this second sketch passes the wait without being held.
  run([](EditorSession& s) { return s.applyLook(ModelLook::Sketch, kSketchWithModel); });
  EXPECT_NE(session.currentResult()->load(), photo_);
  EXPECT_TRUE(session.canUndo());
}

// A detailed sketch drawn in `tiles` tiles that reports each one and, from the second tile on,
// keeps drawing until its control says stop, as the engine's tiled drawing does.
struct StoppableSketch {
  std::atomic<bool> sawStop{false};
  std::atomic<bool> finished{false};
};

// With 3 tiles, tile 1 is reported as (1, 3), then tile 2 blocks until a stop is requested, sets
// sawStop, hands over null and returns. With two or more tiles, finished therefore stays false
// unless the stop request is withdrawn. The style and detail level are ignored.
EditorEffects stoppable(EditorEffects effects, const std::shared_ptr<StoppableSketch>& state,
                        int tiles) {
  effects.applyDetailedSketchStyle = [state, tiles](const Image& photo, SketchStyle,
                                                    DetailLevel,
                                                    const std::function<void(ImagePtr)>& done,
                                                    const RenderControl& control) {
    for (int tile = 1; tile <= tiles; ++tile) {
      if (tile > 1) {
        while (!control.shouldStop()) QThread::msleep(1);
      }
      // Also reached by tile 1 without a wait, so a stop requested before drawing begins is
      // noticed and nothing is reported.
      if (control.shouldStop()) {
        state->sawStop = true;
        done(nullptr);
        return;
      }
      control.report(tile, tiles);
    }
    state->finished = true;
    done(std::make_shared<const Image>(photo));
  };
  return effects;
}

TEST_F(SessionTest, CancelStopsADetailedLookBetweenTilesAndEndsTheJobAtOnce) {
  auto state = std::make_shared<StoppableSketch>();
  EditorSession& session = start(stoppable(models(), state, 3));
  std::vector<std::pair<int, int>> progress;
  QObject::connect(&session, &EditorSession::progressed,
                   [&](int done, int total) { progress.emplace_back(done, total); });
  // A detail level must be chosen before the look, so that it goes to the detailed effect replaced
  // above.
  session.setDetail(DetailLevel::Full);
  ASSERT_TRUE(session.applyLook(ModelLook::Sketch, kSketchWithModel));
  // Once the first tile is reported the drawing is under way, so the cancel below reaches it
  // between tiles and not before its start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !progress.empty(); }, 30000));
  EXPECT_EQ(progress.front(), std::pair(1, 3));
  session.cancel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isBusy(); }, 30000));
  // Waited for separately, since the job may end before the drawing notices the stop.
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->sawStop.load(); }, 30000));
  EXPECT_FALSE(state->finished);
  // Delivers whatever the stopped drawing may have queued, so that a late result or failure would
  // show up in the checks below.
  QCoreApplication::processEvents();
  EXPECT_TRUE(outcomes_.empty());
  EXPECT_TRUE(failures_.empty());
  EXPECT_EQ(session.currentResult()->load(), photo_);
  EXPECT_FALSE(session.canUndo());
}

TEST_F(SessionTest, DestroyingTheSessionStopsItsDetailedLook) {
  auto state = std::make_shared<StoppableSketch>();
  EditorSession& session = start(stoppable(models(), state, 2));
  session.setDetail(DetailLevel::High);
  ASSERT_TRUE(session.applyLook(ModelLook::Sketch, kSketchWithModel));
  // The session reference dangles from here on. The flags stay readable because state is shared
  // with the effect.
  session_.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state->sawStop.load(); }, 30000));
  EXPECT_FALSE(state->finished);
}

TEST_F(SessionTest, MixChangesWhileAMixRunsAreFollowedByOneMixOfTheLastSetting) {
  EditorSession& session = start();
  run([](EditorSession& s) { return s.applyLook(ModelLook::Sketch, kSketchWithModel); });
  const ImagePtr look = session.currentLook();
  outcomes_.clear();
  // No events are handled between these calls. 30 starts a mix, 60 and 90 arrive while it runs,
  // and 90 replaces 60 as the waiting setting, which makes two mixes in all and not three.
  for (int strength : {30, 60, 90}) session.setMix({strength, false});
  waitForMixes();
  EXPECT_EQ(outcomes_, (std::vector{EditorSession::Outcome::Mix, EditorSession::Outcome::Mix}));
  const auto expected = applyLookMix(photo_, look, {90, false});
  ASSERT_TRUE(expected);
  EXPECT_TRUE(samePixels(session.currentResult()->load(), *expected));
  // The very same picture must be shown and kept, so pointers are compared here.
  EXPECT_EQ(shown_, session.currentResult()->load());
  EXPECT_EQ(session.currentLook(), look) << "mixing is no step of its own";
}

TEST_F(SessionTest, ALookAtAMixEndsItsJobWithTheMixAndUndoRestoresTheMixOfItsStep) {
  EditorSession& session = start();
  session.setMix({40, false});
  // A mix set before any look may report an outcome of its own, so it is waited for and cleared
  // before the look is judged.
  waitForMixes();
  outcomes_.clear();
  run([](EditorSession& s) { return s.applyLook(ModelLook::Sketch, kSketchWithModel); });
  // The unmixed look is not announced by itself, and the job stays busy until its mix is done, so
  // the result can be read without waitForMixes.
  EXPECT_EQ(outcomes_, std::vector{EditorSession::Outcome::Mix});
  const ImagePtr look = session.currentLook();
  const auto expected = applyLookMix(photo_, look, {40, false});
  ASSERT_TRUE(expected);
  EXPECT_TRUE(samePixels(session.currentResult()->load(), *expected));

  ASSERT_TRUE(session.applyMonochrome(shown_));
  EXPECT_EQ(session.mix(), LookMix{}) << "the finish is shown as it is";
  ASSERT_TRUE(session.undo());
  // Undo brings back the look and its strength of 40, but the mixed picture is ready only once no
  // mix is running.
  waitForMixes();
  EXPECT_EQ(session.currentLook(), look);
  EXPECT_EQ(session.mix(), (LookMix{40, false}));
  EXPECT_TRUE(samePixels(session.currentResult()->load(), *expected));
}

}  // namespace
}  // namespace drawlume::testing
