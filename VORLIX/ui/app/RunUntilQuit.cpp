#include "ui/app/RunUntilQuit.h"

#include <QtWidgets/QApplication>

#include "base/Defaults.h"

namespace vorlix::ui {

int runUntilQuit() {
  const int status = QApplication::exec();
  // Changes of the last turn, and of quitting itself, have had no turn to be
  // written on.
  Defaults::standard().flush();
  return status;
}

}  // namespace vorlix::ui
