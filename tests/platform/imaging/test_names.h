#pragma once

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace drawlume::test {

// A table row's name as a test name, which may hold only letters, digits and underscores.
inline std::string testName(std::string name) {
  std::ranges::replace_if(
      name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// Names parameterised tests after the `name` field of their table row.
inline constexpr auto byName = [](const auto& tested) { return testName(tested.param.name); };

// Shows a table row by its name in failure messages rather than as raw bytes; a test file brings it
// in with `using test::PrintTo;` next to its rows.
template <typename Row>
requires requires(const Row& row) { std::string_view(row.name); }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace drawlume::test
