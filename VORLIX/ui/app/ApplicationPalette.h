#pragma once

// The application palette follows the application's look: the Fusion
// light palette for light, a dark Fusion palette for dark, and for no look
// of its own the palette the desktop's colour scheme asks for (the
// desktop's own palette when it already matches). Main thread, once the
// QApplication exists; the palette the platform gave is back when it goes.

#include <QtGui/QPalette>

#include "base/Connection.h"

namespace vorlix {
class DesktopAppearance;
}

namespace vorlix::ui {

class ApplicationPalette {
 public:
  explicit ApplicationPalette(DesktopAppearance& appearance);
  ~ApplicationPalette();
  ApplicationPalette(const ApplicationPalette&) = delete;
  ApplicationPalette& operator=(const ApplicationPalette&) = delete;

  static QPalette darkPalette();
  static QPalette lightPalette();

 private:
  void apply();
  QPalette wantedPalette() const;

  DesktopAppearance& appearance_;
  const QPalette platform_;
  Connection settings_;
};

}  // namespace vorlix::ui
