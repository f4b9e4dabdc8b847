/*
 * Tests the settings page: its rows, their look and accessibility, the action behind each tap, and
 * the texts for sharing and image credits. The fixture puts a recording browser and a recording
 * consent service in place, so a tapped row leaves its address or screen in a list instead of
 * opening something real. The consent status is set before a page is built, since it decides
 * whether the privacy settings row appears. The reminders test works on the process's current
 * notification centre and clears its pending requests at the end.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "engagement/image_credits.h"
#include "engagement/project_addresses.h"
#include "engagement/settings_vc.h"
#include "engagement/share_text.h"
#include "platform/system/notification_center.h"
#include "platform/ui/toggle_switch.h"
#include "tests/engagement/recording_consent_service.h"
#include "tests/support/accessibility.h"
#include "tests/support/recording_browser.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so windows close while the browser
  // and consent recorders still exist.
  ~SettingsTest() override { testing::closeAllWindows(); }

  // Reads the titles as displayed, from the label inside each row's widget. A row without a widget
  // or a label named "title" would be a null dereference here, not a failed check.
  static QStringList titles(const SettingsVC& settings) {
    QStringList shown;
    QListWidget* table = settings.tableView();
    for (int row = 0; row < table->count(); ++row) {
      shown << table->itemWidget(table->item(row))
                   ->findChild<QLabel*>(QStringLiteral("title"))
                   ->text();
    }
    return shown;
  }

  testing::RecordingBrowser browser;
  testing::RecordingConsentService consent;
};

TEST_F(SettingsTest, EveryRowIsNamedAndTabGoesFromCancelDownToTheList) {
  SettingsContainer container;
  container.resize(600, 700);
  container.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
  EXPECT_EQ(testing::unnamedControls(container), QStringList());
  // The names offered to assistive tools must match the visible titles, row by row.
  EXPECT_EQ(testing::entryNames(container.settings()->tableView()),
            titles(*container.settings()));
  auto* cancel = container.findChild<QPushButton*>(QStringLiteral("cancelButton"));
  ASSERT_NE(cancel, nullptr);
  // The list takes a single tab stop, after the cancel button; its rows are not stops of their
  // own.
  const QList<QWidget*> order = testing::tabOrder(container, &container);
  EXPECT_EQ(order, (QList<QWidget*>{cancel, container.settings()->tableView()}));
}

TEST_F(SettingsTest, RowsFollowThePrivacyOptionsRequirement) {
  struct Case {
    system::PrivacyOptionsRequirementStatus status;
    QStringList titles;
  };
  const QStringList six = {"Share App", "Privacy Policy", "Image Credits: Freely Licensed Photos",
                           "Rate Us Or Give Review", "Reminders", "drawlume-cli"};
  QStringList seven = six;
  // Index 5 puts the extra row between "Reminders" and "drawlume-cli".
  seven.insert(5, QStringLiteral("Privacy Settings"));
  const Case cases[] = {
      {system::PrivacyOptionsRequirementStatus::NotRequired, six},
      {system::PrivacyOptionsRequirementStatus::NotYetDetermined, six},
      {system::PrivacyOptionsRequirementStatus::Required, seven},
  };
  // A new page is built for each status. An undetermined requirement shows the same six rows as
  // one that is not needed.
  for (const Case& c : cases) {
    consent.status = c.status;
    const SettingsVC settings;
    EXPECT_EQ(titles(settings), c.titles);
    EXPECT_EQ(settings.sections().size(), static_cast<std::size_t>(c.titles.size()));
    EXPECT_EQ(settings.windowTitle(), QStringLiteral("Settings"));
  }
}

TEST_F(SettingsTest, RowsHaveTheirHeightFontAndChevron) {
  const SettingsVC settings;
  QListWidget* table = settings.tableView();
  for (int row = 0; row < table->count(); ++row) {
    const bool companion =
        settings.sections()[static_cast<std::size_t>(row)] == Sections::CompanionApp;
    EXPECT_EQ(table->item(row)->sizeHint().height(), companion ? 80 : 50) << row;
    QWidget* cell = table->itemWidget(table->item(row));
    const QFont font = cell->findChild<QLabel*>(QStringLiteral("title"))->font();
    EXPECT_EQ(font.pointSize(), 15) << "Noteworthy where installed, the default font otherwise";
    // The family can be checked only where Noteworthy is missing; the size of 15 holds either way.
    if (!QFontDatabase::hasFamily(QStringLiteral("Noteworthy"))) {
      EXPECT_EQ(font.family(), QApplication::font().family());
    }
    const QLabel* chevron = cell->findChild<QLabel*>(QStringLiteral("chevron"));
    if (settings.sections()[static_cast<std::size_t>(row)] == Sections::Reminders) {
      EXPECT_EQ(chevron, nullptr) << "a switch in its place";
      EXPECT_NE(cell->findChild<ui::ToggleSwitch*>(QStringLiteral("remindersSwitch")), nullptr);
      // This row has no chevron, so the pixel search below must be skipped.
      continue;
    }
    ASSERT_NE(chevron, nullptr);
    const QImage symbol = chevron->pixmap().toImage();
    const QColor theme(QStringLiteral("#8A63F2"));
    bool tinted = false;
    for (int y = 0; y < symbol.height() && !tinted; ++y) {
      for (int x = 0; x < symbol.width() && !tinted; ++x) {
        // Looks for one fully opaque pixel of the exact theme colour. Pixels at smoothed edges are
        // partly transparent and would be no reliable match; the search stops at the first hit.
        tinted =
            symbol.pixelColor(x, y).alpha() == 255 && symbol.pixelColor(x, y).rgb() == theme.rgb();
      }
    }
    EXPECT_TRUE(tinted) << "the chevron takes the theme colour";
  }
}

// Each row does its action and is deselected, also when the action opens nothing.
TEST_F(SettingsTest, RowsOpenTheirPagesAndTheCredits) {
  consent.status = system::PrivacyOptionsRequirementStatus::Required;
  SettingsVC settings;
  settings.show();
  // Selects the row first, so that there is a selection to clear, then calls the handler directly.
  // The row is looked up by section because its number depends on which rows are shown.
  const auto tap = [&](Sections section) {
    const auto at = std::find(settings.sections().begin(), settings.sections().end(), section);
    const int row = static_cast<int>(at - settings.sections().begin());
    settings.tableView()->setCurrentRow(row);
    settings.didSelectSection(row);
    EXPECT_TRUE(settings.tableView()->selectedItems().isEmpty());
  };
  tap(Sections::PrivacyPolicy);
  tap(Sections::RateUs);
  tap(Sections::CompanionApp);
  // Compares the whole list, so an extra, missing or misplaced page fails too.
  EXPECT_EQ(browser.opened, QStringList({kPrivacyPolicyAddress, kWriteReviewAddress,
                                         kCompanionDocumentationAddress}));

  tap(Sections::PrivacySettings);
  ASSERT_EQ(consent.privacyOptionsShown.size(), 1u);
  // The page passes itself as the screen on which the form is to appear.
  EXPECT_EQ(consent.privacyOptionsShown[0], &settings);

  tap(Sections::ImageCredits);
  // The alert is looked up by its title once the tap has returned.
  QMessageBox* alert = testing::waitForMessageBox(QStringLiteral("Alert"));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->informativeText(), imageCreditsText());
  ASSERT_EQ(alert->buttons().size(), 1);
  EXPECT_EQ(alert->buttons()[0]->text(), QStringLiteral("Ok"));
}

// The Reminders switch shows the answer and changes it: off removes the pending reminders and the
// autostart entry at once; on lets the next ones be kept.
TEST_F(SettingsTest, TheRemindersSwitchTurnsRemindersOffAndOn) {
  // This centre is shared by the process, unlike one owned by a fixture, so the permission is set
  // explicitly instead of relying on what an earlier test left.
  system::NotificationCenter& center = system::NotificationCenter::current();
  center.setAuthorized(true);
  // The trigger lies in 2100 so that the request cannot fall due while the test runs.
  const system::NotificationRequest request{.identifier = QStringLiteral("r"),
                                            .title = QString(),
                                            .body = QStringLiteral("r"),
                                            .trigger = {2100, 1, 1, 0},
                                            .repeats = false};
  center.add(request, {});
  ASSERT_EQ(center.pendingNotificationRequests().size(), 1u);
  const QString entry = center.setup().autostartFile;
  // An empty file is put where the autostart entry belongs, to show that switching off deletes it.
  // Its folder may not exist yet, and opening the file would then fail.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
  QFile written(entry);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.close();

  SettingsVC settings;
  settings.show();
  const auto at = std::find(settings.sections().begin(), settings.sections().end(),
                            Sections::Reminders);
  const int row = static_cast<int>(at - settings.sections().begin());
  auto* toggle = settings.findChild<ui::ToggleSwitch*>(QStringLiteral("remindersSwitch"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isChecked());

  // The click goes to the middle of the row, not to the switch itself, so this covers the path
  // from a mouse event through the list to the toggle. Switching on again below calls the handler
  // directly.
  QTest::mouseClick(settings.tableView()->viewport(), Qt::LeftButton, {},
                    settings.tableView()->visualItemRect(settings.tableView()->item(row)).center());
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(center.authorizationStatus(), system::AuthorizationStatus::Denied);
  EXPECT_TRUE(center.pendingNotificationRequests().empty());
  EXPECT_FALSE(QFile::exists(entry));
  center.add(request, {});
  EXPECT_TRUE(center.pendingNotificationRequests().empty()) << "nothing kept while off";

  settings.didSelectSection(row);
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_EQ(center.authorizationStatus(), system::AuthorizationStatus::Authorized);
  // The same request that was dropped while reminders were off is now kept.
  center.add(request, {});
  EXPECT_EQ(center.pendingNotificationRequests().size(), 1u);
  // Built after the change, so its switch can only get its state from the centre, not from the
  // first page.
  const SettingsVC again;
  EXPECT_TRUE(again.findChild<ui::ToggleSwitch*>(QStringLiteral("remindersSwitch"))->isChecked())
      << "a new page shows the kept answer";
  center.removeAllPendingNotificationRequests();
}

TEST_F(SettingsTest, CancelDismissesTheContainer) {
  SettingsContainer container;
  // Cancel only emits a request to be dismissed; the spy counts it, and the container need not be
  // shown for that.
  QSignalSpy dismissed(&container, &BaseViewController::dismissRequested);
  container.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
  EXPECT_EQ(dismissed.count(), 1);
  EXPECT_EQ(container.findChild<QLabel*>(QStringLiteral("largeTitle"))->text(),
            QStringLiteral("Settings"));
}

TEST(ShareText, NamesTheApplicationAndWhereToGetIt) {
  const QString text = shareText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("🎨 Unleash your inner artist with Drawlume! ")));
  EXPECT_TRUE(text.contains(QStringLiteral("#DigitalArt \n\n\nGet it now on the App Store at ")));
  // The three line breaks are the ones matched in the line before, so there are none elsewhere in
  // the text.
  EXPECT_EQ(text.count(u'\n'), 3);
  EXPECT_TRUE(text.endsWith(QLatin1String(kProjectPageAddress) + u'.'));
  // The count is case-sensitive, so a lower-case spelling, as in an address, would not be
  // included.
  EXPECT_EQ(text.count(QStringLiteral("Drawlume")), 3) << "twice by name, once as a hashtag";
}

// The credits list every picture of the licence table with its source and licence, in its order.
TEST(ImageCredits, ListEveryPictureOfTheLicenceTable) {
  QFile table(QStringLiteral(DRAWLUME_PICTURE_LICENCES));
  ASSERT_TRUE(table.open(QIODevice::ReadOnly));
  const QString markdown = QString::fromUtf8(table.readAll());
  // The table's picture rows: "| `file` | subject | source | licence |".
  std::vector<QStringList> rows;
  for (const QString& line : markdown.split(u'\n')) {
    if (!line.startsWith(QStringLiteral("| `"))) continue;
    // The bars at both ends give an empty first and last cell, so the file is cell 1, the subject
    // 2, the source 3 and the licence 4.
    QStringList cells = line.split(u'|');
    for (QString& cell : cells) cell = cell.remove(u'`').trimmed();
    rows.push_back(cells);
  }
  ASSERT_FALSE(rows.empty());

  const QString text = imageCreditsText();
  // Compares the credits built without arguments with those parsed from the file just read, so a
  // table changed without rebuilding is noticed.
  EXPECT_EQ(text, imageCreditsText(parseCreditTable(markdown)))
      << "the compiled-in table is the source file";
  // The third paragraph holds the credits, one line for each picture; the assertions on both sizes
  // keep the indexing below in range.
  const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
  ASSERT_EQ(paragraphs.size(), 3);
  const QStringList lines = paragraphs[2].split(u'\n');
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QString& line = lines[static_cast<qsizetype>(i)];
    EXPECT_TRUE(line.contains(rows[i][2])) << "subject: " << line.toStdString();
    EXPECT_TRUE(line.contains(rows[i][3])) << "source: " << line.toStdString();
    EXPECT_TRUE(line.contains(rows[i][4])) << "licence: " << line.toStdString();
    EXPECT_EQ(line.endsWith(u' '), i + 1 < rows.size()) << "a space before each line break";
  }
  EXPECT_FALSE(text.contains(QStringLiteral("Unsplash"), Qt::CaseInsensitive));
}

// The heading, the column titles, the separator, the row with three cells and the closing text are
// skipped, which leaves two credits. An empty subject is not malformed: that row is kept, and its
// credit names the file instead, as in "c.jpg: Elsewhere (GPL-2+)".
TEST(ImageCredits, TableParsingSkipsMalformedRows) {
  const auto credits = parseCreditTable(
      QStringLiteral("# Pictures\n\n| File | Subject | Source | Licence |\n|---|:--|---|---|\n"
                     "| `a.png` | a cat | Someone | CC0 |\n| `b.png` | no licence | Someone |\n"
                     "| `c.jpg` |  | Elsewhere | GPL-2+ |\n\nText after | with a bar\n"));
  ASSERT_EQ(credits.size(), 2u);
  EXPECT_EQ(credits[0].file, QStringLiteral("a.png"));
  EXPECT_EQ(credits[0].licence, QStringLiteral("CC0"));
  EXPECT_EQ(credits[1].source, QStringLiteral("Elsewhere"));
  EXPECT_EQ(imageCreditsText(credits).split(QStringLiteral("\n\n"))[2],
            QStringLiteral("a cat: Someone (CC0) \nc.jpg: Elsewhere (GPL-2+)"));
}

}  // namespace
}  // namespace drawlume
