#pragma once

// The caller's cancellation of a request: any thread may raise it; each
// handler runs once, on the raising thread, or at once when it is raised
// already. Copies are the same signal.

#include <functional>
#include <memory>

namespace vorlix {

namespace detail {
struct CancelSignalState;
}

class CancelSignal {
 public:
  CancelSignal();

  void cancel() const;
  bool isCancelled() const;
  void onCancel(std::function<void()> handler) const;
  // Waits `seconds` unless raised first; false when raised.
  bool waitFor(double seconds) const;

 private:
  std::shared_ptr<detail::CancelSignalState> state_;
};

}  // namespace vorlix
