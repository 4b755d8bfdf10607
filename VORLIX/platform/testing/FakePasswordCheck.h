#pragma once

// The login password the test sets. Answers may be held back until the test
// lets them go, to play a check that never returns; verification runs on a
// worker thread, so the state it shares is guarded.

#include <condition_variable>
#include <mutex>
#include <string>

#include "platform/PasswordCheck.h"

namespace vorlix::testing {

class FakePasswordCheck final : public PasswordCheck {
 public:
  ~FakePasswordCheck() override { letAnswersGo(); }

  bool verify(const std::string& userName, const std::string& password) override {
    std::unique_lock lock(mutex_);
    ++checks_;
    last_user_ = userName;
    answered_.wait(lock, [this] { return !holding_; });
    return password == password_;
  }

  void setPassword(std::string password) {
    std::lock_guard lock(mutex_);
    password_ = std::move(password);
  }
  void holdAnswers() {
    std::lock_guard lock(mutex_);
    holding_ = true;
  }
  void letAnswersGo() {
    {
      std::lock_guard lock(mutex_);
      holding_ = false;
    }
    answered_.notify_all();
  }
  int checks() const {
    std::lock_guard lock(mutex_);
    return checks_;
  }
  std::string lastUser() const {
    std::lock_guard lock(mutex_);
    return last_user_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::string password_;
  std::string last_user_;
  bool holding_ = false;
  int checks_ = 0;
};

}  // namespace vorlix::testing
