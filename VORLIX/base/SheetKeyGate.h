#pragma once

// Whether a sheet may act on a key. A sheet can come up while the user
// types into the terminal, and a Return or Space typed for the shell must
// never press its default button. So a sheet refuses every key that comes
// within one interval (the desktop's double-click interval) of its showing,
// and keeps refusing while keys keep coming that fast: only a key pressed
// after the typing paused is meant for it. A key held since before the
// sheet, or refused, is refused until released; its release too. Keys that
// only edit the text of a field answer nothing and always pass.

#include <chrono>
#include <cstdint>
#include <set>

namespace vorlix {

class SheetKeyGate {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Stroke : std::uint8_t { press, repeat, release };

  struct Key {
    Stroke stroke = Stroke::press;
    // Any number that tells the keys apart, the same for a key's press,
    // repeats and release.
    std::uint32_t code = 0;
    // False for a key that only edits a field's text.
    bool answers = true;
  };

  SheetKeyGate(Clock::time_point shown, Clock::duration interval) : refused_at_(shown), interval_(interval) {}

  // Whether the key at `at` may reach the sheet.
  bool admits(const Key& key, Clock::time_point at);
  // Whether a press at `at` would be refused, without counting it.
  bool refusesPressAt(Clock::time_point at) const { return at - refused_at_ < interval_; }

 private:
  // The sheet's showing, then the last refused press.
  Clock::time_point refused_at_;
  Clock::duration interval_;
  // The keys pressed while the sheet admitted them, not yet released.
  std::set<std::uint32_t> held_;
};

}  // namespace vorlix
