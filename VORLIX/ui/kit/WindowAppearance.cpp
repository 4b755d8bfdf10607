#include "ui/kit/WindowAppearance.h"

#include <array>

#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

namespace {

struct RoleColours {
  QPalette::ColorRole role;
  QRgb light;
  QRgb dark;
};

constexpr std::array activeColours = {
    RoleColours{QPalette::Window, 0xefefef, 0x353535},
    RoleColours{QPalette::WindowText, 0x000000, 0xffffff},
    RoleColours{QPalette::Base, 0xffffff, 0x2a2a2a},
    RoleColours{QPalette::AlternateBase, 0xf7f7f7, 0x424242},
    RoleColours{QPalette::ToolTipBase, 0xffffdc, 0x2a2a2a},
    RoleColours{QPalette::ToolTipText, 0x000000, 0xffffff},
    RoleColours{QPalette::PlaceholderText, 0x7f7f7f, 0x8c8c8c},
    RoleColours{QPalette::Text, 0x000000, 0xffffff},
    RoleColours{QPalette::Button, 0xefefef, 0x353535},
    RoleColours{QPalette::ButtonText, 0x000000, 0xffffff},
    RoleColours{QPalette::BrightText, 0xffffff, 0xff5555},
    RoleColours{QPalette::Light, 0xffffff, 0x4a4a4a},
    RoleColours{QPalette::Midlight, 0xcacaca, 0x404040},
    RoleColours{QPalette::Mid, 0xb8b8b8, 0x2c2c2c},
    RoleColours{QPalette::Dark, 0x9f9f9f, 0x232323},
    RoleColours{QPalette::Shadow, 0x767676, 0x141414},
    RoleColours{QPalette::Highlight, 0x308cc6, 0x2a82da},
    RoleColours{QPalette::HighlightedText, 0xffffff, 0xffffff},
    RoleColours{QPalette::Link, 0x0000ff, 0x5fa8f0},
    RoleColours{QPalette::LinkVisited, 0xff00ff, 0xb48ce6},
};

// Greyed text of disabled widgets.
constexpr std::array disabledColours = {
    RoleColours{QPalette::WindowText, 0xbebebe, 0x7f7f7f},
    RoleColours{QPalette::Text, 0xbebebe, 0x7f7f7f},
    RoleColours{QPalette::ButtonText, 0xbebebe, 0x7f7f7f},
    RoleColours{QPalette::HighlightedText, 0xbebebe, 0x7f7f7f},
    RoleColours{QPalette::Highlight, 0x919191, 0x505050},
};

}  // namespace

QPalette appearancePalette(Appearance appearance) {
  const auto colour = [appearance](const RoleColours& entry) {
    return QColor(appearance == Appearance::dark ? entry.dark : entry.light);
  };
  QPalette palette;
  for (const RoleColours& entry : activeColours) palette.setColor(QPalette::All, entry.role, colour(entry));
  for (const RoleColours& entry : disabledColours) palette.setColor(QPalette::Disabled, entry.role, colour(entry));
  return palette;
}

void applyAppearance(QWidget* topLevel, Appearance appearance) { topLevel->setPalette(appearancePalette(appearance)); }

}  // namespace vorlix::ui
