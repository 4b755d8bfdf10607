#pragma once

// How large chat text is drawn: a multiplier of every reader's base size,
// kept in the user defaults and always within 0.85 to 1.6.

#include <string_view>

#include "base/Signal.h"

namespace vorlix {

class Defaults;

class ChatTypography {
 public:
  static constexpr std::string_view scaleKey = "vorlix.chat.fontScale";
  static constexpr double minimumScale = 0.85;
  static constexpr double maximumScale = 1.6;

  // Reads the stored scale; nothing is written back.
  explicit ChatTypography(Defaults& defaults);
  ChatTypography(const ChatTypography&) = delete;
  ChatTypography& operator=(const ChatTypography&) = delete;

  // Created on first use over the standard defaults, never released.
  static ChatTypography& shared();

  double scale() const { return scale_; }
  // Clamps, then stores the clamped value.
  void setScale(double scale);
  void increase();
  void decrease();

  // Emitted before every assignment, also of an equal value.
  Signal<> willChange;

 private:
  void saveScale();

  Defaults& defaults_;
  double scale_ = 1.0;
};

}  // namespace vorlix
