#pragma once

// The theme browser on the controlling terminal: the list of themes with a
// live preview, help, search and the save screen, driven by the keys and
// the mouse.

#include <variant>

#include "base/Error.h"
#include "cli/ThemePreview.h"
#include "tui/Event.h"
#include "tui/FlushingWriter.h"
#include "tui/InputParser.h"
#include "tui/Loop.h"
#include "tui/Tty.h"
#include "tui/Ui.h"

namespace nimbrel::cli::listThemes {

using BrowserEvent = std::variant<tui::KeyPress, tui::Mouse, tui::ColorScheme, tui::Winsize>;

// Applies one event: a key through the bindings of the mode (Ctrl+C quits
// in every mode), a mouse event kept for the next frame, the colour scheme
// and the size the terminal reports. The errors of copying to the
// clipboard, of the search field, of refiltering and of resizing.
[[nodiscard]] Result<void> handleEvent(ThemePreview& state, const BrowserEvent& event, tui::Ui& ui,
                                       tui::FlushingWriter& writer) noexcept;

// One batch: waits for an event, then applies it and every event queued
// behind it, so that a burst of input is drawn as one frame. The errors of
// handleEvent.
[[nodiscard]] Result<void> handleBatch(ThemePreview& state, tui::EventQueue<BrowserEvent>& queue, tui::Ui& ui,
                                       tui::FlushingWriter& writer) noexcept;

// Runs the browser until a quit key: starts the reader, enters the
// alternate screen, learns what the terminal supports, turns mouse and
// colour-scheme reports on, then draws one frame per batch of events. On
// return the reader is stopped and joined and the size-change callback
// retired; the terminal is still raw and in the alternate screen, for the
// caller to reset. OutOfMemory while the size-change table is full, the
// reader's start errors, the terminal's write errors and those of
// handleEvent and drawFrame.
[[nodiscard]] Result<void> preview(ThemePreview& state, tui::Tty& tty, tui::Ui& ui, tui::Loop<BrowserEvent>& loop,
                                   tui::InputParser& parser) noexcept;

}  // namespace nimbrel::cli::listThemes
