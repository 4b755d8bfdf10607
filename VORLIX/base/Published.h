#pragma once

// A value whose changes are published: `changed` is emitted after a `set`
// that gives a value other than the current one (by ==), never for an equal
// one. `observe` hands its function the current value at once and each new
// one after, as a view bound to the value wants it.

#include <functional>
#include <utility>

#include "base/Signal.h"

namespace vorlix {

template <class T>
class Published {
 public:
  Published() = default;
  explicit Published(T initial) : value_(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }

  void set(T value) {
    assertMainThread("Published::set");
    if (value == value_) return;
    value_ = std::move(value);
    changed.emit(value_);
  }

  Connection observe(std::function<void(const T&)> observer) {
    observer(value_);
    return changed.connect(std::move(observer));
  }

  Signal<const T&> changed;

 private:
  T value_{};
};

}  // namespace vorlix
