#include "ui/kit/SheetKeyGuard.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>
#include <chrono>
#include <map>

#include "base/SheetKeyGate.h"

namespace vorlix::ui {
namespace {

// Where a key arrives first: the focus widget of the window it was sent to,
// or that window when nothing in it has focus (a sheet takes keys before it
// is the active window). The key then climbs to the parents the first one
// ignored it for, and is judged once.
bool isFirstKeyReceiver(const QWidget& widget) {
  const QWidget* const focus = widget.window()->focusWidget();
  return focus != nullptr ? &widget == focus : widget.isWindow();
}

bool isSheet(const QWidget& widget) { return widget.isWindow() && widget.windowModality() != Qt::NonModal; }

bool editsText(const QWidget& widget) {
  if (const auto* const line = qobject_cast<const QLineEdit*>(&widget)) return !line->isReadOnly();
  if (const auto* const text = qobject_cast<const QTextEdit*>(&widget)) return !text->isReadOnly();
  if (const auto* const plain = qobject_cast<const QPlainTextEdit*>(&widget)) return !plain->isReadOnly();
  return qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

// Return, Escape and Tab act on the sheet from a field too (they press its
// default button, cancel it or move to a button), and so does an Alt chord
// (a button's mnemonic); Ctrl chords edit the field.
bool answers(const QKeyEvent& key, const QWidget& receiver) {
  if (!editsText(receiver)) return true;
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return true;
    default:
      return (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
  }
}

SheetKeyGate::Key gateKey(const QKeyEvent& key, const QWidget& receiver) {
  using Stroke = SheetKeyGate::Stroke;
  const Stroke stroke = key.isAutoRepeat() ? Stroke::repeat
                        : key.type() == QEvent::KeyRelease ? Stroke::release
                                                           : Stroke::press;
  // Synthetic keys carry no scan code; their Qt key tells them apart.
  const auto code = key.nativeScanCode() != 0 ? key.nativeScanCode() : static_cast<std::uint32_t>(key.key());
  return {stroke, code, answers(key, receiver)};
}

class SheetKeyFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    switch (event->type()) {
      case QEvent::Show:
        if (isSheet(widget)) shown(widget);
        return false;
      case QEvent::Hide:
        if (isSheet(widget)) forget(widget);
        return false;
      case QEvent::ShortcutOverride:
        return overrideShortcut(widget, static_cast<QKeyEvent&>(*event));
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return refuses(widget, static_cast<const QKeyEvent&>(*event));
      default:
        return false;
    }
  }

 private:
  struct Shown {
    SheetKeyGate gate;
    // A sheet deleted while shown gets no Hide.
    QMetaObject::Connection destroyed;
  };

  void shown(QWidget& sheet) {
    forget(sheet);
    const auto interval = std::chrono::milliseconds(QApplication::doubleClickInterval());
    const QMetaObject::Connection destroyed =
        QObject::connect(&sheet, &QObject::destroyed, this, [this, &sheet] { shown_.erase(&sheet); });
    shown_.emplace(&sheet, Shown{SheetKeyGate(SheetKeyGate::Clock::now(), interval), destroyed});
  }

  void forget(const QWidget& sheet) {
    const auto found = shown_.find(&sheet);
    if (found == shown_.end()) return;
    QObject::disconnect(found->second.destroyed);
    shown_.erase(found);
  }

  SheetKeyGate* gateOf(const QWidget& widget) {
    const auto found = shown_.find(widget.window());
    return found != shown_.end() ? &found->second.gate : nullptr;
  }

  // A shortcut of the sheet (a button's mnemonic) would act before the key
  // reaches the gate: a refused press is taken as the sheet's own key, so
  // that it comes as a key press, which is then refused.
  bool overrideShortcut(const QWidget& widget, QKeyEvent& key) {
    const SheetKeyGate* const gate = gateOf(widget);
    if (gate == nullptr || !isFirstKeyReceiver(widget) || !answers(key, widget)) return false;
    if (!gate->refusesPressAt(SheetKeyGate::Clock::now())) return false;
    key.accept();
    return true;
  }

  bool refuses(const QWidget& widget, const QKeyEvent& key) {
    SheetKeyGate* const gate = gateOf(widget);
    if (gate == nullptr || !isFirstKeyReceiver(widget)) return false;
    return !gate->admits(gateKey(key, widget), SheetKeyGate::Clock::now());
  }

  std::map<const QWidget*, Shown> shown_;
};

}  // namespace

SheetKeyGuard::SheetKeyGuard() : filter_(std::make_unique<SheetKeyFilter>()) {
  QCoreApplication::instance()->installEventFilter(filter_.get());
}

// Deleting the filter takes it off the application.
SheetKeyGuard::~SheetKeyGuard() = default;

}  // namespace vorlix::ui
