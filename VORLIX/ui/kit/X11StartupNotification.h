#pragma once

// Ends a launcher's start-up notification on the X server Qt is connected
// to: the "remove" message for the identifier, sent to the root window from
// `window`. Nothing off X11 (Wayland ends a launch through the activation
// token).

#include <string_view>

class QWidget;

namespace vorlix::ui {

void endX11StartupNotification(std::string_view startupId, const QWidget& window);

}  // namespace vorlix::ui
