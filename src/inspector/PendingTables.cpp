// Stands in for the cursor table until the terminal tables land.

#include "inspector/TerminalTables.h"

namespace nimbrel::inspector {

void renderCursor(const terminal::Screen::Cursor&) {}

}  // namespace nimbrel::inspector
