#pragma once

// A surface's terminal inspector, as the core keeps it: the events recorded
// from the child's output and the settings that decide what is recorded, the
// overlays it asks the renderer for, and what its windows keep between
// frames. The io side records on its own thread and the renderer reads the
// overlays on its own, both under the terminal lock (the surface's
// renderer-state mutex), so that state is reached only by a holder of that
// lock. The key events the surface hands it and the windows' state are the
// main thread's.

#include <imgui.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "inspector/ActionTagSet.h"
#include "inspector/KeyEventRing.h"
#include "inspector/VtEventRing.h"
#include "inspector/VtRecorder.h"
#include "renderer/RenderState.h"
#include "terminal/Point.h"
#include "terminal/ScreenSet.h"
#include "terminal/Terminal.h"
#include "termio/InspectorLink.h"

namespace nimbrel::surface {
class CoreSurface;
}

namespace nimbrel::inspector {

class Inspector;

struct InspectorDeleter {
  Allocator* allocator = nullptr;
  void operator()(Inspector* inspector) const noexcept;
};
using InspectorPtr = std::unique_ptr<Inspector, InspectorDeleter>;

class Inspector final : public termio::InspectorLink {
 public:
  // The ring starts this small and doubles as events arrive.
  static constexpr std::size_t initial_vt_events = 2;

  // What the io side reads and writes while it records, and what the
  // renderer reads.
  struct Locked {
    VtEventRing vt_events;
    // The number of the next action the recorder is offered.
    std::uint64_t vt_next_seq = 1;
    // Searched in each event's text and metadata; events that do not pass
    // are not recorded.
    ImGuiTextFilter vt_filter{};
    // Actions of these kinds are not recorded.
    ActionTagSet vt_excluded{ActionTagSet::Tag::print};
    // While set, nothing is recorded.
    bool vt_paused = false;
    // What the renderer marks over the grid for the inspector.
    renderer::InspectorHook overlays{};
  };

  // The cell the Cell window shows, of one screen.
  struct CellPick {
    std::uint16_t x = 0;
    std::uint32_t y = 0;
    terminal::point::Tag region = terminal::point::Tag::active;
  };
  // The Terminal window's sections that can be torn off into windows.
  enum class Section : std::uint8_t { misc, layout, mouse, color, modes };
  static constexpr std::size_t section_count = 5;
  struct SectionState {
    bool detached = false;
    // Docked beside the Terminal window the next time it opens.
    bool dock_on_open = true;
    bool first_show = true;
  };

  // An inspector of a terminal guarded by `terminal_lock`, its memory from
  // `allocator`. OutOfMemory.
  [[nodiscard]] static Result<InspectorPtr> create(Allocator& allocator, std::mutex& terminal_lock) noexcept;

  Inspector(Allocator& allocator, std::mutex& terminal_lock, VtEventRing vt_events, KeyEventRing key_events) noexcept;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // The recorded events and the settings; `held` must hold the terminal lock,
  // or the program stops.
  Locked& locked(const std::unique_lock<std::mutex>& held) noexcept;
  // Where the renderer finds the overlays, which it reads under the
  // terminal lock.
  const renderer::InspectorHook& rendererHook() const noexcept { return locked_.overlays; }

  // The io side's feed, under the terminal lock: the byte through the
  // recording stream.
  void recordByte(const terminal::Terminal& terminal, std::uint8_t byte) noexcept override;

  // Keeps the record among the last key events. OutOfMemory, the record
  // then freed.
  [[nodiscard]] Result<void> recordKeyEvent(termio::KeyEventRecord record) noexcept override {
    return key_events.append(std::move(record));
  }

  // Draws the inspector's windows of `surface`, whose terminal lock this
  // inspector was made with, into the current Dear ImGui frame, taking the
  // lock for them. Main thread.
  void render(surface::CoreSurface& surface) noexcept;

  // The last key events the surface handled; main thread only.
  KeyEventRing key_events;

  // What the windows keep between frames; main thread only.
  // The Terminal IO window's selected event, by its number, and whether to
  // scroll it into view.
  std::optional<std::uint32_t> vt_selected;
  bool vt_scroll_pending = false;
  bool vt_scroll_allowed = false;
  // Per screen, by terminal::ScreenKey: the Cell window's cell, and whether
  // the screen's window is open.
  std::array<CellPick, 2> cell_pick{};
  std::array<bool, 2> screen_windows{};
  // The "256-Color Palette" window is open.
  bool palette_window = false;
  // By Section.
  std::array<SectionState, section_count> sections{};

 private:
  Allocator& allocator_;
  std::mutex& terminal_lock_;
  Locked locked_;
  VtStream vt_stream_;
};

}  // namespace nimbrel::inspector
