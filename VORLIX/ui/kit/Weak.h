#pragma once

// A reference that owns nothing, for keeping objects in collections without
// keeping them alive: a std::weak_ptr for our objects, a QPointer for Qt's.
// It reads nothing once the object is gone.

#include <concepts>
#include <memory>

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace vorlix::ui {

// Hidden, as the kit's own classes are: code that shares the kit's precompiled
// header without its visibility sees QPointer hidden.
template <class T>
class [[gnu::visibility("hidden")]] Weak {
 public:
  explicit Weak(const std::shared_ptr<T>& value) : value_(value) {}

  std::shared_ptr<T> value() const { return value_.lock(); }

 private:
  std::weak_ptr<T> value_;
};

template <class T>
  requires std::derived_from<T, QObject>
class [[gnu::visibility("hidden")]] Weak<T> {
 public:
  explicit Weak(T* value) : value_(value) {}

  T* value() const { return value_.data(); }

 private:
  QPointer<T> value_;
};

}  // namespace vorlix::ui
