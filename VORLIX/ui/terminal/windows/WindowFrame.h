#pragma once

// A top-level window of terminal tabs: the tab strip's row above a stack of
// tab pages, one page shown at a time. Its pages are the windows of its tab
// group, in tab order. The frame's close button asks every page to close,
// each as its own tab's close button does; the frame closes with its last
// page. Main thread.

#include <QtWidgets/QMainWindow>
#include <memory>
#include <vector>

#include "base/Signal.h"
#include "base/TabGroup.h"
#include "terminal/windows/TerminalWindowSetup.h"
#include "ui/kit/TabTitleEditor.h"

class QStackedWidget;

namespace vorlix::ui {

class TabPage;
class TabStrip;
}  // namespace vorlix::ui

namespace vorlix {
class TerminalWindowDelegate;
}

namespace vorlix::ui {

// The row's own accessories, found by these object names.
inline constexpr const char* resetSplitZoomAccessoryName = "resetSplitZoomAccessory";
inline constexpr const char* updateAccessoryName = "updateAccessory";
inline constexpr const char* settingsAccessoryName = "settingsAccessory";

// The frame's tab title editor renames its tabs in place for the selected
// page, as that page's window would: the frame is its delegate.
class WindowFrame final : public QMainWindow, private TabTitleEditorDelegate {
 public:
  // A frame of `first` alone, which leaves the frame it was in.
  explicit WindowFrame(TabPage& first);
  ~WindowFrame() override;
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  // The frames not closed, in the order they were made.
  static std::vector<WindowFrame*> all();
  // Told of each frame as it is made, before it is shown.
  static Signal<WindowFrame&>& created();

  const TabGroup& tabGroup() const { return group_; }
  std::vector<TabPage*> pages() const;
  // The frame's page of this window, or none.
  TabPage* pageOf(WindowId window) const;
  TabPage* selectedPage() const;
  TabStrip& tabStrip() const { return *strip_; }
  TabTitleEditor& tabTitleEditor() const { return *title_editor_; }
  // Pops up the pages by title at the pointer; choosing one selects it.
  void showTabOverview();
  // Puts `accessory` in the tab strip's row, `topInset` below its top, in
  // its slot's place: from the right end, reset split zoom, update, theme,
  // settings. The frame owns it.
  void addTitlebarAccessory(QWidget& accessory, int topInset, TabRowAccessory slot);
  // The row's own accessories of `slots` (the theme's is the theme menus').
  void installRowAccessories(const std::vector<TabRowAccessory>& slots);
  // Without the row: a frame without decorations.
  void hideTabRow();
  QWidget& tabRow() const { return *strip_row_; }
  // Made before the frame first shows: its background can then be
  // see-through.
  void setTranslucent(bool translucent);
  // The selected page's background, chrome, zoom and main state.
  void showLook();
  // Every page of the other frames comes here, frame by frame in window
  // order; the tabs are relabelled 0.1 s later.
  void mergeAllWindows();

  // Adds `page` next to `anchor`, selecting nothing; the page leaves its
  // frame, which closes when that was its last page. False, changing
  // nothing and logging why, for a page of this frame or an anchor of
  // another.
  bool addPage(TabPage& page, TabOrdering ordering, const TabPage& anchor);
  // The page leaves, hidden; after the last one the frame closes and is
  // freed on a later turn.
  void removePage(TabPage& page);
  // The page leaves into a frame of its own with this one's geometry and
  // flags, shown when this one is; nothing for the only page.
  void detachPage(TabPage& page);
  // Moves `page` next to `anchor` in the strip, both of this frame; the
  // selection stays. False, changing nothing, otherwise.
  bool movePage(const TabPage& page, TabOrdering ordering, const TabPage& anchor);
  // From the moment it closes: it takes no pages any more.
  bool isClosing() const { return closing_; }
  // False for a page of another frame.
  bool selectPage(const TabPage& page);
  // Shows the pages' titles again: the tabs', and the selected page's as the
  // frame's.
  void showTitles();
  // The selected page's resize increments become the frame's, around the
  // chrome the frame adds to the page.
  void applySizeIncrements();

  // The size of the pages: the frame's less the menu bar and the tab row
  // above them.
  QSize contentSize() const;
  void setContentSize(QSize size);
  // A window flag of the frame; the window system takes a frame whose flags
  // change off the screen, so a shown one is shown again.
  void setWindowFlagShown(Qt::WindowType flag, bool on);

 protected:
  // A close the application makes itself (all windows at quit) closes the
  // pages without asking them; the window system's asks them through the
  // strip first.
  void closeEvent(QCloseEvent* event) override;
  // Key changes, moves, resizes and minimising reach the pages' delegates.
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Showing, hiding and exposing change what the pages can show.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void join(TabPage& page);
  void leave(TabPage& page);
  void showSelected();
  void tellPages(void (TerminalWindowDelegate::*event)()) const;
  void resetZoom(WindowId window);
  void openTabMenu(WindowId window, QPoint at);
  void showRowAccessories();
  // The pages' look follows the frame's tabs coming and going.
  void tellTabGroupChanged() const;
  void reportOcclusion() const;
  void switchStackTo(TabPage& page);
  void handFocusTo(const TabPage& page);

  bool canRenameTab(TabTitleEditor& editor, WindowId window) override;
  QString currentTitle(TabTitleEditor& editor, WindowId window) override;
  void commitTitle(TabTitleEditor& editor, const QString& title, WindowId window) override;
  void requestFallbackRename(TabTitleEditor& editor, WindowId window) override;
  void didFinishEditing(TabTitleEditor& editor, WindowId window) override;

  TabGroup group_;
  QWidget* strip_row_;
  TabStrip* strip_;
  QStackedWidget* stack_;
  std::unique_ptr<TabTitleEditor> title_editor_;
  bool closing_ = false;
  bool translucent_ = false;
};

}  // namespace vorlix::ui
