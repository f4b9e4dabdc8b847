#include "editor/editor_session.h"

#include <chrono>
#include <optional>
#include <utility>

#include <QPointer>

#include <opencv2/core.hpp>

#include "editor/working_copy.h"
#include "platform/effects/effect_image.h"
#include "platform/imaging/orientation.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/picture_files.h"

namespace drawlume {

namespace {

// Lets the overlay reach the screen before the version work starts.
constexpr std::chrono::milliseconds kVersionDelay{50};

using Self = QPointer<EditorSession>;

// A display picture as an image, so the mix can be made at the display's size as well.
ImagePtr imageOfDisplay(const QImage& display) {
  if (display.isNull()) return nullptr;
  const bool opaque = !display.hasAlphaChannel();
  const QImage bgra =
      display.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  cv::Mat pixels;
  cv::Mat(bgra.height(), bgra.width(), CV_8UC4, const_cast<uchar*>(bgra.constBits()),
          static_cast<std::size_t>(bgra.bytesPerLine()))
      .copyTo(pixels);
  return std::make_shared<const Image>(std::make_shared<const Bitmap>(std::move(pixels), opaque));
}

ui::DisplayPicture displayOf(const ImagePtr& image, const ui::DisplayTarget& target) {
  return image ? ui::makeDisplayPicture(*image, target) : ui::DisplayPicture{};
}

RenderedLook drawnOrFailure(ImagePtr image) {
  if (!image) return std::unexpected(std::string("the look gave no picture"));
  return image;
}

// Keeps a colour look's outcome, which the runner reports on the calling thread.
class KeptColour final : public ColorStyleDelegate {
 public:
  void colorStyleFinished(ImagePtr image) override { image_ = std::move(image); }
  ImagePtr image_;
};

}  // namespace

EditorSession::EditorSession(EditorEffects effects, QObject* parent)
    : QObject(parent), effects_(std::move(effects)) {}

EditorSession::~EditorSession() {
  if (stop_) stop_->store(true);
}

void EditorSession::setPhoto(ImagePtr photo) {
  photo_ = std::move(photo);
  current_->store(photo_);
  history_ = ResultHistory({photo_, {}});
  emit stateChanged();
  if (!photo_) return;
  // Turning and shrinking a 12-megapixel photo for the display is work for the background, and
  // so is turning it upright for mixing with looks.
  ui::runInBackground([self = Self(this), photo = photo_, target = target()] {
    ui::DisplayPicture display = ui::makeDisplayPicture(*photo, target);
    ImagePtr upright = photo;
    if (photo->orientation() != Orientation::Up) {
      const cv::Mat stored = photo->storedPixels();
      if (!stored.empty()) {
        upright = std::make_shared<const Image>(std::make_shared<const Bitmap>(
            applyOrientation(stored, photo->orientation()), photo->isOpaque()));
      }
    }
    ui::runOnMain([self, photo, upright, display = std::move(display)] {
      if (!self) return;
      self->uprightPhoto_ = upright;
      self->photoDisplay_ = imageOfDisplay(display.display);
      emit self->photoPrepared(photo, display);
    });
  });
  // The job holds the slot weakly: when the session has gone, so has the slot, and it stops.
  ui::runInBackground([slot = std::weak_ptr(workingCopy_), photo = photo_] {
    if (slot.expired()) return;
    ImagePtr working = makeWorkingCopy(*photo);
    if (const ImageSlot target = slot.lock()) target->store(std::move(working));
  });
}

ImagePtr EditorSession::currentImage512() const {
  return drawlume::currentImage512(workingCopy_, photo_);
}

bool EditorSession::showsLook() const {
  // Mixing the photo with itself would change nothing.
  return history_.current().look && history_.current().look != photo_;
}

ui::DisplayTarget EditorSession::target() const {
  return target_ ? target_() : ui::DisplayTarget{QSize(3840, 3840), QSizeF(), 1.0};
}

// --- jobs -----------------------------------------------------------------------------------

void EditorSession::startJob() {
  busy_ = true;
  ++job_;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  emit busyChanged(true);
}

// The job ends after the main thread's current work, so input queued behind its outcome still
// finds the session busy.
void EditorSession::endJob() {
  emit jobEnded();
  ui::runOnMain([self = Self(this)] {
    if (!self) return;
    self->busy_ = false;
    emit self->busyChanged(false);
  });
}

void EditorSession::fail(Job job) {
  emit failed(job);
  endJob();
}

bool EditorSession::keeps(std::uint64_t job) { return job == job_ && job != cancelled_; }

void EditorSession::cancel() {
  if (!busy_ || mixEndsJob_ || cancelled_ == job_) return;
  cancelled_ = job_;
  stop_->store(true);
  endJob();
}

// The editor's forms of the steps, which carry on where they can: a sketch model that fails is
// passed over, a finish that fails keeps the unfinished look. At Standard detail the looks are
// drawn from the working copy, made on the spot when it is not ready.
LookSteps EditorSession::lookSteps() const {
  return {
      .sketch =
          [effects = effects_, prepared = workingCopy_](const ImagePtr& photo, SketchStyle style,
                                                        DetailLevel detail,
                                                        const RenderControl& control) {
            ImagePtr result;
            const auto keep = [&result](ImagePtr image) { result = std::move(image); };
            if (detail != DetailLevel::Standard) {
              effects.applyDetailedSketchStyle(*photo, style, detail, keep, control);
            } else if (const ImagePtr working = drawlume::currentImage512(prepared, photo)) {
              const Size full = photo->size();
              effects.applySketchStyle(*working, style, keep, full.width, full.height);
            }
            return drawnOrFailure(std::move(result));
          },
      .color =
          [effects = effects_, prepared = workingCopy_](const ImagePtr& photo, NewColorStyle style,
                                                        DetailLevel detail,
                                                        const RenderControl& control) {
            KeptColour kept;
            if (detail != DetailLevel::Standard) {
              effects.applyDetailedColorStyle(style, *photo, detail, kept, control);
            } else if (const ImagePtr working = drawlume::currentImage512(prepared, photo)) {
              const Size full = photo->size();
              effects.applyColorStyle(style, *working, kept, full.width, full.height);
            }
            return drawnOrFailure(std::move(kept.image_));
          },
      .finish =
          [effects = effects_](const ImagePtr& drawn) -> RenderedLook {
            if (ImagePtr finished = effects.applyNoir(*drawn)) return finished;
            return drawn;
          },
  };
}

bool EditorSession::applyLook(ModelLook kind, std::int64_t row) {
  return startLook([steps = lookSteps(), kind, row](const ImagePtr& photo, DetailLevel detail,
                                                     const RenderControl& control) {
    return renderLook(kind, row, photo, detail, steps, control);
  });
}

bool EditorSession::applyUserLook(UserLook look) {
  // A look of the user's own is drawn in one go; a cancel drops its result.
  return startLook([apply = effects_.applyUserLook, look = std::move(look)](
                       const ImagePtr& photo, DetailLevel detail, const RenderControl&) {
    return apply(look, photo, detail);
  });
}

bool EditorSession::startLook(LookDrawing draw) {
  if (busy_) return false;
  startJob();
  if (!photo_) {
    fail(Job::Look);
    return true;
  }
  // The finish runs here too rather than on the main thread: on a 12-megapixel picture it takes
  // longer than the main thread may stall.
  const RenderControl control{
      .cancelled = [stop = stop_] { return stop->load(); },
      .progress =
          [self = Self(this), job = job_](int done, int total) {
            ui::runOnMain([self, job, done, total] {
              if (self && self->keeps(job)) emit self->progressed(done, total);
            });
          },
  };
  ui::runInBackground([self = Self(this), draw = std::move(draw), photo = photo_,
                       detail = detail_, target = target(), job = job_, control] {
    const RenderedLook look = draw(photo, detail, control);
    // A stopped drawing has nothing to hand on, and the job has already ended.
    if (control.shouldStop()) return;
    ImagePtr result = look ? *look : nullptr;
    ui::DisplayPicture display = displayOf(result, target);
    ui::runOnMain([self, job, result = std::move(result), display = std::move(display)] {
      if (self) self->lookArrived(job, result, display);
    });
  });
  return true;
}

void EditorSession::lookArrived(std::uint64_t job, ImagePtr look, ui::DisplayPicture display) {
  if (!keeps(job)) return;
  if (!look) {
    fail(Job::Look);
    return;
  }
  history_.record({look, mix_});
  ++generation_;
  lookDisplay_ = imageOfDisplay(display.display);
  lookDisplayFrom_ = look;
  emit stateChanged();
  if (!mix_.leavesLookAsIs()) {
    // The job ends once the look is handed on mixed as the mix says.
    mixEndsJob_ = true;
    startMix();
    return;
  }
  current_->store(look);
  emit resultReady(look, display, Outcome::Look);
  endJob();
}

bool EditorSession::applyFilter(std::int64_t row) {
  if (busy_) return false;
  startJob();
  const std::optional<FilterTypes> type = fromRawValue<FilterTypes>(row);
  if (!type) {
    fail(Job::Filter);
    return true;
  }
  ui::runInBackground([self = Self(this), effects = effects_, type = *type, current = current_,
                       photo = photo_, target = target(), job = job_] {
    ImagePtr base = current->load();
    if (!base) base = photo;
    ImagePtr filtered = base ? effects.applyFilter(type, base) : nullptr;
    ui::DisplayPicture display = displayOf(filtered, target);
    ui::runOnMain([self, job, filtered = std::move(filtered), display = std::move(display)] {
      if (self) self->previewArrived(job, Job::Filter, filtered, display);
    });
  });
  return true;
}

bool EditorSession::applyVersion(int level) {
  if (busy_ || level < 1) return false;
  const ImagePtr current = current_->load();
  if (!current) return false;
  std::optional<EffectImage> input = EffectImage::fromImage(*current);
  if (!input) return false;
  startJob();
  // The version is computed in the background rather than on the main thread after the delay:
  // on a 12-megapixel picture it would stall the window.
  ui::runOnMainAfter(kVersionDelay, [self = Self(this), effects = effects_, level,
                                     input = std::move(*input), target = target(), job = job_] {
    ui::runInBackground([self, effects, level, input, target, job] {
      ImagePtr version = effects.applyVersionFilter(level, input);
      ui::DisplayPicture display = displayOf(version, target);
      ui::runOnMain([self, job, version = std::move(version), display = std::move(display)] {
        if (self) self->previewArrived(job, Job::Version, version, display);
      });
    });
  });
  return true;
}

void EditorSession::previewArrived(std::uint64_t job, Job kind, ImagePtr image,
                                   ui::DisplayPicture display) {
  if (!keeps(job)) return;
  // Keeping the current picture beats an empty preview that save and share would ignore.
  if (!image) {
    fail(kind);
    return;
  }
  emit resultReady(std::move(image), std::move(display), Outcome::Preview);
  endJob();
}

// --- the current look -----------------------------------------------------------------------

bool EditorSession::applyMonochrome(const ImagePtr& shown) {
  if (busy_ || !shown) return false;
  ImagePtr finished = effects_.applyNoir(*shown);
  if (!finished) return false;
  // The finished picture is a look of its own, shown as it is.
  mix_ = {};
  history_.record({finished, mix_});
  ++generation_;
  current_->store(finished);
  emit stateChanged();
  emit resultReady(std::move(finished), {}, Outcome::Look);
  return true;
}

void EditorSession::setMix(LookMix mix) {
  mix_ = mix;
  if (!mix_.keepPhotoColours) {
    colouredLook_ = nullptr;
    colouredFrom_ = nullptr;
  }
  history_.setCurrentMix(mix_);
  startMix();
}

bool EditorSession::undo() {
  if (busy_ || !history_.canUndo()) return false;
  restore(history_.undo());
  return true;
}

bool EditorSession::redo() {
  if (busy_ || !history_.canRedo()) return false;
  restore(history_.redo());
  return true;
}

void EditorSession::restore(const ResultStep& step) {
  ++generation_;
  mix_ = step.mix;
  emit stateChanged();
  startMix();
}

void EditorSession::startMix() {
  if (mixRunning_) {
    mixPending_ = true;
    return;
  }
  mixRunning_ = true;
  const ImagePtr look = history_.current().look;
  ImagePtr coloured = colouredFrom_ == look ? colouredLook_ : nullptr;
  ImagePtr smallLook = lookDisplayFrom_ == look ? lookDisplay_ : nullptr;
  // Mixes follow one another while the slider moves: their display pictures are made here, down
  // to the display's own size, so the window draws them without scaling.
  ui::runInBackground([self = Self(this), photo = mixPhoto(), look, mix = mix_, coloured,
                       smallLook, smallPhoto = photoDisplay_, generation = generation_,
                       target = target()]() mutable {
    ImagePtr result = look;
    if (look && photo) {
      if (auto mixed = applyLookMix(photo, look, mix, &coloured)) result = std::move(*mixed);
    }
    // The display picture is mixed from the display-sized look and photo: shrinking the
    // full-size mix would take longer than the mix itself.
    ui::DisplayPicture display;
    if (result && smallLook && smallPhoto && smallLook->size() == smallPhoto->size()) {
      if (auto small = applyLookMix(smallPhoto, smallLook, mix)) {
        display = ui::withFittedPicture(ui::uprightQImage(**small), *result, target);
      }
    }
    if (display.display.isNull()) display = displayOf(result, target);
    ui::runOnMain([self, look, coloured, result, display = std::move(display), generation] {
      if (!self) return;
      self->mixRunning_ = false;
      if (generation == self->generation_ && result) {
        if (coloured) {
          self->colouredFrom_ = look;
          self->colouredLook_ = coloured;
        }
        self->current_->store(result);
        emit self->resultReady(result, display, Outcome::Mix);
        if (self->mixEndsJob_) {
          self->mixEndsJob_ = false;
          self->endJob();
        }
      }
      if (self->mixPending_) {
        self->mixPending_ = false;
        self->startMix();
      }
    });
  });
}

}  // namespace drawlume
