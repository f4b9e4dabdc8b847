#include "app/command_line.h"

namespace drawlume {

namespace {

// Control characters would break the one-line message.
QString printable(QString text) {
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control) c = u'?';
  }
  return text;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  QString refused;
  bool optionsEnd = false;
  for (const QString& argument : arguments) {
    if (optionsEnd || argument == QStringLiteral("-") || !argument.startsWith(u'-')) {
      line.photos << argument;
    } else if (argument == QStringLiteral("--")) {
      optionsEnd = true;
    } else if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
      line.action = CommandLine::Action::Help;
    } else if (argument == QStringLiteral("--version")) {
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else if (refused.isEmpty()) {
      refused = argument;
    }
  }
  if (line.action == CommandLine::Action::Open && !refused.isEmpty()) {
    line.action = CommandLine::Action::Refuse;
    line.error = QStringLiteral("drawlume: unknown option \"%1\" (see drawlume --help)").arg(printable(refused));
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
