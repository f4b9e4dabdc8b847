#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "engine/user_look.h"

namespace drawlume {

// Changes to the looks of a styles folder. Each is written beside its target and renamed into
// place, so the folder never holds half a look, and a failure leaves it as it was.

// Copies `look` (described from a file anywhere) into `folder` as a bundle `<Name>.mlmodelc`: its
// network and a metadata.json of its settings. A name already taken in the folder gets "_2",
// "_3"… The installed look, or the reason it could not be written.
std::expected<UserLook, std::string> installUserLook(const UserLook& look,
                                                     const std::filesystem::path& folder);

// A network brought from `source` (a bundle folder or a bare file anywhere) made a look of `folder`
// with the title and kind given: described, loaded and run once on a small picture, then
// installed as above. The installed look, or the reason it is refused.
std::expected<UserLook, std::string> addUserLook(const std::filesystem::path& source,
                                                 const std::string& title, UserLookKind kind,
                                                 const std::filesystem::path& folder);

// The look with a new title in its metadata.json; a bare network file becomes a bundle of its name.
std::expected<UserLook, std::string> retitleUserLook(const UserLook& look, const std::string& title);

// Removes the look's bundle or file.
std::expected<void, std::string> removeUserLook(const UserLook& look);

// Where thumbnails of the user's looks are kept: `$XDG_CACHE_HOME/drawlume/looks`, by default
// `~/.cache/drawlume/looks`; empty when neither variable is set.
std::filesystem::path userLookCacheFolder();

// The cached thumbnail of `look` in `cacheFolder`, named after the look and the sizes and times of
// its files, so that a changed bundle is given a new one.
std::filesystem::path userLookThumbnailFile(const UserLook& look,
                                            const std::filesystem::path& cacheFolder);

}  // namespace drawlume
