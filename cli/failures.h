#pragma once

#include <expected>
#include <string>
#include <type_traits>

namespace drawlume::cli {

// Inside a catch block: what the caught exception means to the user, as one line. Running out of
// memory, whether the standard library or OpenCV noticed it, reads "out of memory".
std::string describeCurrentException();

template <class T>
struct AsExpected {
  using type = std::expected<T, std::string>;
};
template <class T>
struct AsExpected<std::expected<T, std::string>> {
  using type = std::expected<T, std::string>;
};

// Runs one operation of a command and turns an exception that escapes it (out of memory on a huge
// picture, above all) into an error value, so the command can name the file and stop cleanly.
template <class Operation>
auto withoutExceptions(Operation&& operation) ->
    typename AsExpected<std::invoke_result_t<Operation>>::type {
  try {
    return std::forward<Operation>(operation)();
  } catch (...) {
    return std::unexpected(describeCurrentException());
  }
}

}  // namespace drawlume::cli
