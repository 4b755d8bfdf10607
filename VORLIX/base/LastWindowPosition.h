#pragma once

// Where the last terminal window was, so that a new one opens there. The
// stored value is an array of numbers: x, y and, optionally, width and
// height, in the desktop's top-left screen coordinates.

#include <optional>
#include <string>

#include "base/Defaults.h"
#include "base/Geometry.h"

namespace vorlix {

struct RestoreFlags {
  bool position = false;
  bool size = false;
};

class LastWindowPosition {
 public:
  explicit LastWindowPosition(std::string positionKey) : positionKey_(std::move(positionKey)) {}

  // Under the key "NSWindowLastPosition".
  static const LastWindowPosition& shared();

  const std::string& positionKey() const { return positionKey_; }

  // The frame to give a window now at `frame` on a screen whose visible frame
  // is `visibleFrame`: the stored size (no larger than the screen) and the
  // stored origin (pulled back inside the screen), each as `flags` ask.
  // Nothing when neither is asked for, there is no screen, or the stored
  // value is missing, holds anything but numbers or has fewer than two.
  static std::optional<Rect> restore(const std::optional<DefaultsValue>& stored, const Rect& frame,
                                     const std::optional<Rect>& visibleFrame, RestoreFlags flags);

  // `restore` with the value stored under this key.
  std::optional<Rect> restoredFrame(const Defaults& defaults, const Rect& frame,
                                    const std::optional<Rect>& visibleFrame, RestoreFlags flags) const {
    return restore(defaults.object(positionKey_), frame, visibleFrame, flags);
  }

  // Whether the value stored under this key holds a size.
  bool storesSize(const Defaults& defaults) const;

  // Stores `frame` as x, y, width and height under this key.
  void save(Defaults& defaults, const Rect& frame) const;

 private:
  std::string positionKey_;
};

}  // namespace vorlix
