// The application's entry point in libvorlix-gui.so, which vorlix loads for
// the application role.

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "base/Interaction.h"
#include "base/LaunchRecord.h"
#include "base/MainThread.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "bridge/UserNotificationResponses.h"
#include "bridge/WindowBackgroundColor.h"
#include "ui/app/BeforeApplication.h"
#include "ui/app/PaneReadout.h"
#include "ui/app/QtURLOpener.h"
#include "ui/app/RunUntilQuit.h"
#include "ui/app/SurfaceWindow.h"
#include "ui/app/TestControl.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/kit/QtInteraction.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/platform/QtUserNotifications.h"
#include "ui/surface/SurfaceRendering.h"

namespace {

bool isSet(const char* variable) {
  const char* const value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Fusion draws alike everywhere; the colours stay the platform's.
void useFusionStyle() {
  const QPalette platform = QApplication::palette();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(platform);
}

}  // namespace

// The launch record's words are for the launch steps that act on them.
extern "C" __attribute__((visibility("default"))) int vorlix_gui_main(int argc, char** argv,
                                                                      const vorlix::LaunchRecord* /*launch*/) {
  vorlix::MainThread::adopt();
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
    std::fputs("vorlix: no display: DISPLAY and WAYLAND_DISPLAY are unset\n", stderr);
    return 1;
  }
  const vorlix::ui::EarlyStart early = vorlix::ui::runStepsBeforeApplication();

  // The X11 WM_CLASS and the Wayland app id.
  QApplication::setApplicationName(QStringLiteral("vorlix"));
  QApplication::setDesktopFileName(QStringLiteral("vorlix"));
  QApplication application(argc, argv);
  useFusionStyle();
  // Where a configuration has no background, it takes the windows'.
  const QColor window_background = QApplication::palette().color(QPalette::Window);
  vorlix::registerPlatformWindowBackgroundColor(
      {window_background.redF(), window_background.greenF(), window_background.blueF()});
  // Before anything reaches the main queue, the user defaults or a dialog.
  vorlix::ui::QtMainQueue queue;
  vorlix::ui::QtInteraction interaction;
  vorlix::Interaction::install(interaction);

  // The desktop's notification server and URL handlers.
  vorlix::ui::QtUserNotifications notifications;
  const vorlix::Connection notificationResponses = vorlix::followUserNotificationResponses(notifications);
  vorlix::ui::QtURLOpener urlOpener;

  vorlix::ui::SurfaceRendering::choose();
  vorlix::App::Options options;
  options.queue = &queue;
  const std::shared_ptr<vorlix::App> app = vorlix::App::create(std::move(options));

  std::optional<vorlix::ui::TestControl> control;
  if (early.test_control) {
    vorlix::ui::addPaneReadout();
    vorlix::ui::addWindowReadout();
    control.emplace(*early.test_control);
  }
  // The core encodes keys for the layout they are typed in, from the start.
  const auto tellLayout = [&app] {
    const vorlix::XkbTranslator* const keymap = vorlix::ui::KeyboardLayout::translator();
    if (const auto layout = keymap ? keymap->activeLayout() : std::nullopt) {
      app->keyboardLayoutDidChange(layout->layout, layout->variant);
    }
  };
  const vorlix::Connection keyboard = vorlix::ui::KeyboardLayout::changed().connect(tellLayout);
  tellLayout();
  auto window = vorlix::ui::openSurfaceWindow(vorlix::SurfaceViewModel::create(*app), &app->menuShortcutManager());
  const int status = vorlix::ui::runUntilQuit();
  // A pane's surface is freed through the main queue, and must be before
  // the app that made it goes.
  window.reset();
  queue.runPosted();
  return status;
}
