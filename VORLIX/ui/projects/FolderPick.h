#pragma once

// The folder panel of a sheet's "Choose…" button: on the sheet's window as
// a sheet of its own, new folders allowed; `picked` gets the folder when
// the user accepts one.

#include <functional>

#include <QtCore/QString>

class QWidget;

namespace vorlix::ui {

void pickFolder(QWidget* sheetWindow, const QString& prompt, const QString& title,
                std::function<void(const QString& folder)> picked);

}  // namespace vorlix::ui
