#include "ui/kit/Backport.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>
#include <memory>

#include "ui/kit/Cursor.h"
#include "ui/kit/QtKeyModifiers.h"

namespace vorlix::ui {

namespace {

// Pointer styles have no context-menu, crosshair or not-allowed shape.
CursorStyle pointerStyleShown(CursorStyle style) {
  switch (style) {
    case CursorStyle::contextMenu:
    case CursorStyle::crosshair:
    case CursorStyle::operationNotAllowed:
      return CursorStyle::defaultStyle;
    default:
      return style;
  }
}

// Qt sends a held key's auto-repeat as release and press pairs; the pair's
// press is the repeat and its release belongs to no phase.
std::optional<BackportKeyPressPhase> keyPressPhase(const QEvent& event) {
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::KeyRelease) return std::nullopt;
  const bool repeated = static_cast<const QKeyEvent&>(event).isAutoRepeat();
  if (event.type() == QEvent::KeyPress) return repeated ? BackportKeyPressPhase::repeat : BackportKeyPressPhase::down;
  if (repeated) return std::nullopt;
  return BackportKeyPressPhase::up;
}

class KeyPressFilter final : public QObject {
 public:
  KeyPressFilter(BackportKeyPressPhases phases, Backport::KeyPressAction action, QWidget& widget)
      : QObject(&widget), phases_(phases), action_(std::make_shared<Backport::KeyPressAction>(std::move(action))) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const std::optional<BackportKeyPressPhase> phase = keyPressPhase(*event);
    if (!phase || !phases_.testFlag(*phase)) return false;
    // The action may delete the widget and with it this filter and the
    // action itself.
    const std::shared_ptr<Backport::KeyPressAction> action = action_;
    const QPointer<QObject> receiver(watched);
    const BackportKeyPressResult result = (*action)(keyModifiers(static_cast<const QKeyEvent&>(*event).modifiers()));
    return result == BackportKeyPressResult::handled || !receiver;
  }

 private:
  BackportKeyPressPhases phases_;
  std::shared_ptr<Backport::KeyPressAction> action_;
};

}  // namespace

void Backport::pointerStyle(QWidget& widget, std::optional<CursorStyle> style) {
  if (style) {
    widget.setCursor(Cursor::systemCursor(pointerStyleShown(*style)));
  } else {
    widget.unsetCursor();
  }
}

void Backport::onKeyPress(QWidget& widget, BackportKeyPressPhases phases, KeyPressAction action) {
  widget.installEventFilter(new KeyPressFilter(phases, std::move(action), widget));
}

}  // namespace vorlix::ui
