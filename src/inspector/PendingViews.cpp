// Empty bodies for the terminal tables and the event logs, so that the
// windows that call them link until their own drawing lands beside them.

#include "inspector/EventLogs.h"
#include "inspector/TerminalTables.h"

namespace nimbrel::inspector {

void renderMisc(terminal::Terminal&) {}
void renderLayout(terminal::Terminal&) {}
void renderMouse(terminal::Terminal&) {}
void renderColors(terminal::Terminal&, bool&) {}
void renderModes(terminal::Terminal&) {}
void renderCursor(const terminal::Screen::Cursor&) {}
void renderScreen(bool, Inspector::CellPick&, terminal::Screen&, const terminal::Palette&, terminal::ScreenKey,
                  terminal::ScreenKey, bool) {}

void renderKeyboard(Inspector&) {}
void renderTerminalIo(Inspector&, const std::unique_lock<std::mutex>&) {}

}  // namespace nimbrel::inspector
