#pragma once

// A signal calls its slots in the order they were connected, on the main
// thread. A slot connected during an emission is not called by it; a slot
// disconnected during an emission is not called after that. A slot may
// destroy the signal it is called by: the emission then ends after it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Connection.h"
#include "base/MainThread.h"

namespace vorlix {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : slots_(std::make_shared<Slots>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // A slot running while the signal goes keeps what it needs alive itself.
  ~Signal() { slots_->alive = false; }

  Connection connect(Slot slot) {
    assertMainThread("Signal::connect");
    const std::uint64_t id = ++slots_->last_id;
    slots_->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(slot), true}));
    return Connection(slots_, id);
  }

  void emit(Args... args) const {
    assertMainThread("Signal::emit");
    const std::shared_ptr<Slots> slots = slots_;
    const std::size_t count = slots->entries.size();
    ++slots->emitting;
    for (std::size_t i = 0; i < count && slots->alive; ++i) {
      // A copy: the slot may connect others, which can move the vector.
      const std::shared_ptr<Entry> entry = slots->entries[i];
      if (entry->connected) entry->slot(args...);
    }
    if (--slots->emitting == 0) slots->dropDisconnected();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Slot slot;
    bool connected;
  };

  struct Slots final : detail::SlotOwner {
    std::vector<std::shared_ptr<Entry>> entries;
    std::uint64_t last_id = 0;
    int emitting = 0;
    bool alive = true;

    void disconnect(std::uint64_t id) override {
      assertMainThread("Connection::disconnect");
      for (const auto& entry : entries) {
        if (entry->id == id) entry->connected = false;
      }
      // Entries are only dropped between emissions, whose indices they keep.
      if (emitting == 0) dropDisconnected();
    }

    void dropDisconnected() {
      std::erase_if(entries, [](const auto& entry) { return !entry->connected; });
    }
  };

  std::shared_ptr<Slots> slots_;
};

}  // namespace vorlix
