/*
 * Runs resultNames over a table of input lists and compares the returned names, position by
 * position, with the expected ones. The rows cover an empty list, distinct stems, stems shared
 * across folders and extensions, stems that already look numbered, a byte that is not valid UTF-8,
 * and names with several dots.
 */
#include "cli/result_names.h"

#include <set>

#include <gtest/gtest.h>

namespace drawlume::cli {
namespace {

struct NamingCase {
  std::vector<std::filesystem::path> inputs;
  std::vector<std::string> names;
};

TEST(ResultNames, StemsShareNoNameWithinARun) {
  const std::vector<NamingCase> cases = {
      {{}, {}},
      {{"a/photo.jpg", "b/portrait.png"}, {"photo", "portrait"}},
      {{"a/photo.jpg", "b/photo.png"}, {"photo-1", "photo-2"}},
      {{"photo.png", "photo.png"}, {"photo-1", "photo-2"}},
      // An input whose own stem looks like a numbered one keeps it; the shared stems go round it.
      {{"a/photo.jpg", "b/photo.png", "c/photo-1.jpg"}, {"photo-2", "photo-3", "photo-1"}},
      {{"a/photo.jpg", "c/photo-2.jpg", "b/photo.png", "d/photo-2.webp"},
       {"photo-1", "photo-2-1", "photo-3", "photo-2-2"}},
      {{"x/a.png", "y/a.png", "z/a-1-1.png", "w/a-1.png", "v/a-1.png"},
       {"a-2", "a-3", "a-1-1", "a-1-2", "a-1-3"}},
      {{"a/ph\xffoto.jpg", "b/ph\xffoto.png", "ph\xffoto-1.png"},
       {"ph\xffoto-2", "ph\xffoto-3", "ph\xffoto-1"}},
      {{"a/photo.tar.gz", "b/photo.tar.xz", "c/.photo"}, {"photo.tar-1", "photo.tar-2", ".photo"}},
  };
  for (const auto& [inputs, names] : cases) {
    SCOPED_TRACE(::testing::PrintToString(inputs));
    const auto given = resultNames(inputs);
    EXPECT_EQ(given, names);
    // A set drops duplicates, so equal sizes mean that no two names clash; this also catches a row
    // whose expected names repeat.
    EXPECT_EQ(std::set(given.begin(), given.end()).size(), given.size());
  }
}

}  // namespace
}  // namespace drawlume::cli
