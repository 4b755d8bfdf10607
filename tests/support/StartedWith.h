#pragma once

// Stands for the words the process was started with, after the program, for
// the life of a test.

#include <string>
#include <vector>

#include "platform/ProcessArguments.h"

namespace nimbrel::testing {

class StartedWith {
 public:
  explicit StartedWith(std::vector<std::string> words) : words_(std::move(words)) {
    pointers_.push_back("nimbrel");
    for (const std::string& word : words_) pointers_.push_back(word.c_str());
    platform::keepProcessArguments(pointers_);
  }
  ~StartedWith() { platform::keepProcessArguments({}); }
  StartedWith(const StartedWith&) = delete;
  StartedWith& operator=(const StartedWith&) = delete;

 private:
  std::vector<std::string> words_;
  std::vector<const char*> pointers_;
};

}  // namespace nimbrel::testing
