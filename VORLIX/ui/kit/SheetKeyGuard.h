#pragma once

// Keeps keys typed for something else from answering a sheet: every modal
// dialog of the application, from its showing until it hides, takes keys
// only as its SheetKeyGate admits them, with the desktop's double-click
// interval. One filter on the application while the guard lives; main
// thread only.

#include <memory>

class QObject;

namespace vorlix::ui {

class SheetKeyGuard {
 public:
  // After the application is made.
  SheetKeyGuard();
  ~SheetKeyGuard();
  SheetKeyGuard(const SheetKeyGuard&) = delete;
  SheetKeyGuard& operator=(const SheetKeyGuard&) = delete;

 private:
  std::unique_ptr<QObject> filter_;
};

}  // namespace vorlix::ui
