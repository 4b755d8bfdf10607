#include "ui/app/ControlCommands.h"

#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageWriter>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>
#include <climits>
#include <string>

#include "shell/AppDelegate.h"
#include "ui/app/ControlRegistry.h"
#include "ui/app/LayoutLint.h"
#include "ui/app/StateReadout.h"
#include "ui/surface/UsKeyboard.h"
#include "ui/app/ViewportText.h"
#include "ui/app/WindowWatch.h"
#include "ui/kit/FrameCounter.h"

namespace vorlix::ui {
namespace {

constexpr int default_frame_timeout_ms = 5000;

Json success() { return {{"ok", true}}; }

void ping(const Json&, WindowWatch&, TestControl::Reply reply) {
  Json answer = success();
  answer["pid"] = ::getpid();
  reply(std::move(answer));
}

// A PNG of the active window at its device pixel ratio, written whole or
// not at all.
void grab(const Json& request, WindowWatch& windows, TestControl::Reply reply) {
  const auto path = request.find("path");
  if (path == request.end() || !path->is_string() || !path->get_ref<const std::string&>().starts_with('/')) {
    return reply(failure("path must be absolute"));
  }
  // "screen": true takes the whole screen, the window's menus and popups
  // included.
  const auto screenFlag = request.find("screen");
  const bool wholeScreen = screenFlag != request.end() && screenFlag->is_boolean() && screenFlag->get<bool>();
  QWidget* const window = windows.activeWindow();
  if (window == nullptr && !wholeScreen) return reply(failure("no active window"));
  const std::string& name = path->get_ref<const std::string&>();
  QScreen* const screen = QGuiApplication::primaryScreen();
  if (wholeScreen && screen == nullptr) return reply(failure("no screen"));
  const QImage image = wholeScreen ? screen->grabWindow(0).toImage() : window->grab().toImage();
  QSaveFile file(QString::fromStdString(name));
  QImageWriter writer(&file, "PNG");
  const auto cannotWrite = [&](const QString& reason) {
    reply(failure("cannot write " + name + ": " + reason.toStdString()));
  };
  if (!file.open(QIODevice::WriteOnly)) return cannotWrite(file.errorString());
  if (!writer.write(image)) return cannotWrite(writer.errorString());
  if (!file.commit()) return cannotWrite(file.errorString());
  Json answer = success();
  answer["path"] = name;
  answer["width"] = image.width();
  answer["height"] = image.height();
  reply(std::move(answer));
}

// The focused pane's viewport, or that of the pane "pane" names.
void text(const Json& request, WindowWatch& windows, TestControl::Reply reply) {
  const auto& rows = ControlRegistry::shared().pane_rows;
  QWidget* pane = nullptr;
  if (const auto named = request.find("pane"); named != request.end()) {
    if (!named->is_string()) return reply(failure("bad request"));
    const std::string& id = named->get_ref<const std::string&>();
    pane = paneView(windows, id);
    if (pane == nullptr || !rows) return reply(failure("no pane " + id));
  } else {
    pane = focusedPaneView(windows);
    if (pane == nullptr || !rows) return reply(failure("no focused pane"));
  }
  Json answer = success();
  answer["text"] = viewportText(rows(pane));
  reply(std::move(answer));
}

// Answers once `painter` (a window, or the focused pane whose canvas shows
// the core's frames) has finished a frame that began after the request, or
// when the time is up.
class FrameWait : public QObject {
 public:
  FrameWait(QWidget* painter, int timeout_ms, TestControl::Reply reply, QObject* parent)
      : QObject(parent), painter_(painter), after_(FrameCounter::shared().lastBegun()), reply_(std::move(reply)) {
    QObject::connect(&FrameCounter::shared(), &FrameCounter::frameFinished, this,
                     [this](QWidget* painted, quint64 ticket, quint64 frame) {
                       if (painted != painter_ || ticket <= after_) return;
                       Json answer = success();
                       answer["frame"] = frame;
                       finish(std::move(answer));
                     });
    QTimer::singleShot(timeout_ms, this, [this] { finish(failure("timeout")); });
  }

 private:
  void finish(Json answer) {
    if (!reply_) return;
    std::exchange(reply_, nullptr)(std::move(answer));
    deleteLater();
  }

  QPointer<QWidget> painter_;
  std::uint64_t after_;
  TestControl::Reply reply_;
};

void waitFrame(const Json& request, WindowWatch& windows, TestControl::Reply reply) {
  int timeout_ms = default_frame_timeout_ms;
  if (const auto given = request.find("timeout_ms"); given != request.end()) {
    if (!given->is_number_unsigned() || given->get<std::uint64_t>() > std::uint64_t(INT_MAX)) {
      return reply(failure("bad request"));
    }
    timeout_ms = given->get<int>();
  }
  // A pane's next frame is the core's to draw; a window is asked for one.
  if (QWidget* const pane = focusedPaneView(windows)) {
    new FrameWait(pane, timeout_ms, std::move(reply), &windows);
    return;
  }
  QWidget* const window = windows.activeWindow();
  if (window == nullptr) return reply(failure("no active window"));
  new FrameWait(window, timeout_ms, std::move(reply), &windows);
  window->update();
}

void state(const Json&, WindowWatch& windows, TestControl::Reply reply) {
  Json answer = success();
  answer["state"] = stateReadout(windows);
  reply(std::move(answer));
}

// Presses and releases each key that types the text, as the window system
// would deliver them to the focused pane.
void type(const Json& request, WindowWatch& windows, TestControl::Reply reply) {
  const auto given = request.find("text");
  if (given == request.end() || !given->is_string()) return reply(failure("bad request"));
  QWidget* const pane = focusedPaneView(windows);
  if (pane == nullptr) return reply(failure("no focused pane"));
  const auto keys = usKeysTyping(given->get_ref<const std::string&>());
  if (!keys) return reply(failure(keys.error()));
  const QPointer<QWidget> target = pane;
  for (const UsKey& key : *keys) {
    const Qt::KeyboardModifiers modifiers = key.shift ? Qt::ShiftModifier : Qt::NoModifier;
    const quint32 native_modifiers = key.shift ? 1 : 0;  // X11's ShiftMask
    const QString text = QString::fromUcs4(&key.character, 1);
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      // A key may close the pane.
      if (target.isNull()) return reply(failure("the pane closed"));
      QKeyEvent event(type, key.qt_key, modifiers, key.keycode, key.keysym, native_modifiers, text);
      QCoreApplication::sendEvent(target, &event);
    }
  }
  reply(success());
}

// What is cut or overlaps in the active window.
void layoutLintOfActive(const Json&, WindowWatch& windows, TestControl::Reply reply) {
  const QWidget* const window = windows.activeWindow();
  if (window == nullptr) return reply(failure("no active window"));
  Json answer = success();
  answer["findings"] = layoutLint(*window);
  reply(std::move(answer));
}

// Quits as the Quit menu item does, through the quit's questions and its
// termination; "force": true asks nothing, as a quit by a signal. Answers
// once the quit is decided; an accepted one's answer goes out as the
// application ends.
void quit(const Json& request, WindowWatch&, TestControl::Reply reply) {
  const auto force = request.find("force");
  if (force != request.end() && !force->is_boolean()) return reply(failure("force must be true or false"));
  AppDelegate* const delegate = AppDelegate::shared();
  if (delegate == nullptr) return reply(failure("no application delegate"));
  delegate->terminate(force == request.end() || !force->get<bool>());
  reply(delegate->isTerminating() ? success() : failure("the quit was cancelled"));
}

constexpr BuiltinCommand builtins[] = {
    {"ping", ping}, {"grab", grab}, {"text", text}, {"wait-frame", waitFrame}, {"state", state}, {"type", type},
    {"layout-lint", layoutLintOfActive}, {"quit", quit},
};

}  // namespace

std::span<const BuiltinCommand> builtinCommands() { return builtins; }

Json failure(std::string_view error) { return {{"ok", false}, {"error", error}}; }

}  // namespace vorlix::ui
