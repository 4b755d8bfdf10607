#pragma once

// Renames a tab in place: a double click on a tab of the host frame's strip
// lays a frameless line edit over the tab's button, styled like its title
// label, with the title selected. Return commits, Escape cancels, losing
// focus commits. The frame makes one editor when first needed, is its
// delegate, and ends editing with commit when it closes or stops being the
// active window. Main thread.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

#include "base/Debouncer.h"
#include "base/WindowId.h"

class QLabel;
class QLineEdit;
class QMouseEvent;

namespace vorlix::ui {

class TabButton;
class TabTitleEditor;

class TabTitleEditorDelegate {
 public:
  virtual bool canRenameTab(TabTitleEditor& editor, WindowId window) = 0;
  // The text editing starts with.
  virtual QString currentTitle(TabTitleEditor& editor, WindowId window) = 0;
  // Stores the title as typed.
  virtual void commitTitle(TabTitleEditor& editor, const QString& title, WindowId window) = 0;
  // Editing in place cannot start; the delegate asks for the title its own way.
  virtual void requestFallbackRename(TabTitleEditor& editor, WindowId window) = 0;
  // Editing ended, committed or not: the delegate puts the focus back.
  virtual void didFinishEditing(TabTitleEditor& editor, WindowId window) = 0;

 protected:
  ~TabTitleEditorDelegate() = default;
};

// The label of a tab button that shows `title` (trimmed): the first visible
// one with that text, else the first hidden one with it; failing that, of
// the visible labels with text, the widest centred one, else the widest;
// else the widest of all. Null without labels. Of equally wide labels the
// earlier one.
QLabel* findTitleLabel(const std::vector<QLabel*>& labels, const QString& title);

class TabTitleEditor final : public QObject {
 public:
  // The look of a tab button that editing hides, to put back after: its
  // labels and buttons with whether each was hidden, and its title.
  struct TabUIState;

  // `delegate` outlives the editor. Watches the application's presses for
  // the host's.
  TabTitleEditor(QWidget& host, TabTitleEditorDelegate& delegate);
  // Puts the tab's look back without asking the delegate anything.
  ~TabTitleEditor() override;
  TabTitleEditor(const TabTitleEditor&) = delete;
  TabTitleEditor& operator=(const TabTitleEditor&) = delete;

  // A left press or double click reaching `receiver`: true when it was used
  // and must go no further (a double click on a tab the delegate lets be
  // renamed starts editing on the next turn; a press inside the editor is
  // the editor's).
  bool handleMouseDown(QWidget& receiver, QMouseEvent& event);
  // A right press inside the editor is the editor's; true then.
  bool handleRightMouseDown(QMouseEvent& event);
  // Edits the tab of `target`, ending any edit with commit first; false when
  // the tab cannot be found or the delegate refuses.
  bool beginEditing(WindowId target);
  void finishEditing(bool commit);
  bool isEventInsideEditor(const QMouseEvent& event) const;

  // The line edit while editing, else null.
  QLineEdit* inlineTitleEditor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The host and the edit under way, with Qt's guarded pointers, which stay
  // out of this header.
  struct Fields;
  struct Ended {
    QString text;
    WindowId target;
  };

  // The steps of ending an edit that ask the delegate nothing.
  std::optional<Ended> endEditing();
  TabButton* tabButtonOf(WindowId window) const;
  void forwardToEditor(const QMouseEvent& event);

  TabTitleEditorDelegate& delegate_;
  std::unique_ptr<Fields> fields_;
  // Made with the first edit scheduled: a frame may have its editor before
  // the application has its main queue.
  std::optional<Debouncer> pendingEditDebouncer_;
  // A press being handed to the editor passes the filter.
  bool forwarding_ = false;
};

}  // namespace vorlix::ui
