#pragma once

// A terminal window as its controller sees it: a desktop window (one tab of
// a frame) that shows the controller's content and holds what the
// controller sets on it. The values the title bar does not show yet are
// kept as they were set. The interface implements it for each tab page.
// Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Appearance.h"
#include "base/Geometry.h"
#include "base/Rgba.h"
#include "bridge/DerivedConfig.h"
#include "platform/WindowSystem.h"
#include "terminal/windows/ChromeAppearanceSync.h"
#include "terminal/windows/TerminalTabColor.h"
#include "terminal/windows/TerminalWindowAppearance.h"
#include "terminal/windows/TerminalWindowViewModel.h"

namespace vorlix {

class App;
struct Menu;
class SurfaceViewModel;
class TerminalController;
class TerminalViewDelegate;
class TerminalViewModel;

// The controller's answers to what happens to its window.
class TerminalWindowDelegate {
 public:
  virtual ~TerminalWindowDelegate() = default;

  // The user asks to close the window (its tab's close button, or the
  // frame's); false keeps it open.
  virtual bool windowShouldClose() = 0;
  // The window is closing; its content goes with it.
  virtual void windowWillClose() = 0;
  // The window became, or stopped being, the one taking keys. A tab page
  // is key while it is the selected page of the active frame.
  virtual void windowDidBecomeKey() {}
  virtual void windowDidResignKey() {}
  // The window became the application's main one: here, each time it
  // becomes key.
  virtual void windowDidBecomeMain() {}
  // The window's frame moved or changed size on the screen.
  virtual void windowDidMove() {}
  virtual void windowDidResize() {}
  // The window was hidden or shown again (minimised, another tab selected).
  virtual void windowDidChangeOcclusionState() {}
};

// A popover the window shows over its content; a click outside closes it.
class WindowPopover {
 public:
  virtual ~WindowPopover() = default;
  virtual bool isShown() const = 0;
  virtual void close() = 0;
};

// What the window's root view is built from.
struct TerminalContent {
  App& app;
  TerminalViewModel& viewModel;
  TerminalViewDelegate& delegate;
  // The least size the content asks for: the first pane's initial size.
  std::optional<Size> initialContentSize;
};

// The chrome's colouring: the colour the terminal's background stands for,
// and whether the chrome's text and controls are drawn for a dark one.
struct ChromeColoring {
  Rgba background;
  bool dark = true;

  friend bool operator==(const ChromeColoring&, const ChromeColoring&) = default;
};

class TerminalWindowView : public PlatformWindow {
 public:
  // Posted with the window as the sender: once it is made, and as it closes.
  static constexpr std::string_view didAwake = "TerminalWindowDidAwake";
  static constexpr std::string_view willClose = "TerminalWindowWillClose";

  // Asked before a close the user makes; none closes at once.
  TerminalWindowDelegate* delegate = nullptr;

  // Builds the root view inside its container as the window's content,
  // replacing what was there.
  virtual void setContent(const TerminalContent& content) = 0;
  // The content's natural size, logical pixels; none while it has none.
  virtual std::optional<Size> intrinsicContentSize() const = 0;

  // The floating pane above the content: made by `make` the first time
  // (nothing when it gives none), then shown or hidden on each call. A
  // shown pane takes the keyboard focus; hiding it leaves the focus where
  // it is.
  virtual void toggleFloatingPane(const std::function<std::shared_ptr<SurfaceViewModel>()>& make) = 0;

  // Pops `menu` up at `point` of the content, measured from its top-left,
  // with no item preselected. The item the user picks sends its action,
  // with its represented object, to the window's controller.
  virtual void popUpMenu(std::shared_ptr<Menu> menu, Point point) = 0;
  // Shows the layout picker of `controller`, held weakly, hanging from
  // `anchor` of the content; `dismiss` closes it. None when it cannot show.
  virtual std::unique_ptr<WindowPopover> showLayoutPicker(std::weak_ptr<TerminalController> controller,
                                                          std::function<void()> dismiss, Point anchor) = 0;
  // Compares the two panes' screens, on a sheet of this window.
  virtual void showPaneComparison(SurfaceViewModel& left, SurfaceViewModel& right) = 0;

  // Whether `pane`'s widget has the window's keyboard focus. A view that
  // cannot tell counts the pane its root view reported focused as having it.
  virtual bool isFirstResponder(const SurfaceViewModel&) const { return true; }

  // Whether a view of the window has its keyboard focus, rather than the
  // window itself.
  virtual bool hasFocusedView() const { return true; }

  // The logical size of `pane`'s widget; none while it is not shown.
  virtual std::optional<Size> paneSize(const SurfaceViewModel&) const { return std::nullopt; }

  // Edits the title of `tab`'s tab in place in this window's tab strip;
  // false when editing cannot start there.
  virtual bool beginEditingTabTitle(WindowId /*tab*/) { return false; }
  // Pops up the window's tabs by title; choosing one selects it.
  virtual void toggleTabOverview() {}

  // The user's close: asks the delegate, then closes unless it refuses.
  void performClose() {
    if (delegate == nullptr || delegate->windowShouldClose()) close();
  }

  // The tab's shortcut glyphs; the view shows them in the tab.
  virtual void setKeyEquivalent(std::string text) { keyEquivalent = std::move(text); }
  // The folder the window stands for, and its tab's tooltip; the view shows
  // them.
  virtual void setRepresentedPath(std::optional<std::string> path) { representedPath = std::move(path); }
  virtual void setTabToolTip(std::string text) { tabToolTip = std::move(text); }
  // The tab's colour is saved with the session: a change saves it again
  // and redraws the tab's dot; the same colour again does neither.
  void setTabColor(TerminalTabColor color);
  // A zoomed pane shows the tab's reset-zoom button at once and the row's
  // on the next turn.
  void setSurfaceIsZoomed(bool zoomed);
  void setTitlebarFont(std::optional<std::string> family);

  // The look of a pane's settings: the background, opaque or see-through,
  // while the window shows, then the chrome's colour and shade from
  // terminalBackgroundColor. The settings are applied again when the frame
  // gains or loses tabs and when the window becomes main.
  void applyAppearance(const DerivedConfig& config) { chrome_sync_.applyAppearance(config); }
  void tabGroupDidChange() { chrome_sync_.tabGroupDidChange(); }
  void becameMain() { chrome_sync_.becameMain(); }
  const std::optional<DerivedConfig>& lastSurfaceConfig() const { return chrome_sync_.lastSurfaceConfig(); }
  // The colour the window's background stands for: the top pane's,
  // at its opacity; the controller's settings' without panes.
  std::optional<Rgba> terminalBackgroundColor() const;
  // Moves the window to the configured offset from its screen's top-left,
  // else the first screen's; false, the frame untouched, without both
  // offsets or a screen.
  bool applyWindowPosition(std::optional<std::int16_t> x, std::optional<std::int16_t> y);

  // The steps the content grows and shrinks in when the user resizes it.
  virtual void setContentResizeIncrements(std::optional<Size> increments) { contentResizeIncrements = increments; }

  // Set by the controllers; shown by the title bar where it has room.
  std::optional<std::string> representedPath;
  std::string tabToolTip;
  std::optional<Size> contentResizeIncrements;
  TerminalTabColor tabColor = TerminalTabColor::none;
  // None until the controller labels the tab.
  std::optional<std::string> keyEquivalent;
  bool surfaceIsZoomed = false;
  std::optional<std::string> titlebarFont;
  // The accessories' state: main, and zoomed one turn after surfaceIsZoomed.
  TerminalWindow::ViewModel viewModel;
  // From the first close on; the window's observers do nothing then.
  bool isClosing = false;
  // What applyAppearance last gave the window: the configured look of
  // the whole window (none: the application's), and its background.
  std::optional<Appearance> windowAppearance;
  WindowBackground background;
  std::optional<ChromeColoring> chrome;

 protected:
  // Sets isClosing and posts willClose; closing views call it first.
  void beginClosing();
  // The tab's dot shows `tabColor` anew.
  virtual void tabColorDidChange() {}
  virtual void surfaceZoomDidChange() {}
  virtual void titlebarFontDidChange() {}
  // The frame paints `background` / the chrome shows `chrome`.
  virtual void showBackground(const WindowBackground&) {}
  virtual void showChrome(const ChromeColoring&) {}

 private:
  void applyBackgroundAndChrome(const DerivedConfig& config);

  SurfaceZoomState zoom_state_{viewModel};
  ChromeAppearanceSync chrome_sync_{[this](const DerivedConfig& config) { applyBackgroundAndChrome(config); }};
};

}  // namespace vorlix
