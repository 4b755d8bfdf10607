#pragma once

// One terminal window as its controller sees it: a tab of a WindowFrame.
// What a desktop window has (frame, screen, level, decorations, key and main
// state) is its frame's; the page holds its title, shown in its tab, and
// its controller's content. The page owns the controller it is given and
// lets it go when it is freed, on the turn after it closes. Main thread.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "base/Connection.h"
#include "base/Subscriptions.h"
#include "terminal/windows/TerminalWindowView.h"

namespace vorlix::ui {

class FullscreenWindowAdapter;
class TerminalViewContainer;
class WindowZoomContainerView;
class WindowFrame;

class TabPage final : public QWidget, public TerminalWindowView {
 public:
  TabPage();
  ~TabPage() override;
  TabPage(const TabPage&) = delete;
  TabPage& operator=(const TabPage&) = delete;

  // The frame it is a tab of; null until it joins one, and once closed.
  WindowFrame* windowFrame() const { return frame_; }
  // Keeps `controller` as long as the page lives, and makes it the delegate.
  void setController(std::shared_ptr<TerminalWindowDelegate> controller);
  TerminalWindowDelegate* controller() const { return controller_.get(); }
  // The content setContent built; null before.
  TerminalViewContainer* content() const { return content_; }
  void setDecorated(bool decorated);
  // The frame keeps its title bar but without the window manager's buttons.
  void hideWindowButtons();
  // Holds while the page lives; deferred work of the page watches it.
  std::weak_ptr<const void> aliveToken() const { return alive_; }
  // Makes a page's left sidebar, placed before its content when the content
  // is set; none: pages have no left sidebar.
  using LeftSidebarMaker = std::function<QWidget*(TabPage&)>;
  static void installLeftSidebarMaker(LeftSidebarMaker maker);
  // Null without one.
  QWidget* leftSidebar() const { return left_sidebar_; }
  // What places the left sidebar, the content and the right sidebar side
  // by side in place of the page's plain row.
  class SidebarArrangement : public QWidget {
   public:
    using QWidget::QWidget;
    // Each replaces the one before, which the page deletes.
    virtual void setContent(QWidget* content) = 0;
    virtual void setRightSidebar(QWidget* sidebar) = 0;
  };
  // Makes the page's arrangement, as a child of the page, once, when its
  // content is first set; given its left sidebar or null. None: the plain
  // row.
  using SidebarArrangementMaker = std::function<SidebarArrangement*(TabPage&, QWidget* leftSidebar)>;
  static void installSidebarArrangementMaker(SidebarArrangementMaker maker);
  // Null without one.
  SidebarArrangement* sidebarArrangement() const { return arrangement_; }

  WindowId id() const override { return id_; }
  Rect frame() const override;
  void setFrame(const Rect& frame, bool display) override;
  std::optional<Screen> screen() const override;
  Size contentSize() const override;
  void setContentSize(Size size) override;
  void center() override;

  bool isVisible() const override;
  bool isKey() const override;
  bool isMain() const override { return isKey(); }
  bool isMiniaturized() const override;
  bool isFullScreen() const override;
  bool isOcclusionVisible() const override;
  bool isDecorated() const override;
  // Whether the pane's view has the keyboard focus.
  bool isFirstResponder(const SurfaceViewModel& pane) const override;
  // The size of the pane's view while it shows.
  std::optional<Size> paneSize(const SurfaceViewModel& pane) const override;
  bool hasFocusedView() const override;

  std::string title() const override { return title_; }
  void setTitle(std::string title) override;
  void setKeyEquivalent(std::string text) override;
  void setRepresentedPath(std::optional<std::string> path) override;
  void setTabToolTip(std::string text) override;
  void setContentResizeIncrements(std::optional<Size> increments) override;
  WindowLevel level() const override;
  void setLevel(WindowLevel level) override;
  TabbingMode tabbingMode() const override { return tabbing_mode_; }
  void setTabbingMode(TabbingMode mode) override { tabbing_mode_ = mode; }

  bool isRestorable() const override { return restorable_; }
  void setRestorable(bool restorable) override { restorable_ = restorable; }
  std::string identifier() const override { return identifier_; }
  void setIdentifier(std::string identifier) override { identifier_ = std::move(identifier); }

  // Tells the delegate, leaves the frame and is freed on the next turn.
  void close() override;
  void orderFront() override;
  void makeKey() override;
  void deminiaturize() override;
  // Maximizes its frame, or brings it back to normal.
  void zoom() override;
  std::shared_ptr<FullscreenWindow> fullscreenWindow() override;
  // Moves another page of this frame next to this page, and relabels the
  // strip.
  bool moveTabbedWindow(PlatformWindow& window, TabOrdering ordering) override;
  // Moves another page into this page's frame.
  bool addTabbedWindow(PlatformWindow& window, TabOrdering ordering) override;
  void removeFromTabGroup() override;
  Point cascadeTopLeftFromPoint(Point point) override;

  void setContent(const TerminalContent& content) override;
  // Docked right of the content, which keeps the rest of the width; the
  // page owns it, and a new one replaces it.
  void setRightSidebar(QWidget* sidebar);
  QWidget* rightSidebar() const { return right_sidebar_; }
  std::optional<Size> intrinsicContentSize() const override;
  void toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) override;
  // Each from the content's top-left; nothing before there is content.
  void popUpMenu(std::shared_ptr<Menu> menu, Point point) override;
  std::unique_ptr<WindowPopover> showLayoutPicker(std::weak_ptr<TerminalController> controller,
                                                  std::function<void()> dismiss, Point anchor) override;
  void showPaneComparison(SurfaceViewModel& left, SurfaceViewModel& right) override;
  // Through its frame's editor and menus.
  bool beginEditingTabTitle(WindowId tab) override;
  void toggleTabOverview() override;

 protected:
  void tabColorDidChange() override;
  void surfaceZoomDidChange() override;
  void titlebarFontDidChange() override;
  void showBackground(const WindowBackground& background) override;
  void showChrome(const ChromeColoring& chrome) override;

 private:
  friend class WindowFrame;
  // The strip's tab and the frame's look show the page anew.
  void showInFrame();
  void setWindowFrame(WindowFrame* frame);
  // Tells the delegate when isOcclusionVisible is no longer what it last
  // was.
  void reportOcclusion();
  void rememberFocusBeforeHiding(QWidget* widget);
  // The widget that takes the focus when the page shows again: the one that
  // last had it in the page.
  QWidget* focusToRestore() const;

  WindowId id_;
  WindowFrame* frame_ = nullptr;
  std::shared_ptr<TerminalWindowDelegate> controller_;
  TerminalViewContainer* content_ = nullptr;
  // Around the content, which it owns.
  WindowZoomContainerView* zoom_ = nullptr;
  QWidget* left_sidebar_ = nullptr;
  SidebarArrangement* arrangement_ = nullptr;
  // A child of the page.
  QWidget* right_sidebar_ = nullptr;
  // Of the frame it is in; a style made for it keeps it after the page
  // moves to another frame.
  std::shared_ptr<FullscreenWindowAdapter> fullscreen_;
  // The application's name until the controller titles it.
  // What a tab without a title of its own shows.
  static constexpr std::string_view untitled = "VORLIX";
  std::string title_{untitled};
  TabbingMode tabbing_mode_ = TabbingMode::automatic;
  bool restorable_ = true;
  std::string identifier_;
  bool closed_ = false;
  // As the controller starts: shown.
  bool reported_occlusion_ = true;
  bool seen_ = false;
  // Forgotten when it goes.
  QWidget* focus_before_hiding_ = nullptr;
  QMetaObject::Connection focus_before_hiding_gone_;
  std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
  Connection zoom_shown_;
  // The tab menus it amends while it is the key window.
  Subscriptions menus_;
};

}  // namespace vorlix::ui
