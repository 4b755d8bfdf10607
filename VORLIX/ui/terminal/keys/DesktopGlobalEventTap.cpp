/*
 * Wires the X11 key grabber and the core app's keys into one GlobalEventTap; both must stay
 * declared before `tap_`, which is built with pointers to them and destroyed first.
 */
#include "ui/terminal/keys/DesktopGlobalEventTap.h"

#include <QtGui/QGuiApplication>

#include "ui/kit/KeyboardLayout.h"

namespace vorlix::ui {

DesktopGlobalEventTap::DesktopGlobalEventTap(MainQueue& queue, std::function<nimbrel_app_t()> app)
    : grabber_(queue),
      core_(std::move(app)),
      tap_({.grabber = &grabber_,
            .core = &core_,
            .shortcuts = nullptr,
            .applicationIsActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
            .keymap = [] { return static_cast<const XkbTranslator*>(KeyboardLayout::translator()); },
            .queue = &queue}) {}

}  // namespace vorlix::ui
