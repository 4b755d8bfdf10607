#pragma once

// The application's activity as Qt reports its state: active while
// Qt::ApplicationActive. While it lives it is the installed service (the
// one before it comes back when it goes). Made on the main thread once the
// QApplication exists.

#include <QtCore/QMetaObject>

#include "platform/ApplicationActivity.h"

namespace vorlix::ui {

class QtApplicationActivity final : public ApplicationActivity {
 public:
  QtApplicationActivity();
  ~QtApplicationActivity() override;
  QtApplicationActivity(const QtApplicationActivity&) = delete;
  QtApplicationActivity& operator=(const QtApplicationActivity&) = delete;

 private:
  ApplicationActivity* previous_;
  QMetaObject::Connection state_changes_;
};

}  // namespace vorlix::ui
