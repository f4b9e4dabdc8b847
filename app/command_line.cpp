/*
 * Sorts the words of a command line in one pass into photos, an action and at most one refused
 * option, without needing an application object. parseCommandLine carries two flags from word to
 * word: one says that options have ended, the other that the next word is a toolkit option's
 * value. A refusal is held back until the pass is over, so a --help after an unknown option still
 * wins.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/imaging/printable_name.h"

namespace drawlume {

namespace {

// The options the toolkit takes for itself (with one dash or two), so that they are known before
// it starts and needs a display: those followed by a value, and those that stand alone.
constexpr std::array<std::u16string_view, 14> kToolkitOptionsWithValue{
    u"platform", u"platformpluginpath", u"platformtheme", u"plugin", u"qwindowgeometry",
    u"qwindowicon", u"qwindowtitle", u"session", u"display", u"geometry", u"style", u"stylesheet",
    u"name", u"title"};
constexpr std::array<std::u16string_view, 6> kToolkitFlags{u"reverse", u"widgetcount", u"nograb",
                                                           u"dograb", u"sync", u"testability"};

enum class ToolkitOption { None, Alone, WithValue };

ToolkitOption toolkitOption(const QString& argument) {
  QStringView name(argument);
  // "--style=fusion" and "-style" both come down to "style". The first has its value attached and
  // counts as Alone, so the next word is not swallowed; the second gives WithValue.
  name = name.mid(name.startsWith(u"--") ? 2 : 1);
  const qsizetype equals = name.indexOf(u'=');
  const bool valueAttached = equals >= 0;
  if (valueAttached) name = name.left(equals);
  const auto is = [&](std::u16string_view known) { return name == QStringView(known); };
  if (std::ranges::any_of(kToolkitOptionsWithValue, is) || is(u"qmljsdebugger")) {
    return valueAttached ? ToolkitOption::Alone : ToolkitOption::WithValue;
  }
  // A flag takes no value: "-reverse" is accepted, while "-reverse=1" yields None and is refused
  // by the caller.
  if (!valueAttached && std::ranges::any_of(kToolkitFlags, is)) return ToolkitOption::Alone;
  return ToolkitOption::None;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  QString refused;
  bool optionsEnd = false;
  bool valueFollows = false;
  for (const QString& argument : arguments) {
    // Skips the value and resets the flag in one step. The value may itself start with a dash, and
    // an option left without one at the end of the line is passed over silently.
    if (std::exchange(valueFollows, false)) continue;
    // A lone "-" counts as a photo, as does every word once "--" has been seen.
    if (optionsEnd || argument == QStringLiteral("-") || !argument.startsWith(u'-')) {
      line.photos << argument;
    } else if (argument == QStringLiteral("--")) {
      optionsEnd = true;
    } else if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
      line.action = CommandLine::Action::Help;
    } else if (argument == QStringLiteral("--version")) {
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else if (const ToolkitOption toolkit = toolkitOption(argument); toolkit != ToolkitOption::None) {
      valueFollows = toolkit == ToolkitOption::WithValue;
    } else if (refused.isEmpty()) {
      // Later unknown options are dropped, so the error names the first.
      refused = argument;
    }
  }
  if (line.action == CommandLine::Action::Open && !refused.isEmpty()) {
    line.action = CommandLine::Action::Refuse;
    const QString shown = QString::fromStdString(printableName(refused.toStdString()));
    line.error = QStringLiteral("drawlume: unknown option \"%1\" (see drawlume --help)").arg(shown);
  }
  return line;
}

QString usageText() {
  return QStringLiteral(
      "Usage: drawlume [OPTION]... [PHOTO]...\n"
      "Turns photos into art. The first PHOTO opens in the editor; Page Down and Page Up go\n"
      "through the others. A photo given while Drawlume runs opens in its window.\n"
      "\n"
      "Options:\n"
      "  -h, --help     show this help and exit\n"
      "      --version  show the version and exit\n"
      "  --             every word after it is a photo\n");
}

QString versionText() { return QStringLiteral("drawlume " DRAWLUME_VERSION "\n"); }

}  // namespace drawlume
