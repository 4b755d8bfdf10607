#pragma once

// A surface's terminal inspector, as the core keeps it: the events recorded
// from the child's output and the settings that decide what is recorded. The
// io side records on its own thread under the terminal lock (the surface's
// renderer-state mutex), so the events and settings are reached only by a
// holder of that lock. The key events the surface hands it are the main
// thread's.

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/Allocator.h"
#include "base/Error.h"
#include "inspector/ActionTagSet.h"
#include "inspector/KeyEventRing.h"
#include "inspector/VtEventRing.h"
#include "inspector/VtRecorder.h"
#include "terminal/Terminal.h"
#include "termio/InspectorLink.h"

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

  // What the io side reads and writes while it records.
  struct Locked {
    VtEventRing vt_events;
    // Searched in each event's text and metadata; events that do not pass
    // are not recorded.
    ImGuiTextFilter vt_filter{};
    // Actions of these kinds are not recorded.
    ActionTagSet vt_excluded{ActionTagSet::Tag::print};
    // While set, nothing is recorded.
    bool vt_paused = false;
  };

  // An inspector of a terminal guarded by `terminal_lock`, its memory from
  // `allocator`. OutOfMemory.
  [[nodiscard]] static Result<InspectorPtr> create(Allocator& allocator, std::mutex& terminal_lock) noexcept;

  Inspector(Allocator& allocator, std::mutex& terminal_lock, VtEventRing vt_events) noexcept;
  Inspector(const Inspector&) = delete;
  Inspector& operator=(const Inspector&) = delete;

  // The recorded events and the settings; `held` must hold the terminal lock,
  // or the program stops.
  Locked& locked(const std::unique_lock<std::mutex>& held) noexcept;

  // The io side's feed, under the terminal lock: the byte through the
  // recording stream.
  void recordByte(const terminal::Terminal& terminal, std::uint8_t byte) noexcept override;

  // Keeps the record among the last key events. OutOfMemory, the record
  // then freed.
  [[nodiscard]] Result<void> recordKeyEvent(termio::KeyEventRecord record) noexcept override {
    return key_events.append(std::move(record));
  }

  // Draws the inspector's windows of `terminal` into the current Dear ImGui
  // frame, taking the terminal lock for them. Main thread.
  void render(terminal::Terminal& terminal) noexcept;

  // The last key events the surface handled; main thread only.
  KeyEventRing key_events;

 private:
  Allocator& allocator_;
  std::mutex& terminal_lock_;
  Locked locked_;
  VtStream vt_stream_;
};

}  // namespace nimbrel::inspector
