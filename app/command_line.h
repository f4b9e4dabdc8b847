#pragma once

#include <QString>
#include <QStringList>

namespace drawlume {

// What `drawlume [OPTION]... [PHOTO]...` asks for. --help and --version win wherever they stand
// before "--"; the toolkit's own options (-platform NAME, -style NAME, -reverse…) are left to it;
// any other word starting with "-" before "--" is refused; the rest are photos.
struct CommandLine {
  enum class Action { Open, Help, Version, Refuse };
  Action action = Action::Open;
  QStringList photos;
  // For Refuse: one line naming the option.
  QString error;
};

// `arguments` without the program's name.
CommandLine parseCommandLine(const QStringList& arguments);

// The texts --help and --version print, each ending in a newline.
QString usageText();
QString versionText();

}  // namespace drawlume
