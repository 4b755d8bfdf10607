#pragma once

// The desktop's beep, QApplication::beep, installed while it lives.

#include "platform/SystemSound.h"

namespace vorlix::ui {

class QtSystemSound final : public SystemSound {
 public:
  QtSystemSound();
  ~QtSystemSound() override;
  QtSystemSound(const QtSystemSound&) = delete;
  QtSystemSound& operator=(const QtSystemSound&) = delete;

  void beep() override;

 private:
  SystemSound* previous_;
};

}  // namespace vorlix::ui
