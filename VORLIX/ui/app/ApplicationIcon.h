#pragma once

// The windows' icon: the icon theme's "vorlix", else the PNGs installed
// beside the executable (share/icons/hicolor under its parent folder).

#include <QtGui/QIcon>

namespace vorlix::ui {

QIcon applicationIcon();

}  // namespace vorlix::ui
