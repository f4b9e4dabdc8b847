/*
 * Checks addToDesktopRecentFiles by reading its result back with GLib's own bookmark parser, so
 * the file is judged as other desktop programs would see it. One test mixes its entries with those
 * of another program; the other hands it a broken list and compares the bytes afterwards. Both
 * work on a list in a temporary folder, not on the user's.
 */
#include <memory>

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>
#include <glib.h>

#include "platform/system/desktop_recent_files.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::system {
namespace {

// Lets unique_ptr release the GLib object through its own free function, also when an ASSERT
// leaves the test early.
struct BookmarkFileFree {
  void operator()(GBookmarkFile* file) const { g_bookmark_file_free(file); }
};
using BookmarkFile = std::unique_ptr<GBookmarkFile, BookmarkFileFree>;

// A list that fails to load is recorded as a test failure but still returned, so the caller's
// later checks run on whatever was parsed. The error is cleared here because GLib hands its
// ownership to the caller; clearing is harmless when none was set.
BookmarkFile load(const QString& path) {
  BookmarkFile list(g_bookmark_file_new());
  GError* error = nullptr;
  EXPECT_TRUE(g_bookmark_file_load_from_file(list.get(), QFile::encodeName(path), &error));
  g_clear_error(&error);
  return list;
}

// Bookmarks are keyed by encoded URI, so the lookup needs the same escaping: "a photo, 100%.jpg"
// ends in "a%20photo,%20100%25.jpg".
QString uriOf(const QString& path) { return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded()); }

// The list as another program reads it: each file with its media type and Drawlume among the
// programs that used it; entries of other programs stay, a file added twice is listed once.
TEST(DesktopRecentFiles, FilesAreAddedBesideOtherProgramsEntries) {
  const testing::TemporaryFolder folder;
  // The test does not create "share", so the first call has to make the folder as well as the
  // list.
  const QString list = QString::fromStdString((folder / "share" / "recently-used.xbel").string());
  const QString photo = QString::fromStdString((folder / "a photo, 100%.jpg").string());
  const QString saved = QString::fromStdString((folder / "Drawlume.png").string());
  {
    ASSERT_TRUE(addToDesktopRecentFiles(list, photo, QStringLiteral("image/jpeg")));
    const BookmarkFile first = load(list);
    // Stands for another program writing between two of our additions; GLib creates the bookmark
    // when the URI is not listed yet.
    g_bookmark_file_add_application(first.get(), "file:///other.txt", "Editor", "editor %u");
    ASSERT_TRUE(g_bookmark_file_to_file(first.get(), QFile::encodeName(list), nullptr));
  }
  ASSERT_TRUE(addToDesktopRecentFiles(list, saved, QStringLiteral("image/png")));
  ASSERT_TRUE(addToDesktopRecentFiles(list, photo, QStringLiteral("image/jpeg")));

  const BookmarkFile read = load(list);
  // Photo, saved picture and other.txt make three; a second entry for the photo, which was added
  // twice, would make four.
  EXPECT_EQ(g_bookmark_file_get_size(read.get()), 3);
  EXPECT_TRUE(g_bookmark_file_has_item(read.get(), "file:///other.txt"));
  for (const auto& [path, type] : {std::pair{photo, "image/jpeg"}, std::pair{saved, "image/png"}}) {
    const QByteArray uri = uriOf(path).toUtf8();
    ASSERT_TRUE(g_bookmark_file_has_item(read.get(), uri.constData())) << uri.constData();
    // GLib returns a newly allocated string here, or null if there is no type; both EXPECT_STREQ
    // and g_free accept null.
    char* mime = g_bookmark_file_get_mime_type(read.get(), uri.constData(), nullptr);
    EXPECT_STREQ(mime, type);
    g_free(mime);
    EXPECT_TRUE(g_bookmark_file_has_application(read.get(), uri.constData(), "Drawlume", nullptr));
  }
}

// A list that cannot be read is left as it is: the desktop's list belongs to every program.
TEST(DesktopRecentFiles, ADamagedListIsLeftAlone) {
  const testing::TemporaryFolder folder;
  const QString list = QString::fromStdString((folder / "recently-used.xbel").string());
  QFile damaged(list);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("<xbel version=\"1.0\"><bookmark href=");
  // Closing flushes the truncated XML to disk before the function under test opens the file.
  damaged.close();
  EXPECT_FALSE(addToDesktopRecentFiles(list, QStringLiteral("/tmp/x.jpg"),
                                       QStringLiteral("image/jpeg")));
  ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
  // Comparing every byte also catches a list that was rewritten or replaced although the call
  // reported failure.
  EXPECT_EQ(damaged.readAll(), QByteArray("<xbel version=\"1.0\"><bookmark href="));
}

}  // namespace
}  // namespace drawlume::system
