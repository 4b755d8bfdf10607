#pragma once

// The user's custom shortcuts as the global event tap reaches them: those
// marked global, looked up by trigger and performed, and whether a key
// recorder is taking a trigger down, when no shortcut may fire. Until the
// custom shortcuts exist, `none()` stands in: no shortcut, never recording.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

struct CustomShortcut {
  // A trigger text of the core's grammar ("super+shift+k").
  std::string trigger;
  bool global = false;
  bool enabled = true;
};

class GlobalCustomShortcuts {
 public:
  virtual ~GlobalCustomShortcuts() = default;

  // The enabled global shortcut whose trigger normalizes to `trigger`
  // (normalizeKeyTrigger), or nothing.
  virtual std::optional<CustomShortcut> lookupGlobal(std::string_view trigger) const = 0;
  // Some shortcut is enabled, global and has a trigger.
  virtual bool hasActiveGlobalShortcut() const = 0;
  // A key recorder has the focus and takes the next key press down.
  virtual bool isRecording() const = 0;
  // Does what the shortcut is for.
  virtual void perform(const CustomShortcut& shortcut) = 0;

  static GlobalCustomShortcuts& none();
};

}  // namespace vorlix
