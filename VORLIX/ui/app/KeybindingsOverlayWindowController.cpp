/*
 * Puts the cheatsheet up as a separate window over the active window's frame and takes it down
 * again. Showing builds the window at zero opacity and fades it to 1. Hiding gives up the pointer
 * first, fades the window back to 0 and closes it when the fade ends. The controller holds one
 * window at a time, though an earlier one may still be fading out.
 */
#include "ui/app/KeybindingsOverlayWindowController.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include "shell/prefs/MotionPreferences.h"
#include "ui/app/KeybindingsOverlayView.h"

namespace vorlix::ui {

namespace {

int fadeDuration() {
  return MotionPreferences::shared().shouldReduceMotion() ? 0 : KeybindingsOverlayWindowController::fadeMilliseconds;
}

// Runs the fade; done, if given, runs when it ends.
void fade(QWidget& panel, double to, std::function<void()> done = {}) {
  // A child of the panel, so a panel deleted during a fade takes its animation along. No start
  // value is set, so the fade begins from the opacity the panel has at that moment.
  auto* const animation = new QPropertyAnimation(&panel, "windowOpacity", &panel);
  animation->setDuration(fadeDuration());
  animation->setEndValue(to);
  if (done) QObject::connect(animation, &QPropertyAnimation::finished, &panel, std::move(done));
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QWidget* makePanel(const QRect& frame) {
  auto* const panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  panel->setAttribute(Qt::WA_TranslucentBackground);
  panel->setAttribute(Qt::WA_ShowWithoutActivating);
  // Lets the close at the end of hide()'s fade delete the panel, which by then has no other owner.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setFocusPolicy(Qt::NoFocus);
  panel->setObjectName(QStringLiteral("shortcutCheatsheet"));
  auto* const layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new KeybindingsOverlayView(KeybindingsCheatsheet::sections()));
  panel->setGeometry(frame);
  return panel;
}

}  // namespace

// A panel already fading out is no longer held here and deletes itself.
KeybindingsOverlayWindowController::~KeybindingsOverlayWindowController() { delete panel_; }

void KeybindingsOverlayWindowController::show() {
  QWidget* const host = QApplication::activeWindow();
  if (panel_) {
    if (host != nullptr) panel_->setGeometry(host->frameGeometry());
    return;
  }
  if (host == nullptr) return;
  panel_ = makePanel(host->frameGeometry());
  panel_->setWindowOpacity(0);
  panel_->show();
  fade(*panel_, 1);
}

void KeybindingsOverlayWindowController::hide() {
  if (!panel_) return;
  // Taken at once, so that a show during the fade builds a new window.
  QWidget* const leaving = panel_;
  panel_ = nullptr;
  fade(*leaving, 0, [leaving] { leaving->close(); });
}

}  // namespace vorlix::ui
