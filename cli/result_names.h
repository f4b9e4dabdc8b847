#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace drawlume::cli {

// The name each input's results begin with in one `apply --all` run, in the order of `inputs`.
// An input whose stem no other input of the run shares keeps its stem. Inputs that share a stem
// get the stem plus "-N", with N counting up from 1 in the order of the inputs and skipping every
// number that would give the stem of any input of the run or a name an earlier input was given,
// so no two inputs' results ever share a file name. Names are bytes, exactly as the file names.
std::vector<std::string> resultNames(const std::vector<std::filesystem::path>& inputs);

}  // namespace drawlume::cli
