#pragma once

// The application's presentation options, shared by independent features
// (the quick terminal, non-native fullscreen, the agent's input lock): each
// acquires the options it needs and releases them when done, and an option
// stays applied while it has a holder, as far as the combination rules allow.
//
// Linux has no Dock and no global menu bar: the window frames read `applied`
// (a frame in non-native fullscreen hides its in-window menu bar while
// hideMenuBar or autoHideMenuBar is applied); the Dock options change nothing
// on screen but are counted and combined all the same. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "base/Published.h"

namespace vorlix {

// One option, as its bit in the platform's option mask.
enum class PresentationOption : std::uint32_t {
  autoHideDock = 1U << 0,
  hideDock = 1U << 1,
  autoHideMenuBar = 1U << 2,
  hideMenuBar = 1U << 3,
  disableProcessSwitching = 1U << 5,
  disableForceQuit = 1U << 6,
  disableSessionTermination = 1U << 7,
  disableMenuBarTransparency = 1U << 9,
};

struct PresentationOptionSet {
  std::uint32_t bits = 0;

  bool has(PresentationOption option) const { return (bits & static_cast<std::uint32_t>(option)) != 0; }
  void insert(PresentationOption option) { bits |= static_cast<std::uint32_t>(option); }
  void erase(PresentationOption option) { bits &= ~static_cast<std::uint32_t>(option); }

  friend bool operator==(const PresentationOptionSet&, const PresentationOptionSet&) = default;
};

class PresentationOptions {
 public:
  PresentationOptions() = default;
  PresentationOptions(const PresentationOptions&) = delete;
  PresentationOptions& operator=(const PresentationOptions&) = delete;

  // The application's one table, made on first use.
  static PresentationOptions& shared();

  // One more holder of `option`; the option joins the applied set.
  void acquire(PresentationOption option);
  // One holder fewer; the last one takes the option out of the applied set
  // (bringing back an auto-hide option it had displaced, if still held).
  // Releasing an option nobody holds does nothing.
  void release(PresentationOption option);

  // How many hold `option` now.
  std::int64_t holders(PresentationOption option) const {
    const auto found = holders_.find(option);
    return found == holders_.end() ? 0 : found->second;
  }

  const PresentationOptionSet& applied() const { return applied_.get(); }
  // Calls `observer` with the applied set at once and after each change.
  Connection observeApplied(std::function<void(const PresentationOptionSet&)> observer) {
    return applied_.observe(std::move(observer));
  }

 private:
  void apply();

  // Only options with at least one holder.
  std::map<PresentationOption, std::int64_t> holders_;
  Published<PresentationOptionSet> applied_;
};

}  // namespace vorlix
