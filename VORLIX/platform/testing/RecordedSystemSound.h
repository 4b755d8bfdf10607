#pragma once

// A beep that only counts, installed while it lives.

#include "platform/SystemSound.h"

namespace vorlix::testing {

class RecordedSystemSound final : public SystemSound {
 public:
  RecordedSystemSound() : previous_(installed()) { install(this); }
  ~RecordedSystemSound() override { install(previous_); }
  RecordedSystemSound(const RecordedSystemSound&) = delete;
  RecordedSystemSound& operator=(const RecordedSystemSound&) = delete;

  void beep() override { ++beeps; }

  int beeps = 0;

 private:
  SystemSound* previous_;
};

}  // namespace vorlix::testing
