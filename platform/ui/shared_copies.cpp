#include "platform/ui/shared_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <system_error>

#include <QStandardPaths>

namespace drawlume::ui {

namespace {

// A published copy ("Drawlume-20270201-093000-2.jpg"), a copy being encoded under its hidden
// name, and the file writer's own hidden temporary.
bool isSharedCopyName(const std::string& name) {
  // Never destroyed: the sweep runs in the background and may still be reading it while the
  // program ends and destroys its statics.
  static const std::regex& pattern = *new std::regex(
      R"((Drawlume-\d{8}-\d{6}(-\d+)?|\.[0-9a-f]{32})\.(jpg|png)|\.drawlume-[0-9a-f]{1,16}\.tmp)");
  return std::regex_match(name, pattern);
}

}  // namespace

std::filesystem::path sharedCopiesFolder() {
  return (QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/shared"))
      .toStdString();
}

void removeOldSharedCopies(const std::filesystem::path& folder,
                           std::chrono::system_clock::time_point now) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return;
  const auto oldest = now - kSharedCopyLifetime;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!isSharedCopyName(entry.path().filename().string())) continue;
    // Looked at without following links: a link is never ours, whatever its name.
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::getuid()) {
      continue;
    }
    const std::chrono::system_clock::time_point changed{
        std::chrono::seconds(status.st_mtim.tv_sec)};
    if (changed < oldest) ::unlink(entry.path().c_str());
  }
}

}  // namespace drawlume::ui
