#include "cli/result_names.h"

#include <map>
#include <set>

namespace drawlume::cli {

std::vector<std::string> resultNames(const std::vector<std::filesystem::path>& inputs) {
  std::vector<std::string> stems;
  std::map<std::string, int> sharing;
  for (const auto& input : inputs) {
    stems.push_back(input.stem().string());
    ++sharing[stems.back()];
  }
  // A suffixed name never equals any input's stem, so it cannot be mistaken for that input's.
  std::set<std::string> taken(stems.begin(), stems.end());
  std::map<std::string, int> nextNumber;
  std::vector<std::string> names;
  for (const std::string& stem : stems) {
    if (sharing[stem] == 1) {
      names.push_back(stem);
      continue;
    }
    int& number = nextNumber.try_emplace(stem, 1).first->second;
    std::string name;
    do {
      name = stem + "-" + std::to_string(number++);
    } while (taken.contains(name));
    taken.insert(name);
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace drawlume::cli
