#pragma once

// A terminal window's left sidebar, its content and its right sidebar side
// by side in a splitter, with our own handles on the two seams and, while
// the right sidebar is collapsed, the expand rail at the right edge. Only
// the content stretches, so the sidebars keep the widths their state gives;
// the view shows that state, animating collapses. It has no width of its
// own to ask for. Main thread.

#include <functional>

#include <QtCore/QVariantAnimation>
#include <QtWidgets/QSplitter>

#include "base/Connection.h"
#include "terminal/sidebar/SidebarLayoutState.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {

class SidebarExpandRail;
class SidebarResizeHandle;

class TerminalSidebarLayoutView final : public TabPage::SidebarArrangement {
 public:
  struct Options {
    SidebarLayoutState::Services services;
    // Told whether the left sidebar shows only its narrow rail.
    std::function<void(bool railOnly)> showLeftRailOnly;
  };

  // The view takes the sidebars and the content as its children; any may
  // be null and set later. Each stands in a place of its own in the
  // splitter, so that deleting one moves none of the others.
  TerminalSidebarLayoutView(QWidget* sidebar, QWidget* content, QWidget* rightSidebar, Options options,
                            QWidget* parent = nullptr);
  TerminalSidebarLayoutView(QWidget* sidebar, QWidget* content, QWidget* rightSidebar, QWidget* parent = nullptr)
      : TerminalSidebarLayoutView(sidebar, content, rightSidebar, Options{}, parent) {}

  void setContent(QWidget* content) override;
  void setRightSidebar(QWidget* sidebar) override;

  SidebarLayoutState& state() { return state_; }
  const SidebarLayoutState& state() const { return state_; }
  // Null while there is none.
  QWidget* sidebar() const;
  QWidget* content() const;
  QWidget* rightSidebar() const;
  QSplitter& splitter() const { return *splitter_; }
  SidebarResizeHandle& leftHandle() const;
  SidebarResizeHandle& rightHandle() const;
  SidebarExpandRail& expandRail() const { return *rail_; }
  bool isAnimating() const { return animation_.state() == QAbstractAnimation::Running; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Puts `widget` in the splitter's place `index`, in place of what it held.
  void place(QWidget* widget, int index);
  QWidget* placed(int index) const;
  void showState(bool animated);
  void setSideWidths(double left, double right);

  SidebarLayoutState state_;
  std::function<void(bool)> show_left_rail_only_;
  QSplitter* splitter_;
  SidebarExpandRail* rail_;
  QVariantAnimation animation_;
  Connection presentation_changed_;
};

}  // namespace vorlix::ui
