#pragma once

// A surface: one terminal shown in one view of the application, with what it
// needs to answer the application and the user. The renderer-state mutex
// guards the terminal; every operation below but selectionString expects
// its caller to hold it.

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "base/AllocatedText.h"
#include "base/Allocator.h"
#include "input/ActionParameters.h"
#include "input/Mods.h"
#include "surface/DerivedConfig.h"
#include "surface/Runtime.h"
#include "terminal/Pin.h"
#include "terminal/Selection.h"
#include "terminal/Terminal.h"

namespace nimbrel::surface {

class CoreSurface {
 public:
  using CopyFormat = input::Binding::CopyFormat;

  CoreSurface(Allocator& allocator, terminal::Terminal terminal, RuntimeSurface runtime,
              DerivedConfig config) noexcept
      : allocator(allocator), terminal(std::move(terminal)), runtime(runtime), config(std::move(config)) {}
  CoreSurface(const CoreSurface&) = delete;
  CoreSurface& operator=(const CoreSurface&) = delete;

  // -- Selection and clipboard (CoreSurfaceClipboard.cpp) --

  // The plain text of the active screen's selection in memory of
  // `allocator`; none without a selection. Takes the renderer-state mutex.
  // OutOfMemory.
  [[nodiscard]] Result<std::optional<AllocatedText>> selectionString(Allocator& allocator) noexcept;
  // Writes `selection` in `format` to each clipboard in order: plain as
  // text/plain, vt as text/plain, html as text/html with the colours, mixed
  // as text/plain and text/html without them. WriteFailed or OutOfMemory
  // while the contents are made, before any clipboard is written; a
  // clipboard that cannot be written is logged and passed over.
  [[nodiscard]] Result<void> copySelectionToClipboard(const terminal::Selection& selection,
                                                      std::span<const Clipboard> clipboards,
                                                      CopyFormat format) noexcept;
  // Makes `selection` the active screen's (none clears it) and, with
  // copy-on-select, copies a new selection to the clipboards it names. The
  // error of storing the selection or of the copy.
  [[nodiscard]] Result<void> setSelection(const std::optional<terminal::Selection>& selection) noexcept;

  // -- Links (CoreSurfaceLinks.cpp) --

  struct LinkMatch {
    terminal::Selection selection;  // the match's cells
    LinkAction action;
  };
  // The configured link whose match on the pin's line covers the pin; with
  // `respect_mods`, links whose highlight needs other modifiers than `mods`
  // are passed over. OutOfMemory, or an error of the regular-expression
  // library other than no match and the search limits.
  [[nodiscard]] Result<std::optional<LinkMatch>> linkAtPin(const terminal::Pin& pin, input::Mods mods,
                                                           bool respect_mods) noexcept;

  Allocator& allocator;
  terminal::Terminal terminal;
  RuntimeSurface runtime;
  // The outer lock of the surface's state: held by the io thread while it
  // changes the terminal, and by the renderer and the callers of the
  // operations above while they read or change it.
  std::mutex renderer_state_mutex;
  DerivedConfig config;
};

}  // namespace nimbrel::surface
