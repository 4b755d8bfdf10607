#pragma once

// A pane as assistive technologies see it: one focusable terminal element
// whose text is the pane's whole screen, scrollback included, with its
// selection, its cursor and where its characters lie. Its questions come
// in bursts, all answered from the pane's half-second contents caches. New
// output is announced as a text update at most every half second, so that
// a screen reader hears it without a flood.

#include <QtWidgets/QAccessibleWidget>

#include "bridge/AccessibleText.h"

namespace vorlix::ui {

class SurfaceView;

// Has Qt make a SurfaceAccessible for every pane's widget; once is enough.
void installSurfaceAccessibility();

class SurfaceAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit SurfaceAccessible(SurfaceView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text kind) const override;
  QAccessible::State state() const override;

  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override;
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  int cursorPosition() const override;
  QRect characterRect(int offset) const override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // The terminal's text belongs to its program: what would change it or
  // its selection from outside does nothing, and no point finds an offset.
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  void setCursorPosition(int) override {}
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

 private:
  SurfaceView& view() const;
  AccessibleText screen(AccessibleText::Selection selection = AccessibleText::Selection::without) const;
};

}  // namespace vorlix::ui
