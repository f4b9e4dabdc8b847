/*
 * Derives the application's look from a theme colour and a light or dark scheme. A fixed set of
 * neutral colours is chosen for the scheme and spread over the palette roles, while the theme
 * colour marks selections, links and flat buttons. Applying it sets the style, the palette and the
 * style sheet for the whole application.
 */
#include "app/theme_palette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace drawlume {

namespace {

// The neutral colours of one scheme. The designated initialisers below must follow the order of
// these fields.
struct Colours {
  QColor window;
  QColor raised;
  QColor base;
  QColor text;
  QColor button;
  QColor placeholder;
  QColor disabled;
  QColor shadow;
};

// Everything other than Dark gets the light set.
Colours coloursOf(ui::ColourScheme scheme) {
  if (scheme == ui::ColourScheme::Dark) {
    return {.window = QColor(30, 30, 34),
            .raised = QColor(44, 44, 50),
            .base = QColor(22, 22, 26),
            .text = QColor(236, 236, 240),
            .button = QColor(44, 44, 50),
            .placeholder = QColor(150, 150, 158),
            .disabled = QColor(120, 120, 128),
            .shadow = QColor(0, 0, 0)};
  }
  return {.window = QColor(242, 242, 245),
          .raised = QColor(255, 255, 255),
          .base = QColor(255, 255, 255),
          .text = QColor(28, 28, 32),
          .button = QColor(228, 228, 233),
          .placeholder = QColor(112, 112, 120),
          .disabled = QColor(128, 128, 136),
          .shadow = QColor(160, 160, 168)};
}

}  // namespace

QPalette themePalette(const QColor& theme, ui::ColourScheme scheme) {
  const Colours c = coloursOf(scheme);
  QPalette palette;
  palette.setColor(QPalette::Window, c.window);
  palette.setColor(QPalette::WindowText, c.text);
  palette.setColor(QPalette::Base, c.base);
  palette.setColor(QPalette::AlternateBase, c.raised);
  palette.setColor(QPalette::Text, c.text);
  palette.setColor(QPalette::Button, c.button);
  palette.setColor(QPalette::ButtonText, c.text);
  palette.setColor(QPalette::ToolTipBase, c.raised);
  palette.setColor(QPalette::ToolTipText, c.text);
  palette.setColor(QPalette::PlaceholderText, c.placeholder);
  palette.setColor(QPalette::Shadow, c.shadow);
  // Setting a role without a group covers all groups, so the disabled colours have to come after
  // the general ones or they would be overwritten.
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, c.disabled);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, c.disabled);
  palette.setColor(QPalette::Disabled, QPalette::Text, c.disabled);
  palette.setColor(QPalette::Highlight, theme);
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, theme);
  return palette;
}

void applyThemePalette(const QColor& theme, ui::ColourScheme scheme) {
  // Replaces the style only when it is not Fusion already.
  if (QApplication::style()->name() != QLatin1String("fusion")) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  }
  QApplication::setPalette(themePalette(theme, scheme));
  // Setting the sheet replaces the application's previous one, so a new theme leaves no old rule
  // behind. The name has the form #rrggbb: pure red gives "#ff0000".
  qApp->setStyleSheet(QStringLiteral("QPushButton:flat { color: %1; }").arg(theme.name()));
}

}  // namespace drawlume
