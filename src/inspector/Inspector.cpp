/*
 * Builds and frees the inspector, guards its shared state and feeds the child's output to the
 * recorder. The rings are allocated first and moved into the constructor, which therefore has
 * nothing to report. Recording lends the locked state to a long-lived stream for one byte at a
 * time.
 */
#include "inspector/Inspector.h"

#include <cstdlib>
#include <utility>

#include "platform/log/Log.h"

namespace nimbrel::inspector {

void InspectorDeleter::operator()(Inspector* inspector) const noexcept { allocator->destroy(inspector); }

Result<InspectorPtr> Inspector::create(Allocator& allocator, std::mutex& terminal_lock) noexcept {
  VtEventRing vt_events = TRY(VtEventRing::create(allocator, initial_vt_events));
  KeyEventRing key_events = TRY(KeyEventRing::create(allocator));
  Inspector* const inspector =
      TRY(allocator.create<Inspector>(allocator, terminal_lock, std::move(vt_events), std::move(key_events)));
  // The deleter keeps the allocator's address, so the allocator must outlive the inspector, as
  // must the mutex it refers to.
  return InspectorPtr(inspector, {&allocator});
}

Inspector::Inspector(Allocator& allocator, std::mutex& terminal_lock, VtEventRing vt_events,
                     KeyEventRing key_events) noexcept
    : key_events(std::move(key_events)),
      allocator_(allocator),
      terminal_lock_(terminal_lock),
      locked_{.vt_events = std::move(vt_events)},
      vt_stream_(VtRecorder{}, allocator) {}

Inspector::Locked& Inspector::locked(const std::unique_lock<std::mutex>& held) noexcept {
  // Owning some lock is not enough: it must be on this very mutex, and not deferred or already
  // released.
  if (held.mutex() != &terminal_lock_ || !held.owns_lock()) {
    log(Level::error, "inspector", "inspector state reached without the terminal lock");
    std::abort();
  }
  return locked_;
}

void Inspector::recordByte(const terminal::Terminal& terminal, std::uint8_t byte) noexcept {
  // The caller must hold the terminal lock, as nothing here checks it. The links refer to the
  // terminal and to locked_, so they are set for this byte and dropped after it.
  vt_stream_.handler.links.emplace(VtRecorder::Links{.allocator = allocator_,
                                                     .terminal = terminal,
                                                     .events = locked_.vt_events,
                                                     .text_filter = locked_.vt_filter,
                                                     .excluded_kinds = locked_.vt_excluded,
                                                     .paused = locked_.vt_paused,
                                                     .next_seq = locked_.vt_next_seq});
  inspector::recordByte(vt_stream_, byte);
  vt_stream_.handler.links.reset();
}

}  // namespace nimbrel::inspector
