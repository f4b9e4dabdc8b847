/*
 * Adds, retitles and removes looks kept as bundles in a folder, and names the cache files of their
 * thumbnails. Adding describes the source, runs its network once and then installs it. Installing
 * picks a free name and builds the bundle in a dot-named staging folder, which is renamed to its
 * final name as the last step. Retitling stages in the same way: one metadata file for a bundle, a
 * whole new bundle for a bare network. Nothing is remembered between calls, so callers must go on
 * with the look that is returned, whose paths may differ from those passed in.
 */
#include "engine/user_look_store.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <system_error>

#include <unistd.h>

#include "engine/user_look_drawing.h"

namespace drawlume {

namespace {

using Stored = std::expected<UserLook, std::string>;

std::string failure(const std::string& what, const std::error_code& error) {
  return what + ": " + error.message();
}

// A name beside `target` that nothing else uses, for writing before the rename.
std::filesystem::path stagingPath(const std::filesystem::path& target) {
  // The process id keeps two running programs apart and the clock count separates calls within
  // one. For a target "Ink.mlmodelc" the name is like ".Ink.mlmodelc.4120.98765".
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::string name(".");
  name.append(target.filename().string());
  name.append(".").append(std::to_string(::getpid()));
  name.append(".").append(std::to_string(stamp));
  // Staying in the target's own folder keeps both names on one file system, which a rename cannot
  // cross.
  return target.parent_path() / name;
}

std::expected<void, std::string> writeText(const std::filesystem::path& file,
                                           const std::string& text) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << text;
  // The stream buffers its output, so a full disk may show only once the text is flushed; the
  // check has to come after this.
  stream.flush();
  if (!stream) return std::unexpected(file.string() + " cannot be written");
  return {};
}

// A bundle of `look` written as `target`, which must not exist yet.
std::expected<void, std::string> writeBundleAs(const UserLook& look,
                                               const std::filesystem::path& target) {
  const auto staging = stagingPath(target);
  std::error_code error;
  // The clean-up has an error code of its own, so that the reason in `error` survives for the
  // message built after it.
  const auto cleanUp = [&staging] {
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
  };
  if (!std::filesystem::create_directories(staging, error)) {
    return std::unexpected(failure(staging.parent_path().string() + " cannot be written", error));
  }
  // The network gets this fixed name whatever it was called before; installUserLook and
  // retitleUserLook rely on it when they set the returned look's network path.
  if (!std::filesystem::copy_file(look.network, staging / "model.onnx", error)) {
    cleanUp();
    return std::unexpected(failure(look.network.string() + " cannot be copied", error));
  }
  if (auto written = writeText(staging / "metadata.json", userLookMetadataJson(look)); !written) {
    cleanUp();
    return written;
  }
  // Both files are complete by now, so the bundle appears under its final name in one step.
  std::filesystem::rename(staging, target, error);
  if (error) {
    cleanUp();
    return std::unexpected(failure(target.string() + " cannot be written", error));
  }
  return {};
}

// The ending is appended rather than put in place of an extension, so a name with a dot stays
// whole: "Ink 1.5" gives "Ink 1.5.mlmodelc".
std::filesystem::path bundleIn(const std::filesystem::path& folder, const std::string& name) {
  return folder / (name + ".mlmodelc");
}

// A bare network holds its name too, because retitleUserLook later turns it into a bundle of that
// same name.
bool taken(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(bundleIn(folder, name), error) ||
         std::filesystem::exists(folder / (name + ".onnx"), error);
}

// A variable that is set but empty counts as unset. With HOME=/home/user and no XDG_CACHE_HOME,
// the fallback ".cache" gives /home/user/.cache.
std::string environmentFolder(const char* variable, const char* fallbackUnderHome) {
  if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return (std::filesystem::path(home) / fallbackUnderHome).string();
  }
  return {};
}

// Size and modification time of a file, or zeros for one that is not there.
std::string fileStamp(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return "0.0";
  const auto time = std::filesystem::last_write_time(file, error);
  return std::to_string(size) + "." +
         std::to_string(error ? 0 : time.time_since_epoch().count());
}

}  // namespace

std::expected<UserLook, std::string> installUserLook(const UserLook& look,
                                                     const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(failure(folder.string() + " cannot be made", error));
  std::string name = look.name;
  // Each round starts again from the look's own name, so suffixes do not pile up: with "Ink" and
  // "Ink_2" taken, the next try is "Ink_3".
  for (int number = 2; taken(folder, name); ++number) name = look.name + "_" + std::to_string(number);
  const auto target = bundleIn(folder, name);
  if (auto written = writeBundleAs(look, target); !written) return std::unexpected(written.error());
  // The returned copy points into the folder, so a later retitling or removal acts on the
  // installed bundle and not on the file it came from.
  UserLook installed = look;
  installed.name = name;
  installed.source = target;
  installed.network = target / "model.onnx";
  return installed;
}

std::expected<UserLook, std::string> addUserLook(const std::filesystem::path& source,
                                                 const std::string& title, UserLookKind kind,
                                                 const std::filesystem::path& folder) {
  auto look = describeUserLook(source);
  if (!look) return look;
  // An empty title keeps the one that describeUserLook found.
  if (!title.empty()) look->title = title;
  look->kind = kind;
  // The trial run comes before anything is written, so a refused network leaves no trace in the
  // folder.
  if (auto tried = tryUserLook(*look); !tried) return std::unexpected(tried.error());
  return installUserLook(*look, folder);
}

std::expected<UserLook, std::string> retitleUserLook(const UserLook& look,
                                                     const std::string& title) {
  UserLook retitled = look;
  retitled.title = title;
  if (look.source.extension() == ".mlmodelc") {
    const auto metadata = look.source / "metadata.json";
    // The staging file lies inside the bundle, next to the metadata it replaces; the network file
    // is not touched.
    const auto staging = stagingPath(metadata);
    if (auto written = writeText(staging, userLookMetadataJson(retitled)); !written) {
      std::error_code ignored;
      std::filesystem::remove(staging, ignored);
      return std::unexpected(written.error());
    }
    std::error_code error;
    std::filesystem::rename(staging, metadata, error);
    if (error) return std::unexpected(failure(metadata.string() + " cannot be written", error));
    return retitled;
  }
  const auto folder = look.source.parent_path();
  const auto target = bundleIn(folder, look.name);
  // The new bundle is finished before the bare file is removed, so a failure here still leaves the
  // look in its old form.
  if (auto written = writeBundleAs(retitled, target); !written) {
    return std::unexpected(written.error());
  }
  std::error_code error;
  std::filesystem::remove(look.source, error);
  retitled.source = target;
  retitled.network = target / "model.onnx";
  return retitled;
}

std::expected<void, std::string> removeUserLook(const UserLook& look) {
  std::error_code error;
  // This takes a bundle folder with its contents as well as a single file, and a path that is
  // already gone is no error.
  std::filesystem::remove_all(look.source, error);
  if (error) return std::unexpected(failure(look.source.string() + " cannot be removed", error));
  return {};
}

std::filesystem::path userLookCacheFolder() {
  const std::string cache = environmentFolder("XDG_CACHE_HOME", ".cache");
  // Without this check the result would be the relative path "drawlume/looks", somewhere under the
  // working directory.
  if (cache.empty()) return {};
  return std::filesystem::path(cache) / "drawlume" / "looks";
}

std::filesystem::path userLookThumbnailFile(const UserLook& look,
                                            const std::filesystem::path& cacheFolder) {
  // For a bare network there is no metadata.json under the source, so the second stamp is "0.0"
  // and the network's own stamp alone tells changes apart.
  const std::string stamp = fileStamp(look.network) + "-" +
                            fileStamp(look.source / "metadata.json");
  // The source path is hashed as well, so looks of the same name in two folders get different
  // thumbnails.
  const auto hash = std::hash<std::string>{}(look.source.string() + "|" + stamp);
  return cacheFolder / (look.name + "-" + std::to_string(hash) + ".png");
}

}  // namespace drawlume
