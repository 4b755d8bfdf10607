#include "ui/kit/DetachedWindow.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <map>

#include "base/MainThread.h"

namespace vorlix::ui {

namespace {

// Forgets its window's identifier when the window closes, and when it is
// destroyed (the watcher, its child, goes with it).
class CloseWatcher final : public QObject {
 public:
  CloseWatcher(QWidget& window, std::string id) : QObject(&window), id_(std::move(id)) {
    window.installEventFilter(this);
  }
  ~CloseWatcher() override;

  // No longer watching: no event reaches it from now on.
  void stop() {
    parent()->removeEventFilter(this);
    deleteLater();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) DetachedWindow::forget(id_);
    return false;
  }

 private:
  std::string id_;
};

struct Registry {
  std::map<std::string, QPointer<QWidget>, std::less<>> windows;
  std::map<std::string, QPointer<CloseWatcher>, std::less<>> observers;
};

Registry& registry() {
  assertMainThread("DetachedWindow");
  static auto* const tables = new Registry;
  return *tables;
}

template <class Table>
std::vector<std::string> keys(const Table& table) {
  std::vector<std::string> ids;
  for (const auto& [id, entry] : table) ids.push_back(id);
  return ids;
}

CloseWatcher::~CloseWatcher() {
  // Destroyed with its window while still the one watching: forget it.
  Registry& tables = registry();
  const auto observer = tables.observers.find(id_);
  if (observer == tables.observers.end() || observer->second != this) return;
  tables.observers.erase(observer);
  tables.windows.erase(id_);
}

}  // namespace

QWidget* DetachedWindow::window(std::string_view id) {
  Registry& tables = registry();
  const auto found = tables.windows.find(id);
  return found == tables.windows.end() ? nullptr : found->second.data();
}

void DetachedWindow::registerWindow(QWidget& window, std::string id) {
  // An earlier window's watcher would forget this one when that one closes.
  forget(id);
  Registry& tables = registry();
  tables.windows.insert_or_assign(id, QPointer<QWidget>(&window));
  auto* const watcher = new CloseWatcher(window, id);
  tables.observers.insert_or_assign(std::move(id), QPointer<CloseWatcher>(watcher));
}

void DetachedWindow::forget(std::string_view id) {
  Registry& tables = registry();
  if (const auto found = tables.windows.find(id); found != tables.windows.end()) tables.windows.erase(found);
  const auto observer = tables.observers.find(id);
  if (observer == tables.observers.end()) return;
  const QPointer<CloseWatcher> watcher = observer->second;
  tables.observers.erase(observer);
  if (watcher) watcher->stop();
}

std::vector<std::string> DetachedWindow::windowIds() { return keys(registry().windows); }
std::vector<std::string> DetachedWindow::watchedIds() { return keys(registry().observers); }

}  // namespace vorlix::ui
