/*
 * Watches the mouse presses of the whole application and turns a Ctrl-click or Super-click on a
 * pane into opening the link or file reference under it. A press goes from the event filter to
 * handle(), which checks the button and modifiers, finds the pane around the receiver and passes
 * the point on to FileLineColClick with the openers. The result travels back as the filter's own:
 * true ends the press there, false lets it continue.
 */
#include "ui/terminal/FileLineColClickInstaller.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include "bridge/SurfaceViewModel.h"
#include "terminal/addons/EditorOpener.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {
namespace {

// The press arrives at an inner widget such as the pane's canvas, so the parents are climbed until
// a SurfaceView is met. Null for an object that is no widget or lies outside a pane.
SurfaceView* surfaceViewAround(QObject& receiver) {
  for (QWidget* widget = qobject_cast<QWidget*>(&receiver); widget != nullptr; widget = widget->parentWidget()) {
    if (auto* const view = dynamic_cast<SurfaceView*>(widget)) return view;
  }
  return nullptr;
}

}  // namespace

class FileLineColClickInstaller::Monitor final : public QObject {
 public:
  explicit Monitor(FileLineColClickInstaller& installer) : installer_(installer) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    // The cast holds because the type was checked just above.
    return installer_.handle(*watched, static_cast<const QMouseEvent&>(*event));
  }

 private:
  FileLineColClickInstaller& installer_;
};

FileLineColClickInstaller& FileLineColClickInstaller::shared() {
  // Never deleted, so its destructor does not run at exit.
  static auto* installer = new FileLineColClickInstaller();
  return *installer;
}

FileLineColClickInstaller::FileLineColClickInstaller(FileLineColClick::Openers openers)
    : openers_(std::move(openers)) {}

FileLineColClickInstaller::~FileLineColClickInstaller() {
  // The application object may already be gone, and its filter list with it.
  if (monitor_ != nullptr && qApp != nullptr) qApp->removeEventFilter(monitor_.get());
}

FileLineColClick::Openers FileLineColClickInstaller::desktopOpeners() {
  return {.openAddress =
              [](const std::string& address) {
                const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
                // Text without a scheme, such as src/main.c, and file: addresses are declined
                // here.
                if (!url.isValid() || url.scheme().isEmpty() || url.isLocalFile()) return false;
                QDesktopServices::openUrl(url);
                return true;
              },
          .openInEditor = [](std::string_view text, const std::optional<std::string>& folder) {
            return EditorOpener::openToken(text, folder);
          }};
}

void FileLineColClickInstaller::installAtFirstTreeChange() {
  tree_changes_.observe(BaseTerminalController::surfaceTreeChanged, nullptr,
                        [this](const Notification&) { installMonitor(); });
}

void FileLineColClickInstaller::installMonitor() {
  // Later tree changes call this again and stop here, so one filter serves for good.
  if (monitor_ != nullptr || qApp == nullptr) return;
  monitor_ = std::make_unique<Monitor>(*this);
  qApp->installEventFilter(monitor_.get());
}

bool FileLineColClickInstaller::handle(QObject& receiver, const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return false;
  if (!(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  SurfaceView* const view = surfaceViewAround(receiver);
  if (view == nullptr) return false;
  // Global coordinates are the common ground: the event's local position belongs to the receiver,
  // which need not be the view.
  return openLink(*view, view->mapFromGlobal(event.globalPosition()));
}

bool FileLineColClickInstaller::openLink(SurfaceView& view, QPointF point) {
  return FileLineColClick::openLink(*view.model(), {point.x(), point.y()},
                                    {static_cast<double>(view.width()), static_cast<double>(view.height())}, openers_);
}

}  // namespace vorlix::ui
