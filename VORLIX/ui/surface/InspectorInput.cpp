/*
 * Translates a widget's Qt events into calls on an InspectorPort. The constructor installs the
 * object as the view's event filter and sets the focus, tracking and input method attributes
 * without which some of these events would not arrive. Input events are consumed, even where
 * nothing is forwarded; resize and focus events are passed on, so the view still handles them. A
 * key press goes out twice, first as a key and then as the text it types, while input methods
 * deliver text by composed().
 */
#include "ui/surface/InspectorInput.h"

#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <optional>

#include "bridge/InspectorPort.h"
#include "bridge/ModifierKeys.h"
#include "ui/surface/UsKeyboard.h"

namespace vorlix::ui {
namespace {

constexpr double angleUnitsPerNotch = 120;
// X11's LockMask in a key event's native modifiers: the state before the key.
constexpr quint32 capsLockState = 0x2;

std::uint32_t keycodeOf(const QKeyEvent& event) {
  // Events without a native scan code, such as synthesized ones, get the keycode their Qt key has
  // on a US keyboard.
  return event.nativeScanCode() != 0 ? event.nativeScanCode() : usKeycodeOf(event.key());
}

Input::Mods modsOf(const QKeyEvent& event) {
  // Qt's own modifiers have no flag for Caps Lock, so it is read from the native ones.
  return modsFromQt(event.modifiers(), (event.nativeModifiers() & capsLockState) != 0);
}

// Control characters and DEL are the key's commands, not text it types.
bool printable(const QString& text) { return !text.isEmpty() && text.front() >= u' ' && text.front() != u'\x7f'; }

// The left and right buttons; the inspector takes no other.
std::optional<Input::MouseButton> inspectorButton(Qt::MouseButton button) {
  const Input::MouseButton mapped = mouseButtonFromQt(button);
  if (mapped == Input::MouseButton::left || mapped == Input::MouseButton::right) return mapped;
  return std::nullopt;
}

}  // namespace

InspectorInput::InspectorInput(QWidget& view, InspectorPort& port) : QObject(&view), view_(view), port_(port) {
  view_.setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held.
  view_.setMouseTracking(true);
  view_.setAttribute(Qt::WA_InputMethodEnabled);
  view_.installEventFilter(this);
}

void InspectorInput::updateSize() {
  // An empty frame has no scale; nothing is drawn into it either.
  if (view_.width() <= 0 || view_.height() <= 0) return;
  const double ratio = view_.devicePixelRatioF();
  const double pixelWidth = view_.width() * ratio, pixelHeight = view_.height() * ratio;
  port_.setContentScale(pixelWidth / view_.width(), pixelHeight / view_.height());
  // The size is cut to whole pixels, the scale is not: a view 301 wide at ratio 1.5 has 451.5
  // pixels and reports 451, with a scale of 1.5.
  port_.setSize(static_cast<std::uint32_t>(pixelWidth), static_cast<std::uint32_t>(pixelHeight));
}

bool InspectorInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_) return false;
  switch (event->type()) {
    case QEvent::Resize:
      updateSize();
      return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      port_.setFocus(event->type() == QEvent::FocusIn);
      return false;
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a double click; left out, that click would
    // arrive as a release alone.
    case QEvent::MouseButtonDblClick:
      button(static_cast<const QMouseEvent&>(*event), Input::MouseState::press);
      return true;
    case QEvent::MouseButtonRelease:
      button(static_cast<const QMouseEvent&>(*event), Input::MouseState::release);
      return true;
    case QEvent::MouseMove:
      moved(static_cast<const QMouseEvent&>(*event));
      return true;
    case QEvent::Wheel:
      wheel(static_cast<const QWheelEvent&>(*event));
      return true;
    case QEvent::KeyPress:
      key(static_cast<const QKeyEvent&>(*event), true);
      // Auto-repeated presses come through here too, so a held key goes on typing.
      typed(static_cast<const QKeyEvent&>(*event));
      return true;
    case QEvent::KeyRelease:
      // A held key repeats as releases and presses both: only the last
      // release is one.
      if (!static_cast<const QKeyEvent&>(*event).isAutoRepeat()) key(static_cast<const QKeyEvent&>(*event), false);
      return true;
    case QEvent::InputMethod:
      composed(static_cast<const QInputMethodEvent&>(*event));
      return true;
    case QEvent::InputMethodQuery:
      answer(static_cast<QInputMethodQueryEvent&>(*event));
      return true;
    default:
      return false;
  }
}

void InspectorInput::button(const QMouseEvent& event, Input::MouseState state) {
  if (const std::optional<Input::MouseButton> pressed = inspectorButton(event.button())) {
    // Mouse events carry no native modifiers to read Caps Lock from, so it is passed as off.
    port_.mouseButton(state, *pressed, modsFromQt(event.modifiers(), false));
  }
}

// Moves with no button held, and drags of the left one.
void InspectorInput::moved(const QMouseEvent& event) {
  const Qt::MouseButtons held = event.buttons();
  if (held == Qt::NoButton || held.testFlag(Qt::LeftButton)) port_.mousePos(event.position().x(), event.position().y());
}

void InspectorInput::wheel(const QWheelEvent& event) {
  // Every wheel event's phase goes through the tracker, whichever kind of delta the event has.
  const Input::Momentum momentum = scroll_momentum_.next(event.phase());
  if (!event.pixelDelta().isNull()) {
    const QPoint pixels = event.pixelDelta();
    port_.mouseScroll(pixels.x(), pixels.y(), Input::scrollMods(true, momentum));
  } else {
    // Devices without pixel deltas report angles: 240 units become 2 notches, and a fine wheel's
    // 30 become 0.25.
    const QPointF notches = QPointF(event.angleDelta()) / angleUnitsPerNotch;
    port_.mouseScroll(notches.x(), notches.y(), Input::scrollMods(false, momentum));
  }
}

void InspectorInput::key(const QKeyEvent& event, bool pressed) {
  const std::uint32_t keycode = keycodeOf(event);
  if (Input::modifierKeyOf(keycode)) {
    // A modifier key goes out only as the change worked out from its keycode, direction and the
    // modifiers; if there is none, nothing is sent. Either way it never reaches the path for
    // ordinary keys.
    if (const auto change = Input::modifierKeyChange(keycode, pressed, modsOf(event))) {
      port_.key(change->action, change->key, change->mods);
    }
    return;
  }
  const std::optional<Input::Key> physical = Input::keyForKeyCode(keycode);
  // A key without a mapping sends no key event, but eventFilter() still passes on the text of its
  // press.
  if (!physical) return;
  const Input::Action action =
      !pressed ? Input::Action::release : event.isAutoRepeat() ? Input::Action::repeat : Input::Action::press;
  port_.key(action, *physical, modsOf(event));
}

void InspectorInput::typed(const QKeyEvent& event) {
  // Enter, or Ctrl+C with its control character, has been sent as a key already and must not
  // arrive as text as well.
  if (printable(event.text())) port_.text(event.text().toStdString());
}

void InspectorInput::composed(const QInputMethodEvent& event) {
  if (!event.commitString().isEmpty()) port_.text(event.commitString().toStdString());
  // Each event carries the whole preedit, so it replaces the last one; an empty one ends the
  // composition.
  marked_text_ = event.preeditString();
}

// The inspector has no caret to place a candidate window by.
void InspectorInput::answer(QInputMethodQueryEvent& query) const {
  for (const Qt::InputMethodQuery asked : {Qt::ImEnabled, Qt::ImCursorRectangle}) {
    // Only what was asked for is answered, the cursor rectangle with an empty one.
    if (!query.queries().testFlag(asked)) continue;
    query.setValue(asked, asked == Qt::ImEnabled ? QVariant(true) : QVariant(QRect()));
  }
  query.accept();
}

}  // namespace vorlix::ui
