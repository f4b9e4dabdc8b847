/*
 * Fills a temporary folder with entries of chosen names and ages, runs the clean-up once and
 * checks what is left. A file has to match in both name and age to be removed, and folders and
 * links stay even when both match. The clean-up is given the same moment the ages were counted
 * from, so the result does not depend on how long the test takes.
 */
#include "platform/ui/shared_copies.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"

namespace drawlume::ui {
namespace {

using std::chrono::hours;
using std::chrono::system_clock;

// Sets the entry's own time of change (a link's, not its target's).
void setChanged(const std::filesystem::path& path, system_clock::time_point changed) {
  // The first time is the last access and the second the last modification, both in whole seconds.
  const timespec times[2] = {{system_clock::to_time_t(changed), 0},
                             {system_clock::to_time_t(changed), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void touch(const std::filesystem::path& path, system_clock::time_point changed) {
  // The temporary stream closes here, before the time is set; a later write to disk would bring
  // the modification time back to the present.
  std::ofstream(path) << "x";
  setChanged(path, changed);
}

TEST(SharedCopies, OnlyTheShareMenusOwnFilesOlderThanADayAreRemoved) {
  struct Entry {
    const char* name;
    int ageHours;
    bool removed;
  };
  // Ages of 25 and 23 hours lie on either side of the limit of a day. The names kept despite their
  // age differ by an added ending or by lacking the date and time.
  const Entry entries[] = {
      {"Drawlume-20270201-093000.jpg", 25, true},
      {"Drawlume-20270201-093000-2.png", 48, true},
      {".0123456789abcdef0123456789abcdef.jpg", 30, true},
      {".drawlume-1f2e3d.tmp", 30, true},
      {"Drawlume-20270201-093000.jpg.keep", 30, false},
      {"Drawlume-20270202-101010.jpg", 23, false},
      {"holiday.jpg", 100, false},
      {"Drawlume-notes.jpg", 100, false},
      {".drawlume-1f2e3d.tmp.txt", 100, false},
  };
  const testing::TemporaryFolder folder;
  const system_clock::time_point now = system_clock::now();
  for (const Entry& entry : entries) touch(folder / entry.name, now - hours(entry.ageHours));
  // Old, with our names, but not plain files of ours: a folder and a link to a file elsewhere.
  const testing::TemporaryFolder elsewhere;
  touch(elsewhere / "kept.jpg", now - hours(100));
  std::filesystem::create_directory(folder / "Drawlume-20270101-000000.jpg");
  std::filesystem::create_symlink(elsewhere / "kept.jpg", folder / "Drawlume-20270101-000001.jpg");
  // Set after creation, which stamps both entries with the present time and would let them survive
  // merely for being new.
  setChanged(folder / "Drawlume-20270101-000000.jpg", now - hours(100));
  setChanged(folder / "Drawlume-20270101-000001.jpg", now - hours(100));

  removeOldSharedCopies(folder.path(), now);

  for (const Entry& entry : entries) {
    EXPECT_EQ(std::filesystem::exists(folder / entry.name), !entry.removed) << entry.name;
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Drawlume-20270101-000000.jpg"));
  // Looks at the link itself, while the next check looks at the file it points to: neither may be
  // removed.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "Drawlume-20270101-000001.jpg"));
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "kept.jpg"));
}

TEST(SharedCopies, AMissingFolderIsNoError) {
  const testing::TemporaryFolder folder;
  removeOldSharedCopies(folder / "none");
  // The missing folder is not created either.
  EXPECT_TRUE(folder.entries().empty());
}

}  // namespace
}  // namespace drawlume::ui
