#pragma once

// The bell of the GUI: the freedesktop sound theme's "bell" and sound files
// through libcanberra (a beep when it has no context), and the urgency hint
// of the front terminal window. While it lives it is the installed bell
// output (the one before it comes back when it goes). Main thread.

#include <functional>

#include "platform/BellOutput.h"

class QWidget;
struct ca_context;

namespace vorlix::ui {

class CanberraBellOutput final : public BellOutput {
 public:
  // `frontWindow` gives the window to mark urgent, or null for none.
  explicit CanberraBellOutput(std::function<QWidget*()> frontWindow);
  ~CanberraBellOutput() override;
  CanberraBellOutput(const CanberraBellOutput&) = delete;
  CanberraBellOutput& operator=(const CanberraBellOutput&) = delete;

  void playAlertSound() override;
  void playSoundFile(const std::filesystem::path& file, double decibels) override;
  void requestAttention() override;

 private:
  ca_context* context_ = nullptr;
  std::function<QWidget*()> front_window_;
  BellOutput* previous_;
};

}  // namespace vorlix::ui
