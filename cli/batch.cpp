#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/batch_output.h"
#include "cli/commands.h"
#include "cli/contact_sheet.h"
#include "cli/failures.h"
#include "cli/result_names.h"
#include "cli/steps.h"
#include "platform/imaging/codec.h"

namespace drawlume::cli {

namespace {

// One input of the batch: where its results go and what its jobs share.
struct PhotoWork {
  std::filesystem::path input;
  std::vector<std::filesystem::path> files;  // one per look, then the sheet when there is one

  std::mutex mutex;
  bool read = false;    // the first job of the photo has tried to decode it
  bool failed = false;  // a job of the photo failed; its other jobs are skipped
  ImagePtr photo;       // decoded by the first job, dropped by the last
  CarriedMetadata carried;  // the photo's metadata for its results, read with it
  std::size_t unfinished = 0;
  std::vector<SheetEntry> sheet;
};

// The files one input's results go to: one per look in the order of `looks`, then the sheet.
std::vector<std::filesystem::path> resultFiles(const std::filesystem::path& folder,
                                               const std::string& name,
                                               const std::vector<Look>& looks, bool sheet) {
  std::vector<std::filesystem::path> files;
  for (const Look& look : looks)
    files.push_back(folder / (name + "-" + lookFileStem(look) + ".jpg"));
  if (sheet) files.push_back(folder / (name + "-sheet.jpg"));
  return files;
}

class Batch {
 public:
  Batch(const BatchCommand& command, const ml::BundleLocator& locator, std::vector<PhotoWork>& work)
      : command_(command),
        locator_(locator),
        work_(work),
        output_(!command.quiet && ::isatty(STDERR_FILENO) == 1) {}

  // Runs every job, `jobs` at a time, and returns the exit status.
  int run() {
    const std::size_t jobs = command_.looks.size() * work_.size();
    const auto worker = [this, jobs] {
      for (std::size_t job = next_++; job < jobs; job = next_++) {
        // What escapes a job's steps, which catch their own failures, stops only its photo.
        try {
          runJob(job);
        } catch (...) {
          fail(work_[job / command_.looks.size()], work_[job / command_.looks.size()].input,
               describeCurrentException());
        }
      }
    };
    const std::size_t threads =
        std::min<std::size_t>(static_cast<std::size_t>(command_.jobs), jobs);
    if (threads > 1) prepareCodecsForThreads();
    {
      std::vector<std::jthread> helpers;
      for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back(worker);
      worker();
    }
    return failed_ ? kUnusable : kSuccess;
  }

 private:
  // Job `job` applies look job % looks to photo job / looks, so the jobs of one photo run
  // together and few photos are held at a time.
  void runJob(std::size_t job) {
    const std::size_t lookCount = command_.looks.size();
    PhotoWork& work = work_[job / lookCount];
    const std::size_t index = job % lookCount;
    std::optional<SheetEntry> entry;
    if (const ImagePtr photo = photoFor(work)) {
      output_.progress(progressLine(job));
      entry = makeResult(work, index, photo);
    }
    finish(work, index, entry);
  }

  // The photo, decoded by the first of its jobs; null once one of its jobs has failed.
  ImagePtr photoFor(PhotoWork& work) {
    const std::lock_guard lock(work.mutex);
    if (!work.read) {
      work.read = true;
      auto decoded = readPicture(work.input);
      if (decoded) {
        work.photo = std::move(*decoded);
        work.carried = metadataOf(work.input, command_.stripMetadata);
      } else {
        markFailed(work, work.input, decoded.error());
      }
    }
    return work.failed ? nullptr : work.photo;
  }

  // Applies look `index` to the photo, writes it and keeps its sheet thumbnail; none when it
  // failed, which is reported against the input or the file that could not be written.
  std::optional<SheetEntry> makeResult(PhotoWork& work, std::size_t index, const ImagePtr& photo) {
    const Look& look = command_.looks[index];
    const auto result = applyLook(look, photo, command_.detail, command_.mix, locator_);
    if (!result) {
      fail(work, work.input, result.error());
      return std::nullopt;
    }
    const auto& file = work.files[index];
    if (auto written =
            writeResult(**result, file, kDefaultEncodeQuality, command_.force, work.carried);
        !written) {
      fail(work, file, written.error());
      return std::nullopt;
    }
    if (!command_.sheet) return SheetEntry{};
    const auto thumbnail =
        withoutExceptions([&] { return makeSheetCell(**result, kDefaultSheetCell); });
    if (!thumbnail) {
      fail(work, work.input, describeLook(look) + ": " + thumbnail.error());
      return std::nullopt;
    }
    return SheetEntry{lookKey(look) + " " + lookTitle(look), *thumbnail};
  }

  void fail(PhotoWork& work, const std::filesystem::path& file, const std::string& reason) {
    const std::lock_guard lock(work.mutex);
    markFailed(work, file, reason);
  }

  // The photo's first failure is reported; later ones of its jobs still running are not.
  void markFailed(PhotoWork& work, const std::filesystem::path& file, const std::string& reason) {
    if (!work.failed) output_.error(file, reason);
    work.failed = true;
    failed_ = true;
  }

  // Records a finished job; the photo's last one drops the photo and lays out its sheet.
  void finish(PhotoWork& work, std::size_t index, std::optional<SheetEntry>& entry) {
    std::vector<SheetEntry> sheet;
    {
      const std::lock_guard lock(work.mutex);
      if (entry && command_.sheet) work.sheet[index] = std::move(*entry);
      if (--work.unfinished > 0) return;
      work.photo.reset();
      if (work.failed || !command_.sheet) return;
      sheet = std::move(work.sheet);
    }
    writeSheet(work, sheet);
  }

  void writeSheet(PhotoWork& work, const std::vector<SheetEntry>& sheet) {
    const auto& sheetFile = work.files.back();
    const auto laidOut = withoutExceptions(
        [&] { return makeContactSheet(sheet, kDefaultSheetColumns, kDefaultSheetCell); });
    if (!laidOut) {
      fail(work, sheetFile, laidOut.error());
      return;
    }
    if (auto written = writeResult(**laidOut, sheetFile, kDefaultEncodeQuality, command_.force);
        !written) {
      fail(work, sheetFile, written.error());
      return;
    }
    output_.summary(work.input.string() + ": " + std::to_string(command_.looks.size()) +
                    " looks and the contact sheet " + sheetFile.string());
  }

  std::string progressLine(std::size_t job) const {
    const std::size_t lookCount = command_.looks.size();
    std::string line =
        "photo " + std::to_string(job / lookCount + 1) + " of " + std::to_string(work_.size());
    if (lookCount > 1) {
      line += ", look " + std::to_string(job % lookCount + 1) + " of " + std::to_string(lookCount);
    }
    return line;
  }

  const BatchCommand& command_;
  const ml::BundleLocator& locator_;
  std::vector<PhotoWork>& work_;
  BatchOutput output_;
  std::atomic<std::size_t> next_ = 0;
  std::atomic<bool> failed_ = false;
};

}  // namespace

int runBatch(const BatchCommand& command, const ml::BundleLocator& locator) {
  std::error_code error;
  std::filesystem::create_directories(command.outputFolder, error);
  if (error || !std::filesystem::is_directory(command.outputFolder, error)) {
    reportError(command.outputFolder, "is not a folder that can be written");
    return kUnusable;
  }
  const auto names = resultNames(command.inputs);
  std::vector<PhotoWork> work(command.inputs.size());
  for (std::size_t i = 0; i < work.size(); ++i) {
    work[i].input = command.inputs[i];
    work[i].files = resultFiles(command.outputFolder, names[i], command.looks, command.sheet);
    work[i].unfinished = command.looks.size();
    work[i].sheet.resize(command.sheet ? command.looks.size() : 0);
    for (const auto& file : work[i].files) {
      if (auto checked = checkOutput(file, command.inputs, command.force); !checked) {
        reportError(file, checked.error());
        return kUnusable;
      }
    }
  }
  return Batch(command, locator, work).run();
}

}  // namespace drawlume::cli
