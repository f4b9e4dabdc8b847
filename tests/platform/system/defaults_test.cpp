/*
 * Checks a key-value store kept in an ini file: typed reads and writes, what missing, mistyped or
 * damaged content reads as, and what a write leaves in the file. Each test works in a temporary
 * folder of its own. Persistence is tested by opening a further Defaults on the same path, while
 * the two raw file helpers prepare or inspect the bytes without going through the store.
 */
#include <fstream>
#include <string>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "platform/system/defaults.h"
#include "tests/support/temporary_folder.h"

namespace drawlume::system {
namespace {

QString pathOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The stream is a temporary, so the file is closed when the statement ends and a store opened next
// sees all of it. The parent folder must already exist, since ofstream does not create it.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces stand for the end-of-stream iterator. A file that cannot be opened comes back
  // as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Defaults, MissingKeysAndMissingFileReadAsZeroAndFalse) {
  const testing::TemporaryFolder folder;
  // Neither the folder nor the file exists, and reading must cope with that without an error.
  const Defaults defaults(pathOf(folder / "absent" / "Drawlume.ini"));
  EXPECT_EQ(defaults.integer(QStringLiteral("SessionCountKey")), 0);
  EXPECT_FALSE(defaults.boolean(QStringLiteral("ConsentStatusAgreeKey")));
}

TEST(Defaults, ValuesSurviveANewStoreOnTheSameFile) {
  const testing::TemporaryFolder folder;
  // The test does not create "config", so the store has to make the folder before its first write
  // can succeed.
  const QString file = pathOf(folder / "config" / "Drawlume.ini");
  {
    Defaults defaults(file);
    // Nine billion does not fit in 32 bits, so a narrowing on the way to the file or back would
    // show.
    defaults.setInteger(QStringLiteral("SessionCountKey"), 9'000'000'000LL);
    defaults.setBoolean(QStringLiteral("ConsentStatusAgreeKey"), true);
    EXPECT_TRUE(defaults.synchronize());
  }
  const Defaults reopened(file);
  EXPECT_EQ(reopened.integer(QStringLiteral("SessionCountKey")), 9'000'000'000LL);
  EXPECT_TRUE(reopened.boolean(QStringLiteral("ConsentStatusAgreeKey")));
  Defaults again(file);
  again.setBoolean(QStringLiteral("ConsentStatusAgreeKey"), false);
  // `again` is still alive and was not synchronized, so a setter's change must be visible to a new
  // store as soon as the setter returns. The count on the next line shows that rewriting one key
  // leaves the other alone.
  EXPECT_FALSE(Defaults(file).boolean(QStringLiteral("ConsentStatusAgreeKey")));
  EXPECT_EQ(Defaults(file).integer(QStringLiteral("SessionCountKey")), 9'000'000'000LL);
}

// Texts and bytes come back exactly, whatever they hold; contains() tells a stored 0 from none.
TEST(Defaults, TextsAndBytesSurviveANewStore) {
  const testing::TemporaryFolder folder;
  const QString file = pathOf(folder / "config" / "Drawlume.ini");
  // These texts hold characters that mean something in an ini file, such as the list comma,
  // quotes, line breaks, comment signs and the prefix QSettings uses for byte arrays. They must be
  // escaped on writing to come back as text.
  const QString texts[] = {QString(), QStringLiteral("/home/a, b/photo.jpg"),
                           QStringLiteral("@ByteArray(x)"), QStringLiteral("two\nlines = \"q\""),
                           QString::fromUtf8("Fotos/\u00e9t\u00e9 \U0001F3A8;#")};
  // The explicit length is needed because the first byte is zero; without it the array would end
  // there and be empty.
  const QByteArray bytes("\x00\x01\xff=\n,", 6);
  for (const QString& text : texts) {
    Defaults(file).setText(QStringLiteral("Text"), text);
    EXPECT_EQ(Defaults(file).text(QStringLiteral("Text")), text) << text.toStdString();
  }
  Defaults(file).setBytes(QStringLiteral("Bytes"), bytes);
  EXPECT_EQ(Defaults(file).bytes(QStringLiteral("Bytes")), bytes);
  EXPECT_TRUE(Defaults(file).text(QStringLiteral("Bytes")).isEmpty()) << "bytes are not text";
  // integer() returns 0 both for a stored 0 and for a missing key, so only contains() can tell
  // them apart.
  EXPECT_FALSE(Defaults(file).contains(QStringLiteral("Zero")));
  Defaults(file).setInteger(QStringLiteral("Zero"), 0);
  EXPECT_TRUE(Defaults(file).contains(QStringLiteral("Zero")));
}

// A value of the wrong type reads as missing, never as something the text happens to convert to.
TEST(Defaults, ValuesOfTheWrongTypeReadAsMissing) {
  struct Case {
    const char* stored;
    long long integer;
    bool boolean;
  };
  // An expected 0 or false is also what a missing key gives, so these rows rule out loose
  // conversions: "1.5" is not cut down to 1, "3" does not count as true, and the 20-digit number,
  // too large for long long, is neither wrapped nor clamped.
  const Case cases[] = {
      {"3", 3, false},
      {"-7", -7, false},
      {"true", 0, true},
      {"false", 0, false},
      {"abc", 0, false},
      {"1.5", 0, false},
      {"@ByteArray(3)", 0, false},
      {"2, 3", 0, false},
      {"", 0, false},
      {"99999999999999999999", 0, false},
  };
  const testing::TemporaryFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The store reads "Value" without a group, and in QSettings' ini format such keys belong under
    // [General].
    writeFile(folder / "Drawlume.ini", std::string("[General]\nValue=") + c.stored + "\n");
    const Defaults defaults(pathOf(folder / "Drawlume.ini"));
    EXPECT_EQ(defaults.integer(QStringLiteral("Value")), c.integer);
    EXPECT_EQ(defaults.boolean(QStringLiteral("Value")), c.boolean);
  }
}

// A damaged file: reads give what can be read or nothing, nothing crashes, and a write keeps the
// other entries and, where the file holds what the store cannot carry over, a copy of it as it was.
TEST(Defaults, DamagedFileLosesNothing) {
  struct Case {
    const char* name;
    std::string content;
    bool keptAside;
    const char* kept;
  };
  // The first content needs its explicit length of 12 because it starts with a zero byte. In the
  // truncated file the cut-off "tr" reads as false, but that line is simply replaced by the write,
  // so no copy is expected.
  const Case cases[] = {
      {"binary garbage", std::string("\0\xff\xfe[[[=\x01\x02\n\x80\x81", 12), true, ""},
      {"broken lines", "[General\nSessionCountKey\n=\nOther=kept\n", true, "Other=kept"},
      {"truncated", "[General]\nSessionCountKey=4\nConsentStatusAgreeKey=tr", false,
       "SessionCountKey=4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const testing::TemporaryFolder folder;
    const auto file = folder / "Drawlume.ini";
    writeFile(file, c.content);
    Defaults defaults(pathOf(file));
    EXPECT_FALSE(defaults.boolean(QStringLiteral("ConsentStatusAgreeKey")));
    defaults.setBoolean(QStringLiteral("ConsentStatusAgreeKey"), true);
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_TRUE(Defaults(pathOf(file)).boolean(QStringLiteral("ConsentStatusAgreeKey")));
    EXPECT_NE(readFile(file).find(c.kept), std::string::npos);
    if (c.keptAside) {
      // The copy must match the original byte for byte, although the store has rewritten the main
      // file by now.
      EXPECT_EQ(readFile(folder / "Drawlume.ini.damaged"), c.content);
    } else {
      // Comparing the whole folder listing rules out a needless damaged copy and also leftover
      // temporary files.
      EXPECT_EQ(folder.entries(), std::vector<std::string>{"Drawlume.ini"});
    }
  }
}

TEST(Defaults, WellFormedEntriesBesideAWrongOneStay) {
  const testing::TemporaryFolder folder;
  const auto file = folder / "Drawlume.ini";
  writeFile(file, "[General]\nSessionCountKey=12\nConsentStatusAgreeKey=maybe\nOther=kept\n");
  Defaults defaults(pathOf(file));
  EXPECT_EQ(defaults.integer(QStringLiteral("SessionCountKey")), 12);
  EXPECT_FALSE(defaults.boolean(QStringLiteral("ConsentStatusAgreeKey")));
  defaults.setBoolean(QStringLiteral("ConsentStatusAgreeKey"), true);
  // The file is read straight after the setter, with no synchronize between, so the setter itself
  // must have written it. The value "maybe" is replaced while the entries around it survive.
  const std::string written = readFile(file);
  EXPECT_NE(written.find("SessionCountKey=12"), std::string::npos) << written;
  EXPECT_NE(written.find("Other=kept"), std::string::npos) << written;
  EXPECT_NE(written.find("ConsentStatusAgreeKey=true"), std::string::npos) << written;
}

TEST(Defaults, AnUnwritableFolderIsReportedBySynchronize) {
  const testing::TemporaryFolder folder;
  // A regular file stands where the folder should be, so creating the folder fails whatever
  // permissions the test runs with.
  writeFile(folder / "blocker", "a file where the folder should be");
  Defaults defaults(pathOf(folder / "blocker" / "Drawlume.ini"));
  defaults.setInteger(QStringLiteral("SessionCountKey"), 1);
  EXPECT_FALSE(defaults.synchronize());
  // A value that could not be written is not kept in memory either: the key reads as missing, not
  // as 1.
  EXPECT_EQ(defaults.integer(QStringLiteral("SessionCountKey")), 0);
  EXPECT_TRUE(defaults.synchronize()) << "the failure is reported once";
}

}  // namespace
}  // namespace drawlume::system
