#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>

#include "editor/editor_effects.h"
#include "editor/image_slot.h"
#include "editor/result_history.h"
#include "engine/detail_level.h"
#include "engine/user_look.h"
#include "filters/look_mix.h"
#include "filters/look_render.h"
#include "platform/imaging/image.h"
#include "platform/ui/display_picture.h"

namespace drawlume {

// The editor's work on one photo, without a screen: the photo, its working copy, the current
// result and the steps back to the photo, how the current look is mixed with the photo, the detail
// looks are drawn at, and the one job that may run at a time.
//
// The current result is the photo at first and then the last look (sketch, colour or the
// monochrome finish) mixed with the photo as the mix says; filters and versions are computed from
// it and only shown, so they never stack. Jobs run in the background and hand their outcome to the
// main thread with the picture a view will draw of it, made in the background too. Lives and is
// called on the main thread.
class EditorSession : public QObject {
  Q_OBJECT

 public:
  // What a result handed on is.
  enum class Outcome {
    Look,     // a new current result as made: a look whose mix leaves it as is, or the finish
    Mix,      // the current look mixed anew: after a look, a mix change, an undo or a redo
    Preview,  // a filter or version of the current result, shown but not the current result
  };
  enum class Job { Look, Filter, Version };

  explicit EditorSession(EditorEffects effects = EditorEffects::standard(),
                         QObject* parent = nullptr);
  ~EditorSession() override;

  // Where the pictures handed on with results will be drawn; asked when a job starts.
  void setDisplayTarget(std::function<ui::DisplayTarget()> target) { target_ = std::move(target); }
  // Starts on `photo`, which becomes the current result, and prepares its working copy, its
  // upright pixels for mixing and its display picture in the background. Called once.
  void setPhoto(ImagePtr photo);
  const ImagePtr& photo() const { return photo_; }

  // The working copy and the current result, published whole because jobs read them while the
  // main thread writes them. Jobs hold the slots, never the session.
  const ImageSlot& workingCopy() const { return workingCopy_; }
  const ImageSlot& currentResult() const { return current_; }
  // The working copy, made on the spot when its preparation has not finished. Safe on any thread.
  ImagePtr currentImage512() const;
  // The look the current result is made from, before it is mixed with the photo.
  ImagePtr currentLook() const { return history_.current().look; }
  // The current result is a look rather than the photo itself, so a mix would change it.
  bool showsLook() const;
  const LookMix& mix() const { return mix_; }
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  DetailLevel detail() const { return detail_; }
  void setDetail(DetailLevel detail) { detail_ = detail; }

  // A job runs: from its start until a turn of the main loop after its outcome was handed on.
  bool isBusy() const { return busy_; }
  // A mix of the current look is being made or waits to be.
  bool isMixing() const { return mixRunning_; }

  // The jobs. Each starts only while no job runs and returns whether it started; its outcome is
  // resultReady or failed, then jobEnded and busyChanged(false).
  // Row `row` of the sketch or colour tab, drawn at the detail level; becomes the current result.
  bool applyLook(ModelLook kind, std::int64_t row);
  // A look of the user's own, drawn from the photo at the detail level; becomes the current result
  // like a row of the sketch or colour tab.
  bool applyUserLook(UserLook look);
  // Row `row` of the filter tab applied to the current result.
  bool applyFilter(std::int64_t row);
  // Black-and-white version `level` (1 to 5) of the current result; false, starting nothing,
  // for another level or a current result whose pixels cannot be read.
  bool applyVersion(int level);
  // Ends the running job at once: a look being drawn stops after its current tile or model run
  // and lets go of its memory, and whatever the job would have handed on is dropped, so nothing
  // changes. A look already arrived and being mixed is kept. Destroying the session cancels too.
  void cancel();

  // The monochrome finish of `shown`, made at once, becomes the current look at the plain mix and
  // is handed on as a Look without a display picture. False when there is nothing to finish, a
  // job runs or the finish fails.
  bool applyMonochrome(const ImagePtr& shown);
  // The current look mixed anew; while a mix runs, changes only mark that another is due, so a
  // moving slider is followed as fast as mixes finish.
  void setMix(LookMix mix);
  // Back to the previous current result and forward again; false where there is none or a job
  // runs.
  bool undo();
  bool redo();

 signals:
  void resultReady(ImagePtr image, ui::DisplayPicture display, Outcome outcome);
  void failed(Job job);
  void busyChanged(bool busy);
  // The running look has `done` of its `total` tiles drawn.
  void progressed(int done, int total);
  // The running job has handed on its outcome or failure, or was dropped; busyChanged(false)
  // follows.
  void jobEnded();
  // The current look, its mix or the steps around it changed.
  void stateChanged();
  // The photo's display picture is ready.
  void photoPrepared(ImagePtr photo, ui::DisplayPicture display);

 private:
  void startJob();
  void endJob();
  void fail(Job job);
  // False, ending the job, when it was cancelled.
  bool keeps(std::uint64_t job);
  LookSteps lookSteps() const;
  // Draws a look from the photo at a detail level, on a background thread.
  using LookDrawing = std::function<RenderedLook(const ImagePtr& photo, DetailLevel detail,
                                                 const RenderControl& control)>;
  // Starts the job of a look that becomes the current result.
  bool startLook(LookDrawing draw);
  ui::DisplayTarget target() const;
  void lookArrived(std::uint64_t job, ImagePtr look, ui::DisplayPicture display);
  void previewArrived(std::uint64_t job, Job kind, ImagePtr image, ui::DisplayPicture display);
  void restore(const ResultStep& step);
  void startMix();
  ImagePtr mixPhoto() const { return uprightPhoto_ ? uprightPhoto_ : photo_; }

  EditorEffects effects_;
  std::function<ui::DisplayTarget()> target_;
  ImagePtr photo_;
  const ImageSlot workingCopy_ = makeImageSlot();
  const ImageSlot current_ = makeImageSlot();
  ResultHistory history_{{nullptr, {}}};
  LookMix mix_;
  DetailLevel detail_ = DetailLevel::Standard;
  bool busy_ = false;
  // Numbers the jobs, so the outcome of a cancelled one is known when it arrives.
  std::uint64_t job_ = 0;
  std::uint64_t cancelled_ = 0;
  // Set to stop the running job's drawing; each job has its own.
  std::shared_ptr<std::atomic<bool>> stop_;
  // The photo with its pixels turned upright, for mixing; none until made.
  ImagePtr uprightPhoto_;
  // The current look in the photo's colours, kept while the toggle is on so the slider only mixes.
  ImagePtr colouredLook_;
  ImagePtr colouredFrom_;
  // The photo and the current look at the display's size, to mix the display picture from.
  ImagePtr photoDisplay_;
  ImagePtr lookDisplay_;
  ImagePtr lookDisplayFrom_;
  bool mixRunning_ = false;
  bool mixPending_ = false;
  // A look's job ends once its mix is handed on.
  bool mixEndsJob_ = false;
  // Counts changes of the current look, so a mix made for an older one is dropped.
  std::uint64_t generation_ = 0;
};

}  // namespace drawlume
