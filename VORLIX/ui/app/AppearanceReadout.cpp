/*
 * Registers two readouts that are worked out when asked, not kept: the look with the palette
 * really in force, and the configuration errors. Reading the palette beside the stated look lets a
 * test see whether one followed the other.
 */
#include "ui/app/AppearanceReadout.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include "platform/DesktopAppearance.h"
#include "shell/AppDelegate.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {
namespace {

std::string_view appearanceName(Appearance appearance) { return appearance == Appearance::dark ? "dark" : "light"; }

// With no desktop appearance installed, both looks are null and the lightness is still given.
// "application" is also null when the application has no look of its own, while "effective" then
// still names one.
Json appearanceReadout() {
  const DesktopAppearance* const appearance = DesktopAppearance::installed();
  Json application = nullptr;
  if (const std::optional<Appearance> own = appearance ? appearance->applicationAppearance() : std::nullopt) {
    application = appearanceName(*own);
  }
  return Json{{"application", std::move(application)},
              {"effective", appearance ? Json(appearanceName(appearance->effectiveAppearance().get())) : Json()},
              {"paletteWindowLightness", QGuiApplication::palette().color(QPalette::Window).lightnessF()}};
}

}  // namespace

void addAppearanceReadout(const AppDelegate& delegate) {
  TestControl::addStateProvider("appearance", appearanceReadout);
  // The delegate is held by reference and its presenter fetched on each call.
  TestControl::addStateProvider("configErrors", [&delegate] {
    const ConfigurationErrorsPresenter& errors = delegate.configurationErrors();
    return Json{{"errors", errors.errors()}, {"visible", errors.visible()}};
  });
}

}  // namespace vorlix::ui
