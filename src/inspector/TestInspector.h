#pragma once

// For tests: a termio without threads over a terminal of its own, as the
// io-reader feeds it, with an inspector linked to it or none; and the events
// the inspector recorded, in a form tests compare.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "inspector/Inspector.h"
#include "termio/TestPtyPair.h"
#include "termio/Termio.h"

namespace nimbrel::inspector::testing {

struct Recorded {
  std::uint64_t seq;
  VtEvent::Kind kind;
  std::string text;

  friend bool operator==(const Recorded&, const Recorded&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Recorded& r) {
    return out << "{" << r.seq << ", kind " << int(r.kind) << ", \"" << r.text << "\"}";
  }
};

class InspectedTermio {
 public:
  enum class Inspect : std::uint8_t { no, yes };

  explicit InspectedTermio(std::uint16_t cols = 40, std::uint16_t rows = 4, Inspect inspect = Inspect::yes,
                           Allocator& inspector_allocator = heapAllocator())
      : terminal(*terminal::Terminal::init(heapAllocator(), {.cols = cols, .rows = rows})) {
    if (inspect == Inspect::no) return;
    Result<InspectorPtr> made = Inspector::create(inspector_allocator, renderer_state);
    if (!made) return;
    inspector = std::move(*made);
    termio.inspector = inspector.get();
  }

  ~InspectedTermio() {
    std::lock_guard lock(renderer_state);
    termio.inspector = nullptr;
  }

  // Child output, as the io-reader hands it over; then the messages the io
  // stream sent are taken out of the mailboxes.
  void feed(std::string_view bytes) {
    {
      std::lock_guard lock(renderer_state);
      termio.processOutput({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    }
    while (const std::optional<termio::IoMessage> message = io_mailbox.pop()) termio::dispose(*message);
    while (const std::optional<termio::AppMessage> message = app_mailbox.pop()) termio::dispose(*message);
  }

  // Runs `change` on the inspector's locked state, under the terminal lock.
  template <class Change>
  void change(Change&& change) {
    std::unique_lock lock(renderer_state);
    change(inspector->locked(lock));
  }

  std::vector<Recorded> events() {
    std::vector<Recorded> recorded;
    change([&](Inspector::Locked& locked) {
      for (std::size_t i = 0; i < locked.vt_events.size(); ++i) {
        const VtEvent& event = locked.vt_events[i];
        recorded.push_back({event.seq, event.kind, std::string(event.text)});
      }
    });
    return recorded;
  }

  terminal::Terminal terminal;
  std::mutex renderer_state;
  termio::IoMailbox io_mailbox{*platform::Async::init()};
  termio::AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  termio::testing::RecordingRenderer renderer;
  std::atomic<bool> stopping{false};
  termio::Termio termio{heapAllocator(),
                        {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                         .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                         .renderer = renderer, .stopping = stopping},
                        termio::DerivedConfig{},
                        termio::SurfaceSize{}};
  InspectorPtr inspector;
};

}  // namespace nimbrel::inspector::testing
