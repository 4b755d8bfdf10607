#pragma once

// The pointer cursor of each style a terminal surface asks for. Qt's own
// shapes where it has them; the styles it lacks (vertical text, the four
// one-direction resizes, the context menu) are small bitmaps of ours, so
// that no two styles look the same.

#include <QtGui/QCursor>

#include "base/CursorStyle.h"

namespace vorlix::ui {

class Cursor {
 public:
  // Main thread only: the bitmaps are drawn once, on first use.
  static QCursor systemCursor(CursorStyle style);
};

}  // namespace vorlix::ui
