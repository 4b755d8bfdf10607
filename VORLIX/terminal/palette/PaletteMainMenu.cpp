/*
 * Keeps one shared menu record, built on the first call.
 */
#include "terminal/palette/PaletteMainMenu.h"

namespace vorlix {

PaletteMainMenu& PaletteMainMenu::installed() {
  static PaletteMainMenu menu;
  return menu;
}

}  // namespace vorlix
