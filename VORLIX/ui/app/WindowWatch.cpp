#include "ui/app/WindowWatch.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "ui/kit/FrameCounter.h"

namespace vorlix::ui {
namespace {

// Properties the watch keeps on each window, so that they go with it.
constexpr const char* number_property = "vorlixTestWindowNumber";
constexpr const char* shown_property = "vorlixTestWindowShown";

bool isWindow(const QObject* object) {
  if (!object->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(object);
  return widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog;
}

// A widget without a parent is a window too, though it is no window until
// it has been shown (or made native), as a page before it joins a window.
bool isShownWindow(QWidget* widget) { return isWindow(widget) && widget->windowHandle() != nullptr; }

}  // namespace

WindowWatch::WindowWatch() { qApp->installEventFilter(this); }

WindowWatch::~WindowWatch() { qApp->removeEventFilter(this); }

std::uint64_t WindowWatch::numberOf(QWidget* window) {
  const QVariant number = window->property(number_property);
  if (number.isValid()) return number.toULongLong();
  window->setProperty(number_property, QVariant::fromValue(++windows_seen_));
  return windows_seen_;
}

std::vector<QWidget*> WindowWatch::windows() {
  std::vector<std::pair<std::uint64_t, QWidget*>> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (isShownWindow(widget)) found.emplace_back(numberOf(widget), widget);
  }
  std::ranges::sort(found);
  std::vector<QWidget*> windows;
  for (const auto& [number, window] : found) windows.push_back(window);
  return windows;
}

std::string WindowWatch::idOf(QWidget* window) { return "w" + std::to_string(numberOf(window)); }

QWidget* WindowWatch::activeWindow() {
  QWidget* const focused = QApplication::activeWindow();
  return focused != nullptr ? focused : shownLast();
}

QWidget* WindowWatch::shownLast() {
  QWidget* last = nullptr;
  std::uint64_t last_shown = 0;
  for (QWidget* window : windows()) {
    const std::uint64_t shown = window->property(shown_property).toULongLong();
    if (window->isVisible() && shown >= last_shown) {
      last = window;
      last_shown = shown;
    }
  }
  return last;
}

bool WindowWatch::eventFilter(QObject* watched, QEvent* event) {
  if (!isWindow(watched)) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Show) {
    numberOf(window);
    window->setProperty(shown_property, QVariant::fromValue(++shows_));
  } else if (event->type() == QEvent::Paint) {
    // A window paints itself first and its children after it, all within
    // this turn of the event loop: the frame has finished on the next turn.
    const std::uint64_t ticket = FrameCounter::shared().beginFrame();
    QTimer::singleShot(0, window, [window, ticket] { FrameCounter::shared().finishFrame(window, ticket); });
  }
  return false;
}

}  // namespace vorlix::ui
