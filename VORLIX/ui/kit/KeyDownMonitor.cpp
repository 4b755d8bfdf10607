#include "ui/kit/KeyDownMonitor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "platform/WindowSystem.h"
#include "ui/kit/KeyboardLayout.h"
#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

namespace {

char32_t unshiftedCodepoint(std::uint32_t keycode) {
  const XkbTranslator* const keymap = KeyboardLayout::translator();
  return keymap != nullptr && keycode != 0 ? keymap->translate(keycode, {}).unshifted : 0;
}

// The application window (a tab) the widget is in, if any.
std::optional<WindowId> windowOf(const QWidget& widget) {
  for (const QWidget* ancestor = &widget; ancestor != nullptr; ancestor = ancestor->parentWidget()) {
    if (const auto* const window = dynamic_cast<const PlatformWindow*>(ancestor)) return window->id();
  }
  return std::nullopt;
}

KeyDownEvent keyDownEvent(const QKeyEvent& key, const QWidget& receiver) {
  return {
      .keycode = key.nativeScanCode(),
      .modifiers = keyModifiers(key.modifiers()),
      .text = key.text().toStdString(),
      .isRepeat = key.isAutoRepeat(),
      .unshiftedCodepoint = unshiftedCodepoint(key.nativeScanCode()),
      .window = windowOf(receiver),
      .platformEvent = &key,
  };
}

// A replacement with a new printable character is that character's key;
// otherwise it keeps the pressed key.
int qtKey(const KeyDownEvent& replacement, const QKeyEvent& original) {
  const QString text = QString::fromStdString(replacement.text);
  if (text == original.text() || text.size() != 1 || !text.front().isPrint()) return original.key();
  return text.front().toUpper().unicode();
}

// Where a press arrives first: the focus widget, or the window when nothing
// has focus. The same press then climbs to the parents the first one
// ignored it for, which the handlers must not see again.
bool isFirstReceiver(const QWidget& widget) {
  const QWidget* focus = QApplication::focusWidget();
  return focus ? &widget == focus : widget.isWindow();
}

class KeyDownFilter final : public QObject {
 public:
  KeyDownFilter(KeyDownMonitorCoordinator::Dispatcher dispatch, QObject* parent)
      : QObject(parent), dispatch_(std::move(dispatch)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || event == delivering_ || !watched->isWidgetType()) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (!isFirstReceiver(widget)) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const KeyDownEvent original = keyDownEvent(key, widget);
    const QPointer<QWidget> receiver(&widget);
    const std::optional<KeyDownEvent> passed = dispatch_(original);
    // A handler that closed the widget's window took the press with it.
    if (!passed || !receiver) return true;
    if (*passed == original) return false;
    deliver(widget, *passed, key);
    return true;
  }

 private:
  void deliver(QWidget& receiver, const KeyDownEvent& replacement, const QKeyEvent& original) {
    QKeyEvent synthesized(QEvent::KeyPress, qtKey(replacement, original), qtModifiers(replacement.modifiers),
                          replacement.keycode, original.nativeVirtualKey(), original.nativeModifiers(),
                          QString::fromStdString(replacement.text), replacement.isRepeat);
    QEvent* const outer = delivering_;
    delivering_ = &synthesized;
    QCoreApplication::sendEvent(&receiver, &synthesized);
    delivering_ = outer;
  }

  KeyDownMonitorCoordinator::Dispatcher dispatch_;
  // The replacement on its way, which the filter lets pass.
  QEvent* delivering_ = nullptr;
};

}  // namespace

void KeyDownMonitor::registerHandler(KeyDownMonitorCoordinator::Priority priority,
                                     KeyDownMonitorCoordinator::Handler handler) {
  [[maybe_unused]] static const bool attached = (attach(KeyDownMonitorCoordinator::shared()), true);
  KeyDownMonitorCoordinator::shared().registerHandler(priority, std::move(handler));
}

void KeyDownMonitor::attach(KeyDownMonitorCoordinator& coordinator) {
  coordinator.useMonitorInstaller([](KeyDownMonitorCoordinator::Dispatcher dispatch) {
    QCoreApplication::instance()->installEventFilter(new KeyDownFilter(std::move(dispatch), QCoreApplication::instance()));
  });
}

}  // namespace vorlix::ui
