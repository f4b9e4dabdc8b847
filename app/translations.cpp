#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace drawlume {

namespace {

bool installFrom(const QLocale& locale, const QString& name, const QString& folder) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(locale, name, QStringLiteral("_"), folder)) {
    QCoreApplication::installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace

void installTranslations(const QLocale& locale) {
  // The user's languages in their order of preference: the first that Drawlume speaks wins, and
  // English, the language its texts are written in, needs no translation.
  for (const QString& language : locale.uiLanguages()) {
    const QLocale preferred(language);
    if (preferred.language() == QLocale::English) return;
    if (installFrom(preferred, QStringLiteral("drawlume"), QStringLiteral(":/i18n"))) {
      installFrom(preferred, QStringLiteral("qtbase"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
      return;
    }
  }
}

}  // namespace drawlume
