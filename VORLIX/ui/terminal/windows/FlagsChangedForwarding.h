#pragma once

// Hands every modifier key pressed or released anywhere in the application
// to the terminal windows' controllers, so that panes without the keyboard
// hear of it too. It only watches: no event is consumed.

#include <QtCore/QObject>

namespace vorlix::ui {

class FlagsChangedForwarding final : public QObject {
 public:
  FlagsChangedForwarding();
  ~FlagsChangedForwarding() override;
  FlagsChangedForwarding(const FlagsChangedForwarding&) = delete;
  FlagsChangedForwarding& operator=(const FlagsChangedForwarding&) = delete;

  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vorlix::ui
