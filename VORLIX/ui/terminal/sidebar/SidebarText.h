#pragma once

// The fonts and text labels the sidebar panels' shared parts are drawn with.

#include <QtGui/QFont>
#include <QtCore/QString>

#include "ui/kit/KitColors.h"

class QLabel;

namespace vorlix::ui {

struct SidebarTextStyle {
  double points;
  bool semibold = false;
  bool monospaced = false;
};

QFont sidebarFont(SidebarTextStyle style);
// Plain text, in `colour`.
QLabel* sidebarLabel(const QString& text, SidebarTextStyle style, SemanticColor colour);

}  // namespace vorlix::ui
