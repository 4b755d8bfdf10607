/*
 * Works out the palette the application should have and sets it, at construction and again at each
 * settings change. The application's own look decides first, then the desktop's scheme, then the
 * platform palette saved at the start. That saved copy is what gets judged, not the palette in
 * force, because the latter may be one set here and would keep a dark look dark.
 */
#include "ui/app/ApplicationPalette.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <memory>

#include "platform/DesktopAppearance.h"

namespace vorlix::ui {
namespace {

// The colours carry no alpha; QColor ignores it when made from a QRgb, so they come out opaque.
struct RoleColor {
  QPalette::ColorRole role;
  QRgb active;
  QRgb disabled;
};

// Fusion's own roles, darkened; disabled text stays readable but dim.
constexpr RoleColor dark_roles[] = {
    {QPalette::Window, 0x2d2d2d, 0x2d2d2d},         {QPalette::WindowText, 0xe6e6e6, 0x7f7f7f},
    {QPalette::Base, 0x1e1e1e, 0x262626},           {QPalette::AlternateBase, 0x353535, 0x353535},
    {QPalette::ToolTipBase, 0x3a3a3a, 0x3a3a3a},    {QPalette::ToolTipText, 0xe6e6e6, 0x7f7f7f},
    {QPalette::PlaceholderText, 0x8c8c8c, 0x5f5f5f}, {QPalette::Text, 0xe6e6e6, 0x7f7f7f},
    {QPalette::Button, 0x3a3a3a, 0x323232},         {QPalette::ButtonText, 0xe6e6e6, 0x7f7f7f},
    {QPalette::BrightText, 0xff5555, 0xff5555},     {QPalette::Light, 0x505050, 0x505050},
    {QPalette::Midlight, 0x444444, 0x444444},       {QPalette::Mid, 0x2a2a2a, 0x2a2a2a},
    {QPalette::Dark, 0x202020, 0x202020},           {QPalette::Shadow, 0x101010, 0x101010},
    {QPalette::Highlight, 0x3d7ad6, 0x4a4a4a},      {QPalette::HighlightedText, 0xffffff, 0x9a9a9a},
    {QPalette::Link, 0x6fa8ff, 0x6f8fbf},           {QPalette::LinkVisited, 0xb18cff, 0x8f7fbf},
};

// The window background alone decides whether a palette counts as light or dark.
Appearance appearanceOf(const QPalette& palette) {
  const QColor window = palette.color(QPalette::Window);
  return appearanceOfWindowColor(Rgba{window.redF(), window.greenF(), window.blueF(), window.alphaF()});
}

// The desktop's stated look, else that of the palette the platform gave.
Appearance desktopLook(const DesktopAppearance& appearance, const QPalette& platform) {
  switch (appearance.colorScheme()) {
    case DesktopColorScheme::dark: return Appearance::dark;
    case DesktopColorScheme::light: return Appearance::light;
    case DesktopColorScheme::noPreference: break;
  }
  return appearanceOf(platform);
}

}  // namespace

// The platform's palette is copied in the initialiser, before apply() can replace it.
ApplicationPalette::ApplicationPalette(DesktopAppearance& appearance)
    : appearance_(appearance), platform_(QApplication::palette()) {
  settings_ = appearance_.settingsChanged.connect([this] { apply(); });
  apply();
}

ApplicationPalette::~ApplicationPalette() { QApplication::setPalette(platform_); }

QPalette ApplicationPalette::darkPalette() {
  QPalette palette;
  for (const RoleColor& role : dark_roles) {
    palette.setColor(QPalette::Active, role.role, QColor(role.active));
    // Inactive takes the active colours, so a window looks the same when it loses the focus.
    palette.setColor(QPalette::Inactive, role.role, QColor(role.active));
    palette.setColor(QPalette::Disabled, role.role, QColor(role.disabled));
  }
  return palette;
}

QPalette ApplicationPalette::lightPalette() {
  // The style is made just for its palette and belongs to the caller, so it is freed on return;
  // the palette is returned by value and the application's own style stays as it is.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

// A palette the application already has is not set again: setting one
// reports a change, which comes back here.
void ApplicationPalette::apply() {
  const QPalette palette = wantedPalette();
  if (QApplication::palette() != palette) QApplication::setPalette(palette);
}

QPalette ApplicationPalette::wantedPalette() const {
  // An explicit look gives the Fusion palette even when the platform's already matches it.
  if (const std::optional<Appearance> own = appearance_.applicationAppearance()) {
    return *own == Appearance::dark ? darkPalette() : lightPalette();
  }
  const Appearance wanted = desktopLook(appearance_, platform_);
  // A light platform under a dark desktop does not match and gets the dark palette. With no
  // preference the wanted look is the platform's own, so the two agree and its palette is used.
  if (appearanceOf(platform_) == wanted) return platform_;
  return wanted == Appearance::dark ? darkPalette() : lightPalette();
}

}  // namespace vorlix::ui
