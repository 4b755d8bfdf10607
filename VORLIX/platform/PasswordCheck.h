#pragma once

// Whether a password is the user's own login password. The call blocks (the
// system may delay a wrong answer), so it runs on the blocking pool, never on
// the main thread. The password is neither logged nor kept.

#include <string>

namespace vorlix {

class PasswordCheck {
 public:
  virtual ~PasswordCheck() = default;

  // Any thread. Every failure answers false.
  virtual bool verify(const std::string& userName, const std::string& password) = 0;
};

}  // namespace vorlix
