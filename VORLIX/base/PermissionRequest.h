#pragma once

// A yes-or-no answer to a permission prompt, remembered in the user defaults
// for a while so that the prompt is not repeated on every request. Expired
// answers are removed the next time they are asked for.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Defaults.h"

namespace vorlix {

class PermissionRequest {
 public:
  using Clock = std::function<Date()>;

  explicit PermissionRequest(Defaults& defaults, Clock now = &Date::now) : defaults_(defaults), now_(std::move(now)) {}

  // The remembered answer; nothing when there is none, it has expired (it is
  // then removed), or the stored data is not a remembered answer (it is then
  // left alone).
  std::optional<bool> storedDecision(std::string_view key) const;
  // Replaces any earlier answer under the key; it counts until `seconds` from now.
  void remember(bool decision, std::string key, double seconds) const;

 private:
  Defaults& defaults_;
  Clock now_;
};

}  // namespace vorlix
