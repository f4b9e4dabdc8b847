/*
 * Tests the store as a file shared by separate objects, much as the application and the agent
 * share it. Lists go in through update() and are read back, often by another store on the same
 * path, so the file and not an object's memory carries the result. The remaining tests give it
 * damaged content, which must not be lost, and a place where nothing can be written.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/system/notification_store.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::system {
namespace {

QString pathOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The body mixes an emoji, quotation marks and a line break, so a round trip also covers non-ASCII
// text and JSON escaping.
NotificationRequest request(const char* id, int day, bool repeats = false) {
  return {.identifier = QLatin1String(id),
          .title = QString(),
          .body = QStringLiteral("🖌️ body with \"quotes\" and a\nline break"),
          .trigger = {2027, 2, day, 23},
          .repeats = repeats};
}

TEST(NotificationStore, ListsSurviveAnotherStoreOnTheSameFile) {
  const testing::TemporaryFolder folder;
  // The "data" folder is not created here; the first update has to make it.
  const QString file = pathOf(folder / "data" / "notifications.json");
  NotificationStore writer(file);
  const auto written = writer.update([](NotificationLists& lists) {
    lists.pending = {request("a", 1), request("b", 15, true)};
    lists.delivered = {{request("c", 2), 41}};
  });
  ASSERT_TRUE(written) << written.error().toStdString();
  const NotificationLists read = NotificationStore(file).read();
  ASSERT_EQ(read.pending.size(), 2u);
  EXPECT_EQ(read.pending[0], request("a", 1));
  EXPECT_EQ(read.pending[1], request("b", 15, true));
  ASSERT_EQ(read.delivered.size(), 1u);
  // The extra parentheses keep the macro from splitting its argument at the comma inside the
  // braces.
  EXPECT_EQ(read.delivered[0], (DeliveredNotification{request("c", 2), 41}));
}

TEST(NotificationStore, ChangesFromTwoStoresAddUp) {
  const testing::TemporaryFolder folder;
  const QString file = pathOf(folder / "notifications.json");
  NotificationStore application(file);
  // Both stores exist before either writes. The second update must therefore start from the file's
  // current content; working from lists loaded at construction, it would drop "a".
  NotificationStore agent(file);
  ASSERT_TRUE(
      application.update([](NotificationLists& l) { l.pending.push_back(request("a", 1)); }));
  ASSERT_TRUE(agent.update([](NotificationLists& l) { l.pending.push_back(request("b", 2)); }));
  EXPECT_EQ(application.read().pending.size(), 2u);
}

// A damaged file reads as empty lists or as its well-formed entries, and is kept aside when the
// store next writes.
TEST(NotificationStore, DamagedFilesReadAsWhatIsWellFormed) {
  struct Case {
    const char* name;
    std::string content;
    std::size_t pending;
  };
  // The count is what should survive. The binary case passes its length, 3, because the string
  // would otherwise end at the leading zero byte. An entry with a wrongly typed field is dropped
  // alone, so its good neighbour still counts, and a "delivered" that is no list reads as empty.
  const Case cases[] = {
      {"not JSON", "{\"pending\": [", 0},
      {"an array", "[1, 2, 3]", 0},
      {"binary", std::string("\0\x01\xff", 3), 0},
      {"wrong types",
       R"({"pending": [{"identifier": "x", "title": "", "body": 3, "year": 2027, "month": 2,
           "day": 1, "hour": 23, "repeats": false}], "delivered": []})",
       0},
      {"one good, one bad",
       R"({"pending": [{"identifier": "x", "title": "", "body": "b", "year": 2027, "month": 2,
           "day": 1, "hour": 23, "repeats": false}, {"identifier": 5}], "delivered": "no"})",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TemporaryFolder folder;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the store reads it.
    std::ofstream(folder / "notifications.json", std::ios::binary) << c.content;
    NotificationStore store(pathOf(folder / "notifications.json"));
    EXPECT_EQ(store.read().pending.size(), c.pending);
    EXPECT_TRUE(store.read().delivered.empty());
    ASSERT_TRUE(store.update([](NotificationLists& l) { l.pending.push_back(request("n", 3)); }));
    // The new request joins the entries that survived: 0 + 1 or 1 + 1.
    EXPECT_EQ(store.read().pending.size(), c.pending + 1);
    std::ifstream aside(folder / "notifications.json.damaged", std::ios::binary);
    // The copy has to match byte for byte, including the parts that could not be read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.content);
  }
}

TEST(NotificationStore, AnUnwritablePlaceIsAnError) {
  const testing::TemporaryFolder folder;
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  NotificationStore store(pathOf(folder / "blocker" / "notifications.json"));
  EXPECT_FALSE(store.update([](NotificationLists& l) { l.pending.push_back(request("a", 1)); }));
  // Reading the same impossible path gives empty lists, not an error.
  EXPECT_TRUE(store.read().pending.empty());
}

}  // namespace
}  // namespace drawlume::system
