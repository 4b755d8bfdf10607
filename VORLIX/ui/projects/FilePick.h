#pragma once

// The file panel of a sheet's "Choose…" button: one existing file, on the
// sheet's window as a sheet of its own; `picked` gets the file when the
// user accepts one. No name filters: any file.

#include <functional>

#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

namespace vorlix::ui {

void pickFile(QWidget* sheetWindow, const QString& title, const QStringList& nameFilters,
              std::function<void(const QString& file)> picked);

}  // namespace vorlix::ui
