#pragma once

// The handle of one slot connected to a signal: the slot stays connected for
// as long as the handle lives. A handle may outlive its signal.

#include <cstdint>
#include <memory>
#include <utility>

namespace vorlix {

namespace detail {

// What a connection knows of its signal.
class SlotOwner {
 public:
  virtual void disconnect(std::uint64_t slot) = 0;

 protected:
  ~SlotOwner() = default;
};

}  // namespace detail

class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SlotOwner> owner, std::uint64_t slot) : owner_(std::move(owner)), slot_(slot) {}
  Connection(Connection&& other) noexcept : owner_(std::move(other.owner_)), slot_(std::exchange(other.slot_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      owner_ = std::move(other.owner_);
      slot_ = std::exchange(other.slot_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (const auto owner = owner_.lock()) owner->disconnect(slot_);
    owner_.reset();
    slot_ = 0;
  }

 private:
  std::weak_ptr<detail::SlotOwner> owner_;
  std::uint64_t slot_ = 0;
};

}  // namespace vorlix
