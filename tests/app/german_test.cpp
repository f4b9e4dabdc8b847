// The screens in German: this program runs under LANGUAGE=de, as for a user whose desktop is in
// German, and installs the translations the way the program does at start.
#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/growing_button.h"
#include "app/main_options_view_controller.h"
#include "app/main_window.h"
#include "app/translations.h"
#include "editor/editor_view_controller.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_overlay.h"
#include "platform/ui/segmented_control.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/accessibility.h"
#include "tests/support/widget_helpers.h"

namespace drawlume::testing {
namespace {

// Counted from 0, as in the segment order Skizze, Farbe, Filter that the editor test checks.
constexpr int kFilters = 2;
// Tapping this entry has to lead to a preview named "Sepiaton"; the editor test relies on the
// pairing.
constexpr std::int64_t kSepia = 11;

// Keeps the order in which the box lists its buttons, so comparing the result with a list checks
// order and count as well as wording.
QStringList buttonTexts(const QMessageBox& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.buttons()) texts << button->text();
  return texts;
}

QStringList segmentTexts(const ui::SegmentedControl& control) {
  QStringList texts;
  for (const QWidget* segment : control.segmentWidgets()) {
    // The cast is unchecked: every segment widget has to be a QAbstractButton, or reading its text
    // is undefined.
    texts << static_cast<const QAbstractButton*>(segment)->text();
  }
  return texts;
}

class German : public EditorTest {
 protected:
  static void SetUpTestSuite() {
    // The static local runs its initialiser once per process, so repeating the suite does not
    // install the translations a second time.
    static const bool installed = [] {
      registerScreens();
      installTranslations();
      return true;
    }();
    (void)installed;
  }
};

// Checks the surroundings before the wording: if LANGUAGE=de did not reach the process, this case
// tells so, while the others would only show wrong texts.
TEST_F(German, TheLocaleAsksForIt) {
  // Has to stop the test here, since first() may not be called on an empty list.
  ASSERT_FALSE(QLocale().uiLanguages().isEmpty());
  // A prefix is enough, so both "de" and "de-DE" pass.
  EXPECT_TRUE(QLocale().uiLanguages().first().startsWith(QStringLiteral("de")))
      << QLocale().uiLanguages().join(QLatin1Char(' ')).toStdString();
}

TEST_F(German, TheHomeScreenAndItsAgreementQuestion) {
  AppDelegate delegate;
  delegate.willFinishLaunching();
  delegate.didFinishLaunching({});
  MainOptionsViewController& home = *delegate.window()->rootViewController();
  EXPECT_EQ(home.importButton->text(), QStringLiteral("Foto importieren"));
  EXPECT_EQ(home.settingsButton->text(), QStringLiteral("Einstellungen"));
  const auto* hint = home.findChild<QLabel*>(QStringLiteral("hintLabel"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), QStringLiteral("oder ein Foto auf dieses Fenster ziehen"));
  EXPECT_EQ(unnamedControls(home), QStringList());

  // The question comes some time after the screen is shown, so it is waited for by its translated
  // title; a title left in English ends in a null pointer here.
  QMessageBox* question = waitForMessageBox(QStringLiteral("Bitte einmal lesen"));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->informativeText(), QStringLiteral("Bitte lies unsere Datenschutzerklärung, "
                                                        "um den Bedingungen zuzustimmen."));
  EXPECT_EQ(buttonTexts(*question),
            (QStringList{QStringLiteral("Zustimmen"), QStringLiteral("Datenschutzerklärung")}));
  // The delegate is local to this test, so the windows are closed while it still exists.
  closeAllWindows();
}

TEST_F(German, TheEditorItsOverlayAndItsAlerts) {
  EditorViewController& editor = open(fixturePhoto());
  // Joining the texts checks wording, order and number of segments in one comparison.
  EXPECT_EQ(segmentTexts(*editor.segmentStyleOptions).join(u','),
            QStringLiteral("Skizze,Farbe,Filter"));
  EXPECT_EQ(segmentTexts(*editor.detailControl).join(u','), QStringLiteral("Standard,Hoch,Voll"));
  EXPECT_EQ(editor.saveButton->text(), QStringLiteral("Speichern"));
  EXPECT_EQ(accessibleName(editor.versionControl->segmentWidgets()[3]),
            QStringLiteral("Schwarz-Weiß 3"));

  // The effect is tapped only once the working copy is there.
  waitForWorkingCopy();
  tap(kFilters, kSepia);
  const auto* overlay = editor.findChild<ui::ProgressOverlay*>();
  ASSERT_NE(overlay, nullptr);
  // The line break and the space after it are part of the expected text; a translation that drops
  // either fails.
  EXPECT_EQ(overlay->statusText(),
            QStringLiteral("Effekt wird angewendet\n Das kann bis zu 2 Minuten dauern …"));
  EXPECT_EQ(accessibleName(editor.imagePreviewView), QStringLiteral("Vorschau: Sepiaton"));

  editor.savePhoto();
  QMessageBox* saved = waitForMessageBox(QStringLiteral("Hinweis"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->informativeText(), QStringLiteral("* Foto erfolgreich gespeichert *"));
  EXPECT_EQ(buttonTexts(*saved), QStringList{QStringLiteral("OK")});
  // Closed before the tips are asked for, so that two boxes are never open together.
  saved->close();

  editor.showInfo();
  QMessageBox* tips = waitForMessageBox(QStringLiteral("Tipps für die besten Skizzen"));
  ASSERT_NE(tips, nullptr);
  // One word that only the German text has is enough to tell that the long text was translated.
  EXPECT_TRUE(tips->informativeText().contains(QStringLiteral("Ganzkörperaufnahmen")))
      << tips->informativeText().toStdString();
  EXPECT_EQ(buttonTexts(*tips), QStringList{QStringLiteral("Verstanden")});
}

}  // namespace
}  // namespace drawlume::testing
