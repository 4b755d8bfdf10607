#include "ui/terminal/windows/WindowFrame.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMoveEvent>
#include <QtGui/QResizeEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QStackedWidget>
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/NotificationCenter.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/TabStrip.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

std::vector<WindowFrame*>& openFrames() {
  static std::vector<WindowFrame*> frames;
  return frames;
}

void forget(WindowFrame* frame) { std::erase(openFrames(), frame); }

void tell(const TabPage* page, void (TerminalWindowDelegate::*event)()) {
  if (page != nullptr && page->delegate != nullptr) (page->delegate->*event)();
}

void becameKey(const TabPage* page) {
  tell(page, &TerminalWindowDelegate::windowDidBecomeKey);
  tell(page, &TerminalWindowDelegate::windowDidBecomeMain);
}

}  // namespace

WindowFrame::WindowFrame(TabPage& first)
    : group_(first.id()), strip_row_(new QWidget), strip_(new TabStrip(strip_row_)), stack_(new QStackedWidget) {
  auto* const central = new QWidget(this);
  auto* const column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* const row = new QHBoxLayout(strip_row_);
  row->addWidget(strip_, 1);
  column->addWidget(strip_row_);
  column->addWidget(stack_, 1);
  setCentralWidget(central);
  // Until its controller sizes it.
  resize(900, 600);
  connect(strip_, &TabStrip::closeRequested, this, [this](WindowId window) {
    if (TabPage* const page = pageOf(window)) page->performClose();
  });
  connect(strip_, &TabStrip::selectRequested, this, [this](WindowId window) {
    if (const TabPage* const page = pageOf(window)) selectPage(*page);
  });
  connect(strip_, &TabStrip::newTabRequested, this, [this] {
    const TabPage* const page = selectedPage();
    auto* const controller =
        page != nullptr ? dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*page)) : nullptr;
    if (controller != nullptr) ControllerActions::perform(*controller, "newWindowForTab:");
  });
  openFrames().push_back(this);
  join(first);
  showSelected();
  created().emit(*this);
}

WindowFrame::~WindowFrame() {
  forget(this);
  for (TabPage* page : pages()) page->setWindowFrame(nullptr);
}

std::vector<WindowFrame*> WindowFrame::all() { return openFrames(); }

Signal<WindowFrame&>& WindowFrame::created() {
  static Signal<WindowFrame&> made;
  return made;
}

void WindowFrame::addTitlebarAccessory(QWidget& accessory, int topInset) {
  constexpr int trailing_inset = 6;
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, topInset, trailing_inset, 0);
  column->addWidget(&accessory, 0, Qt::AlignHCenter);
  column->addStretch(1);
  static_cast<QHBoxLayout*>(strip_row_->layout())->addLayout(column);
}

std::vector<TabPage*> WindowFrame::pages() const {
  std::vector<TabPage*> pages;
  for (const WindowId window : group_.windows()) {
    if (TabPage* const page = pageOf(window)) pages.push_back(page);
  }
  return pages;
}

TabPage* WindowFrame::selectedPage() const { return pageOf(group_.selectedWindow()); }

TabPage* WindowFrame::pageOf(WindowId window) const {
  for (int index = 0; index < stack_->count(); ++index) {
    auto* const page = static_cast<TabPage*>(stack_->widget(index));
    if (page->id() == window) return page;
  }
  return nullptr;
}

bool WindowFrame::addPage(TabPage& page, TabOrdering ordering, const TabPage& anchor) {
  if (&page == &anchor) return TabGroup::refuseAdd("the page is its own anchor");
  if (page.windowFrame() == this) return TabGroup::refuseAdd("the page is in this frame already");
  if (anchor.windowFrame() != this) return TabGroup::refuseAdd("the anchor page is in another frame");
  if (WindowFrame* const before = page.windowFrame()) before->removePage(page);
  // In no group now, next to one of ours: the group takes it.
  group_.add(page.id(), ordering, anchor.id());
  join(page);
  showTitles();
  reportOcclusion();
  return true;
}

void WindowFrame::join(TabPage& page) {
  stack_->addWidget(&page);
  page.setWindowFrame(this);
}

void WindowFrame::leave(TabPage& page) {
  group_.remove(page.id());
  stack_->removeWidget(&page);
  page.hide();
  page.setWindowFrame(nullptr);
}

void WindowFrame::removePage(TabPage& page) {
  if (page.windowFrame() != this) return;
  leave(page);
  if (!group_.windows().empty()) return showSelected();
  if (!closing_) close();
}

void WindowFrame::detachPage(TabPage& page) {
  if (page.windowFrame() != this || group_.windows().size() < 2) return;
  leave(page);
  showSelected();
  auto* const own = new WindowFrame(page);
  own->setWindowFlags(windowFlags());
  own->setGeometry(geometry());
  if (isVisible()) own->show();
}

bool WindowFrame::movePage(const TabPage& page, TabOrdering ordering, const TabPage& anchor) {
  if (page.windowFrame() != this || anchor.windowFrame() != this) return false;
  if (!group_.move(page.id(), ordering, anchor.id())) return false;
  showTitles();
  return true;
}

// In the active frame the page selected becomes the key window.
bool WindowFrame::selectPage(const TabPage& page) {
  const TabPage* const before = selectedPage();
  if (!group_.select(page.id())) return false;
  showSelected();
  if (before == &page) return true;
  if (!isActiveWindow()) return true;
  tell(before, &TerminalWindowDelegate::windowDidResignKey);
  becameKey(&page);
  NotificationCenter::shared().post(WindowSystem::windowDidBecomeKey);
  return true;
}

void WindowFrame::showSelected() {
  if (TabPage* const page = selectedPage()) stack_->setCurrentWidget(page);
  showTitles();
  applySizeIncrements();
  reportOcclusion();
}

void WindowFrame::reportOcclusion() const {
  if (closing_) return;
  for (TabPage* const page : pages()) page->reportOcclusion();
}

void WindowFrame::applySizeIncrements() {
  const TabPage* const page = selectedPage();
  const std::optional<Size> step = page != nullptr ? page->contentResizeIncrements : std::nullopt;
  if (!step) {
    setSizeIncrement(0, 0);
    setBaseSize(0, 0);
    return;
  }
  setSizeIncrement(int(std::lround(step->width)), int(std::lround(step->height)));
  setBaseSize(size() - page->size());
}

void WindowFrame::showTitles() {
  strip_->showTabs(
      group_,
      [this](WindowId window) {
        const TabPage* const page = pageOf(window);
        return page != nullptr ? QString::fromStdString(page->title()) : QString();
      },
      [this](WindowId window) {
        const TabPage* const page = pageOf(window);
        return page != nullptr ? QString::fromStdString(page->keyEquivalent) : QString();
      });
  for (TabButton* const button : strip_->tabButtons()) {
    const TabPage* const page = pageOf(button->window());
    button->setToolTip(page != nullptr ? QString::fromStdString(page->tabToolTip) : QString());
  }
  const TabPage* const selected = selectedPage();
  setWindowTitle(selected != nullptr ? QString::fromStdString(selected->title()) : QString());
  setWindowFilePath(selected != nullptr && selected->representedPath ? QString::fromStdString(*selected->representedPath)
                                                                     : QString());
}

QSize WindowFrame::contentSize() const {
  int above = strip_row_->isHidden() ? 0 : strip_row_->sizeHint().height();
  // The menu bar, when the frame has one, stands above the tab row.
  if (const QWidget* const bar = menuWidget(); bar != nullptr && !bar->isHidden()) {
    above += bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
  }
  return {width(), height() - above};
}

void WindowFrame::setContentSize(QSize size) { resize(size + (this->size() - contentSize())); }

void WindowFrame::setWindowFlagShown(Qt::WindowType flag, bool on) {
  if (windowFlags().testFlag(flag) == on) return;
  const bool shown = QWidget::isVisible();
  setWindowFlag(flag, on);
  if (shown) show();
}

void WindowFrame::tellPages(void (TerminalWindowDelegate::*event)()) const {
  for (const TabPage* const page : pages()) tell(page, event);
}

void WindowFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (closing_) return;
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      becameKey(selectedPage());
    } else {
      tell(selectedPage(), &TerminalWindowDelegate::windowDidResignKey);
    }
  } else if (event->type() == QEvent::WindowStateChange) {
    const bool minimisedBefore = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
    if (minimisedBefore != isMinimized()) reportOcclusion();
  }
}

void WindowFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (!closing_) tellPages(&TerminalWindowDelegate::windowDidMove);
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!closing_) tellPages(&TerminalWindowDelegate::windowDidResize);
}

void WindowFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window exists from the first show on.
  if (QWindow* const window = windowHandle()) window->installEventFilter(this);
  reportOcclusion();
}

void WindowFrame::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  reportOcclusion();
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose) reportOcclusion();
  return QMainWindow::eventFilter(watched, event);
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  closing_ = true;
  for (TabPage* page : pages()) page->close();
  forget(this);
  deleteLater();
}

}  // namespace vorlix::ui
