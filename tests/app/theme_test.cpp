#include <cmath>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/theme_palette.h"
#include "platform/ui/colour_scheme.h"
#include "tests/support/widget_helpers.h"

namespace drawlume {
namespace {

// The settings portal as a desktop runs it, on a bus connection of its own: it answers Read with
// the preference it holds and announces changes with SettingChanged.
class StandInPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  // A connection with a name of its own keeps the portal apart from the default session
  // connection, so its messages really cross the bus. If the service name cannot be taken, the
  // object is not registered either and registered() stays false.
  explicit StandInPortal(uint scheme)
      : scheme_(scheme),
        bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                           QStringLiteral("stand-in portal"))) {
    registered_ = bus_.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                  bus_.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                      QDBusConnection::ExportAllSlots |
                                          QDBusConnection::ExportAllSignals);
  }
  // Undoes the registration in reverse order. Qt keeps named connections in a global list, so the
  // name is also disconnected, or a later connectToBus with it would get the old connection.
  ~StandInPortal() override {
    bus_.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    bus_.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("stand-in portal"));
  }

  bool registered() const { return registered_; }

  // The stored value changes before the signal goes out, so a listener that answers the signal by
  // calling Read gets the new preference.
  void change(uint scheme) {
    scheme_ = scheme;
    emit SettingChanged(QStringLiteral("org.freedesktop.appearance"),
                        QStringLiteral("color-scheme"), QDBusVariant(scheme));
  }

 public slots:
  QDBusVariant Read(const QString& group, const QString& key) {
    if (group != QLatin1String("org.freedesktop.appearance") ||
        key != QLatin1String("color-scheme")) {
      // An unknown setting is answered with an empty string, not with a D-Bus error.
      return QDBusVariant(QString());
    }
    // Read wraps the number in two variants, as the portal's Read method does, while
    // SettingChanged wraps it in one. The reader has to unwrap both forms.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
  }

 signals:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  uint scheme_;
  QDBusConnection bus_;
  bool registered_ = false;
};

// Relative luminance from 0 for black to 1 for white. The sRGB channels are made linear before
// weighting, since the weights apply to light and not to stored values.
double luminance(const QColor& colour) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours as the accessibility guidelines define it, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
  // The lighter colour goes on top whichever argument it is, so the order does not matter. Black
  // and white give (1 + 0.05) / (0 + 0.05) = 21.
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

TEST(ColourScheme, OnlyAPreferenceForDarkIsDark) {
  struct Case {
    QVariant value;
    ui::ColourScheme scheme;
  };
  // Only the number 1 means dark, bare or inside one or two variants. Other numbers, the word
  // "dark" and an invalid variant all fall back to light.
  const Case cases[] = {
      {QVariant(0u), ui::ColourScheme::Light},
      {QVariant(1u), ui::ColourScheme::Dark},
      {QVariant(2u), ui::ColourScheme::Light},
      {QVariant(7u), ui::ColourScheme::Light},
      {QVariant::fromValue(QDBusVariant(1u)), ui::ColourScheme::Dark},
      {QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u)))),
       ui::ColourScheme::Dark},
      {QVariant(QStringLiteral("dark")), ui::ColourScheme::Light},
      {QVariant(), ui::ColourScheme::Light},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::colourSchemeFromSetting(c.value), c.scheme) << c.value.typeName();
  }
}

// Both palettes are readable: body text at 7:1 or more, placeholders and disabled text at 3:1 or
// more against their ground, white on the theme colour at 3:1 or more.
TEST(ThemePalette, BothSchemesAreReadable) {
  const QColor theme(QStringLiteral("#8A63F2"));
  for (const ui::ColourScheme scheme : {ui::ColourScheme::Light, ui::ColourScheme::Dark}) {
    const QPalette p = themePalette(theme, scheme);
    SCOPED_TRACE(scheme == ui::ColourScheme::Dark ? "dark" : "light");
    EXPECT_EQ(isDark(p), scheme == ui::ColourScheme::Dark);
    EXPECT_GE(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 7.0);
    EXPECT_GE(contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 7.0);
    EXPECT_GE(contrast(p.color(QPalette::Text), p.color(QPalette::AlternateBase)), 7.0);
    EXPECT_GE(contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 7.0);
    EXPECT_GE(contrast(p.color(QPalette::PlaceholderText), p.color(QPalette::Base)), 3.0);
    EXPECT_GE(contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                       p.color(QPalette::Window)),
              3.0);
    EXPECT_GE(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 3.0);
    EXPECT_EQ(p.color(QPalette::Highlight), theme);
  }
}

// The window follows the desktop's preference from the start and whenever it changes.
TEST(ColourScheme, TheWindowFollowsTheDesktopLive) {
  registerScreens();
  // The portal starts with 1, dark, before the delegate exists, so the first check covers the
  // preference read at launch and not a change.
  StandInPortal portal(1);
  ASSERT_TRUE(portal.registered());
  {
    // The inner scope destroys the delegate while the portal is still on the bus.
    AppDelegate delegate;
    delegate.willFinishLaunching();
    delegate.didFinishLaunching({});
    // The preference arrives through the event loop, so the check is retried for a while instead
    // of made once.
    QTRY_VERIFY(isDark(QApplication::palette()));
    portal.change(2);
    QTRY_VERIFY(!isDark(QApplication::palette()));
    portal.change(1);
    QTRY_VERIFY(isDark(QApplication::palette()));
    // No preference, 0, must end in light. Coming from dark makes the switch visible.
    portal.change(0);
    QTRY_VERIFY(!isDark(QApplication::palette()));
    testing::closeAllWindows();
  }
}

}  // namespace
}  // namespace drawlume

#include "theme_test.moc"
