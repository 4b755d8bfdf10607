#pragma once

// A tab list's scroll area once its probe has found it; null before, and
// after the area is gone. Main thread.

#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>

namespace vorlix::ui {

// Hidden, as the kit's classes are: its fields' Qt types are hidden in the
// precompiled header the tests share.
struct [[gnu::visibility("hidden")]] NSScrollViewHolder {
  QPointer<QScrollArea> scrollView;
};

}  // namespace vorlix::ui
