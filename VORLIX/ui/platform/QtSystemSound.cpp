/*
 * Sends beeps asked of the installed SystemSound to QApplication; destruction reinstalls the
 * previous one.
 */
#include "ui/platform/QtSystemSound.h"

#include <QtWidgets/QApplication>

namespace vorlix::ui {

QtSystemSound::QtSystemSound() : previous_(installed()) { install(this); }

QtSystemSound::~QtSystemSound() { install(previous_); }

void QtSystemSound::beep() { QApplication::beep(); }

}  // namespace vorlix::ui
