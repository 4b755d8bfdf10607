/*
 * Lets a tab page act as a window of its own towards the application's logic, while the real Qt
 * window is the WindowFrame that holds the page and may hold others. Geometry, flags and
 * visibility are read from the frame and requests are passed on to it; a page without a frame
 * ignores them or answers with an empty value. setContent builds the zoomed content beside the
 * optional sidebars. close notifies the observers and the delegate while the page is still in its
 * frame, then takes it out and leaves the deletion to the event loop.
 */
#include "ui/terminal/windows/TabPage.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QBoxLayout>

#include "base/NotificationCenter.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/windows/TabContextMenu.h"
#include "terminal/windows/WindowZoom.h"
#include "ui/kit/FullscreenWindowAdapter.h"
#include "ui/surface/SurfaceView.h"
#include "ui/terminal/windows/FloatingPane.h"
#include "ui/terminal/windows/QtWindowSystem.h"
#include "ui/terminal/windows/TerminalViewContainer.h"
#include "ui/terminal/windows/WindowZoomContainerView.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

WindowId nextPageId() {
  // The count goes up before it is used, so the first page gets 1 and 0 is never handed out. It is
  // unguarded, so pages must be made on one thread.
  static std::uint64_t last = 0;
  return WindowId{++last};
}

// The compositor places a Wayland window; it takes only a size.
bool placesWindowsItself() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

QSize qtSize(Size size) { return {int(std::lround(size.width)), int(std::lround(size.height))}; }

// Kept inside a function so that it exists by its first use, in whatever order the program's
// static objects are constructed. It is empty until a maker is installed.
TabPage::LeftSidebarMaker& installedLeftSidebarMaker() {
  static TabPage::LeftSidebarMaker maker;
  return maker;
}

TabPage::SidebarArrangementMaker& installedSidebarArrangementMaker() {
  static TabPage::SidebarArrangementMaker maker;
  return maker;
}

}  // namespace

TabPage::TabPage() : id_(nextPageId()) {
  // The left sidebar, when there is one, the content, then the right sidebar.
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The row's reset-zoom button follows the turn after the tab's.
  zoom_shown_ = viewModel.isSurfaceZoomed.observe([this](bool) {
    if (frame_ != nullptr) frame_->showLook();
  });
  TabContextMenu::observeTabMenus(menus_, *this);
}

TabPage::~TabPage() {
  // Leaves the frame before the page is taken apart, so that the frame does not keep a pointer to
  // a dead page.
  if (frame_ != nullptr) frame_->removePage(*this);
  // The content observes the controller, which goes with the members.
  delete zoom_;
}

void TabPage::setController(std::shared_ptr<TerminalWindowDelegate> controller) {
  // The raw pointer has to be taken before the move, which leaves the argument empty. The delegate
  // lives as long as controller_ owns it.
  delegate = controller.get();
  controller_ = std::move(controller);
}

void TabPage::setWindowFrame(WindowFrame* frame) {
  if (frame == frame_) return;
  frame_ = frame;
  // The adapter was made for the old frame. Dropping it makes fullscreenWindow build one for the
  // new frame when next asked.
  fullscreen_.reset();
}

void TabPage::setDecorated(bool decorated) {
  if (frame_ != nullptr) frame_->setWindowFlagShown(Qt::FramelessWindowHint, !decorated);
}

void TabPage::hideWindowButtons() {
  if (frame_ == nullptr) return;
  // Read before the flags change, because setWindowFlags hides the window and the answer would
  // then be false.
  const bool shown = frame_->isVisible();
  // The old type bits and button hints are cleared first. CustomizeWindowHint turns off the
  // default decorations, so the title bar has to be asked for by name.
  frame_->setWindowFlags((frame_->windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowMinMaxButtonsHint &
                          ~Qt::WindowCloseButtonHint & ~Qt::WindowSystemMenuHint) |
                         Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // The window system takes a window whose flags change off the screen.
  if (shown) frame_->show();
}

// The titles are refreshed for a page in the background too, as its tab is still in the strip; the
// frame's look changes only for the selected page.
void TabPage::showInFrame() {
  if (frame_ == nullptr) return;
  frame_->showTitles();
  if (frame_->selectedPage() == this) frame_->showLook();
}

void TabPage::tabColorDidChange() { showInFrame(); }
void TabPage::surfaceZoomDidChange() { showInFrame(); }
void TabPage::titlebarFontDidChange() { showInFrame(); }
void TabPage::showBackground(const WindowBackground&) { showInFrame(); }
void TabPage::showChrome(const ChromeColoring&) { showInFrame(); }

Rect TabPage::frame() const { return frame_ != nullptr ? toScreenCoordinates(frame_->frameGeometry()) : Rect{}; }

void TabPage::setFrame(const Rect& frame, bool) {
  if (frame_ == nullptr) return;
  // The decorations' part of the whole.
  const QRect outer = frame_->frameGeometry();
  const QRect inner = frame_->geometry();
  // Qt's setGeometry and resize take the area inside the decorations, while the caller gives the
  // whole window. With an outer size of 808 × 638 around 800 × 600, the margins sum to 8 across
  // and 38 down and come off the wanted rectangle.
  const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
  const QRect wanted = toQtCoordinates(frame) - margins;
  if (placesWindowsItself()) {
    frame_->resize(wanted.size());
  } else {
    frame_->setGeometry(wanted);
  }
}

std::optional<Screen> TabPage::screen() const {
  const QScreen* const screen = frame_ != nullptr ? frame_->screen() : nullptr;
  if (screen == nullptr) return std::nullopt;
  return screenOf(*screen);
}

Size TabPage::contentSize() const {
  if (frame_ == nullptr) return {};
  const QSize size = frame_->contentSize();
  return {double(size.width()), double(size.height())};
}

void TabPage::setContentSize(Size size) {
  if (frame_ != nullptr) frame_->setContentSize(qtSize(size));
}

void TabPage::center() {
  const QScreen* const screen = frame_ != nullptr ? frame_->screen() : nullptr;
  if (screen == nullptr || placesWindowsItself()) return;
  // With 1280 × 760 available, an 800 × 600 window goes 240 from the left and 160 / 3 = 53 from
  // the top. A window taller than the screen starts at the top edge, since the spare height is
  // held at 0.
  const QRect available = screen->availableGeometry();
  const QSize size = frame_->frameGeometry().size();
  // A third of the room above it, two thirds below: a little above the middle.
  frame_->move(available.x() + (available.width() - size.width()) / 2,
               available.y() + std::max(0, available.height() - size.height()) / 3);
}

bool TabPage::isVisible() const { return frame_ != nullptr && frame_->isVisible(); }

bool TabPage::isKey() const {
  return frame_ != nullptr && frame_->isActiveWindow() && frame_->selectedPage() == this;
}

bool TabPage::isMiniaturized() const { return frame_ != nullptr && frame_->isMinimized(); }

bool TabPage::isFullScreen() const { return frame_ != nullptr && frame_->isFullScreen(); }

// Being shown is not enough: the page must be the selected one, and the window system must have
// exposed the window. There is no window handle until Qt has created the native window.
bool TabPage::isOcclusionVisible() const {
  if (!isVisible() || isMiniaturized() || frame_->selectedPage() != this) return false;
  const QWindow* const window = frame_->windowHandle();
  return window != nullptr && window->isExposed();
}

void TabPage::reportOcclusion() {
  const bool visible = isOcclusionVisible();
  // A page counts as shown until it was first seen: its pane, hidden
  // meanwhile, would miss the keyboard focus it is handed at the start.
  seen_ = seen_ || visible;
  // The delegate hears of changes only, so this may be called as often as events come in.
  if (!seen_ || visible == reported_occlusion_) return;
  reported_occlusion_ = visible;
  // The controller hides the panes of a hidden page, which takes the focus
  // from them: the page gives it back when it shows again, unless the focus
  // is in it already.
  QWidget* const focused = frame_ != nullptr ? frame_->focusWidget() : nullptr;
  // Must come before the delegate hides the panes, after which the focus would be lost. A focus
  // outside the page is stored as null, so that focusToRestore falls back to the page's own last
  // focused child.
  if (!visible) rememberFocusBeforeHiding(focused != nullptr && isAncestorOf(focused) ? focused : nullptr);
  if (delegate != nullptr) delegate->windowDidChangeOcclusionState();
  if (!visible || hasFocusedView()) return;
  // Else the view that last had the focus in the page, when another page
  // took it first.
  QWidget* const restored = focusToRestore();
  if (restored != nullptr && restored->isVisible()) restored->setFocus(Qt::OtherFocusReason);
}

QWidget* TabPage::focusToRestore() const {
  return focus_before_hiding_ != nullptr ? focus_before_hiding_ : focusWidget();
}

bool TabPage::isDecorated() const {
  return frame_ != nullptr && !frame_->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool TabPage::isFirstResponder(const SurfaceViewModel& pane) const {
  const SurfaceView* const view = surfaceViewOf(*this, pane);
  return view != nullptr && view->hasFocus();
}

// The test is whether the pane is hidden within the page, not whether the page is on screen, so a
// pane in a background tab still reports its size.
std::optional<Size> TabPage::paneSize(const SurfaceViewModel& pane) const {
  const SurfaceView* const view = surfaceViewOf(*this, pane);
  if (view == nullptr || !view->isVisibleTo(this)) return std::nullopt;
  return Size{double(view->width()), double(view->height())};
}

void TabPage::rememberFocusBeforeHiding(QWidget* widget) {
  // Otherwise the death of a widget remembered earlier would clear the one remembered now.
  disconnect(focus_before_hiding_gone_);
  focus_before_hiding_ = widget;
  if (widget != nullptr) {
    focus_before_hiding_gone_ = connect(widget, &QObject::destroyed, this, [this] { focus_before_hiding_ = nullptr; });
  }
}

// Asks for the frame's focus widget, which Qt keeps while the window is inactive, so this is not
// the same as having the keyboard.
bool TabPage::hasFocusedView() const {
  const QWidget* const focused = frame_ != nullptr ? frame_->focusWidget() : nullptr;
  return focused != nullptr && isAncestorOf(focused);
}

void TabPage::setTitle(std::string title) {
  // An empty title is replaced by the untitled text, so the tab is never blank.
  title_ = title.empty() ? std::string(untitled) : std::move(title);
  if (frame_ != nullptr) frame_->showTitles();
}

void TabPage::setKeyEquivalent(std::string text) {
  if (keyEquivalent == text) return;
  keyEquivalent = std::move(text);
  if (frame_ != nullptr) frame_->showTitles();
}

void TabPage::setRepresentedPath(std::optional<std::string> path) {
  if (path == representedPath) return;
  representedPath = std::move(path);
  if (frame_ != nullptr) frame_->showTitles();
}

void TabPage::setTabToolTip(std::string text) {
  if (text == tabToolTip) return;
  tabToolTip = std::move(text);
  if (frame_ != nullptr) frame_->showTitles();
}

void TabPage::setContentResizeIncrements(std::optional<Size> increments) {
  if (increments == contentResizeIncrements) return;
  contentResizeIncrements = increments;
  if (frame_ != nullptr) frame_->applySizeIncrements();
}

// Read from the frame's flag and not stored in the page, so the pages of one frame share a level,
// and a page moved to another frame takes on that frame's.
WindowLevel TabPage::level() const {
  const bool floats = frame_ != nullptr && frame_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  return floats ? WindowLevel::floating : WindowLevel::normal;
}

// Wayland ignores the hint: the window stays where the compositor puts it.
void TabPage::setLevel(WindowLevel level) {
  if (frame_ != nullptr) frame_->setWindowFlagShown(Qt::WindowStaysOnTopHint, level == WindowLevel::floating);
}

void TabPage::close() {
  if (closed_) return;
  // Set before anything is told, so that an observer or delegate that calls close again returns at
  // once.
  closed_ = true;
  if (frame_ != nullptr) frame_->tabTitleEditor().finishEditing(true);
  beginClosing();
  // Observers hear first, then the delegate, and only then does the page leave its frame, so both
  // still find it in its tab group.
  NotificationCenter::shared().post(WindowSystem::windowWillClose, static_cast<const PlatformWindow*>(this));
  if (delegate != nullptr) delegate->windowWillClose();
  if (frame_ != nullptr) frame_->removePage(*this);
  // The controller may be what closes it, and goes with the page.
  deleteLater();
}

// Selects the page before the frame comes up, so that another tab is not shown first. A minimized
// frame has to be restored, as show alone leaves it minimized.
void TabPage::orderFront() {
  if (frame_ == nullptr) return;
  frame_->selectPage(*this);
  if (frame_->isMinimized()) frame_->showNormal();
  frame_->show();
  frame_->raise();
}

// Selects and activates but does not show: a frame that is hidden or minimized needs orderFront as
// well.
void TabPage::makeKey() {
  if (frame_ == nullptr) return;
  frame_->selectPage(*this);
  frame_->activateWindow();
}

void TabPage::zoom() {
  if (frame_ == nullptr) return;
  if (frame_->isMaximized()) {
    frame_->showNormal();
  } else {
    frame_->showMaximized();
  }
}

void TabPage::deminiaturize() {
  if (frame_ != nullptr && frame_->isMinimized()) frame_->showNormal();
}

std::shared_ptr<FullscreenWindow> TabPage::fullscreenWindow() {
  if (frame_ == nullptr) return nullptr;
  // Made on first request and shared until the page changes frames, so that repeated calls give
  // the same object.
  if (!fullscreen_) fullscreen_ = std::make_shared<FullscreenWindowAdapter>(frame_, id_);
  return fullscreen_;
}

bool TabPage::moveTabbedWindow(PlatformWindow& window, TabOrdering ordering) {
  auto* const page = dynamic_cast<TabPage*>(&window);
  return page != nullptr && frame_ != nullptr && frame_->movePage(*page, ordering, *this);
}

// Joins the given page to this page's frame, with this page as the one the ordering refers to.
// Either side can disallow tabbing, and a frame that is closing takes no more pages.
bool TabPage::addTabbedWindow(PlatformWindow& window, TabOrdering ordering) {
  auto* const page = dynamic_cast<TabPage*>(&window);
  if (page == nullptr) return TabGroup::refuseAdd("the window is no tab page");
  if (tabbing_mode_ == TabbingMode::disallowed || page->tabbing_mode_ == TabbingMode::disallowed) {
    return TabGroup::refuseAdd("a window disallows tabbing");
  }
  if (frame_ == nullptr || frame_->isClosing()) return TabGroup::refuseAdd("the tab group's frame is closing");
  return frame_->addPage(*page, ordering, *this);
}

void TabPage::removeFromTabGroup() {
  if (frame_ != nullptr) frame_->detachPage(*this);
}

Point TabPage::cascadeTopLeftFromPoint(Point point) {
  if (frame_ == nullptr || placesWindowsItself()) return {};
  const std::optional<Screen> on = screen();
  const Rect before = frame();
  // The step is worked out from the whole frame and the screen's visible part, when there is a
  // screen. The frame is set only if the step changes it, and the returned point is meant for the
  // next window.
  const CascadeStep step = cascadeStep(before, point, on ? std::optional(on->visibleFrame) : std::nullopt);
  if (step.frame != before) setFrame(step.frame, true);
  return step.next;
}

void TabPage::installLeftSidebarMaker(LeftSidebarMaker maker) { installedLeftSidebarMaker() = std::move(maker); }

void TabPage::installSidebarArrangementMaker(SidebarArrangementMaker maker) {
  installedSidebarArrangementMaker() = std::move(maker);
}

// Can be called again: the content and its zoom container are replaced, while the sidebars and the
// arrangement are made once and kept. Makers installed after that first call have no effect on a
// sidebar that exists.
void TabPage::setContent(const TerminalContent& content) {
  delete zoom_;
  content_ = new TerminalViewContainer(content);
  zoom_ = new WindowZoomContainerView(content_, [] { return WindowZoom::shared().level(); }, this);
  auto* const row = static_cast<QBoxLayout*>(layout());
  if (left_sidebar_ == nullptr && installedLeftSidebarMaker()) {
    left_sidebar_ = installedLeftSidebarMaker()(*this);
    row->insertWidget(0, left_sidebar_);
  }
  if (arrangement_ == nullptr && installedSidebarArrangementMaker()) {
    arrangement_ = installedSidebarArrangementMaker()(*this, left_sidebar_);
    row->insertWidget(0, arrangement_, 1);
    // The right sidebar may have been set before there was an arrangement, and is handed over
    // here.
    if (right_sidebar_ != nullptr) arrangement_->setRightSidebar(right_sidebar_);
  }
  if (arrangement_ != nullptr) {
    arrangement_->setContent(zoom_);
  } else {
    // Without an arrangement the content goes after the left sidebar, or first when there is none,
    // which keeps it ahead of a right sidebar already in the row.
    row->insertWidget(left_sidebar_ != nullptr ? 1 : 0, zoom_, 1);
  }
}

void TabPage::setRightSidebar(QWidget* sidebar) {
  // The page owns its right sidebar and deletes the old one first, so the argument must not be the
  // widget already set. Null just removes it.
  delete right_sidebar_;
  right_sidebar_ = sidebar;
  if (sidebar == nullptr) return;
  if (arrangement_ != nullptr) {
    arrangement_->setRightSidebar(sidebar);
  } else {
    static_cast<QBoxLayout*>(layout())->addWidget(sidebar, 0);
  }
}

std::optional<Size> TabPage::intrinsicContentSize() const {
  // zoom_ is used without a check of its own because setContent makes it together with content_.
  return content_ != nullptr ? zoom_->intrinsicContentSize(content_->intrinsicContentSize()) : std::nullopt;
}

bool TabPage::beginEditingTabTitle(WindowId tab) {
  return frame_ != nullptr && frame_->tabTitleEditor().beginEditing(tab);
}

void TabPage::toggleTabOverview() {
  if (frame_ != nullptr) frame_->showTabOverview();
}

void TabPage::toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) {
  // The namespace is needed: the bare name would find this method and not the free function.
  if (content_ != nullptr) ui::toggleFloatingPane(*content_, make);
}

}  // namespace vorlix::ui
