#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <QString>

class QWidget;

namespace drawlume {

// Whether a dropped `path` is meant as a look of the user's own: a `.onnx` file or a `.mlmodelc`
// bundle folder.
bool isOwnLookSource(const QString& path);

// Makes the network at `source` a look of `folder`: asks for its title and kind over `parent`,
// then checks it off the main thread (described, loaded and run once on a small picture) and
// copies it in. `added` gets the installed look's name on the main thread; an alert over `parent`
// gives the reason when the network is refused, and nothing changes. Cancelling changes nothing.
void importOwnLook(QWidget* parent, const std::filesystem::path& source,
                   const std::filesystem::path& folder,
                   std::function<void(const std::string& name)> added);

}  // namespace drawlume
