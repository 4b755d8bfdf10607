/*
 * Registers two read-outs as callbacks, so their values are read when a callback runs and not when
 * it is registered.
 */
#include "ui/app/CheatsheetReadout.h"

#include "shell/prefs/AccessibilityTheme.h"
#include "shell/prefs/ChatTypography.h"
#include "shell/prefs/DensityPreference.h"
#include "shell/prefs/MotionPreferences.h"
#include "ui/app/KeybindingsOverlayWindowController.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addCheatsheetReadout(const KeybindingsOverlayWindowController& overlay) {
  // Holds the overlay by reference, so the overlay must live for as long as this provider can be
  // called.
  TestControl::addStateProvider("shortcutCheatsheet", [&overlay] {
    const QWidget* const panel = overlay.panel();
    // Without a panel the null QRect gives a geometry of 0, 0, 0, 0, and "visible" is false.
    const QRect frame = panel != nullptr ? panel->frameGeometry() : QRect();
    return Json{{"visible", panel != nullptr && panel->isVisible()},
                {"geometry", {frame.x(), frame.y(), frame.width(), frame.height()}}};
  });
  TestControl::addStateProvider("preferences", [] {
    return Json{{"chatFontScale", ChatTypography::shared().scale()},
                {"highContrast", AccessibilityTheme::shared().highContrast()},
                {"density", DensityPreference::rawValue(DensityPreference::shared().density())},
                {"reduceMotion", MotionPreferences::shared().shouldReduceMotion()}};
  });
}

}  // namespace vorlix::ui
