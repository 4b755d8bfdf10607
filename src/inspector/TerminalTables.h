#pragma once

// The tables of a terminal's state that the inspector's Terminal window and
// screen windows show: drawn into the current Dear ImGui window, under the
// terminal lock, each with the label, help marker and value rows of an info
// table.

#include "inspector/Inspector.h"
#include "inspector/VtEvent.h"
#include "terminal/ColorSet.h"
#include "terminal/Screen.h"
#include "terminal/ScreenSet.h"
#include "terminal/Terminal.h"

namespace nimbrel::inspector {

// The working directory, focus and the character REP repeats.
void renderMisc(terminal::Terminal& terminal);
// The grid, its pixels and the scrolling region, which may be edited here:
// the only change the inspector makes to a terminal.
void renderLayout(terminal::Terminal& terminal);
// The mouse modes and format the program asked for.
void renderMouse(terminal::Terminal& terminal);
// The colours, with a button that opens the palette window.
void renderColors(terminal::Terminal& terminal, bool& palette_window);
// One of the colours as the table `id`: its override and its default, each
// a colour field of a copy, "(unset)" without either.
void renderDynamicColor(const char* id, const terminal::DynamicColor& color);
// Every mode, set or not.
void renderModes(terminal::Terminal& terminal);
// A cursor: its place, active hyperlink and flags; of a screen, or as an
// event recorded it.
void renderCursor(const terminal::Screen::Cursor& cursor);
void renderCursor(const VtEvent::Cursor& cursor);
// A screen's windows, Info, Cell and PageList; `visible` is whether the
// screen's window shows.
void renderScreen(bool visible, Inspector::CellPick& pick, terminal::Screen& screen, const terminal::Palette& palette,
                  terminal::ScreenKey number, terminal::ScreenKey active, bool modify_other_keys);

}  // namespace nimbrel::inspector
