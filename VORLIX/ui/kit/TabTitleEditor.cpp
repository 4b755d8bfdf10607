/*
 * Renames a tab in place by laying a line edit over its button. An event filter on the whole
 * application drives it: a double click on a tab of the host window starts an edit, Return, Enter
 * or a lost focus stores the text, and Escape drops it. The delegate decides which tabs may be
 * renamed and receives the new title. One edit runs at a time, and its field, target window and
 * the saved look of the tab are set together and cleared together. Storing a title can rebuild the
 * tabs, so widgets are held by pointers that turn null when they are deleted.
 */
#include "ui/kit/TabTitleEditor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <algorithm>

#include "base/MainQueue.h"
#include "ui/kit/TabStrip.h"

namespace vorlix::ui {

struct TabTitleEditor::TabUIState {
  // The flag beside each widget tells whether it was hidden before the edit, so that restoring
  // does not reveal something that was hidden all along.
  std::vector<std::pair<QPointer<QLabel>, bool>> labels;
  std::vector<std::pair<QPointer<QAbstractButton>, bool>> buttons;
  QPointer<TabButton> tabButton;
  QString title;
  // The button keeps its size while its contents are hidden.
  QSize minimumSize;
  QSize maximumSize;
};

// The editor is a child of the tab button and can turn null on its own when the button is deleted.
// The target and the saved state then stay set until endEditing clears them.
struct TabTitleEditor::Fields {
  QPointer<QWidget> hostWindow;
  QPointer<QLineEdit> inlineTitleEditor;
  std::optional<WindowId> inlineTitleTargetWindow;
  std::optional<TabUIState> previousTabState;
};

namespace {

using TabUIState = TabTitleEditor::TabUIState;

// How far the editor stays in from each side of the tab button.
constexpr int editorInset = 6;

// Qt delivers the second press of a double click as MouseButtonDblClick instead of
// MouseButtonPress, so both count as the button going down.
bool isMouseDown(const QMouseEvent& event, Qt::MouseButton button) {
  return (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) &&
         event.button() == button;
}

// isHidden looks at the label's own flag, unlike isVisible, which is also false while a parent is
// not shown.
bool shows(const QLabel* label) { return !label->isHidden(); }

bool showsText(const QLabel* label) { return shows(label) && !label->text().trimmed().isEmpty(); }

bool isCentred(const QLabel* label) { return (label->alignment() & Qt::AlignHCenter) != 0; }

// The widest of the labels that pass `keep`; of equally wide ones the earlier.
template <class Keep>
QLabel* widest(const std::vector<QLabel*>& labels, Keep keep) {
  QLabel* found = nullptr;
  for (QLabel* label : labels) {
    // The strict comparison keeps the earlier of equals: widths 40, 60, 60 give the second label.
    // The result stays null when no label passes.
    if (keep(label) && (found == nullptr || label->width() > found->width())) found = label;
  }
  return found;
}

// Has to run before hideTabContents, which overwrites what is recorded here: the hidden flags, the
// text and, through setFixedSize, both size limits.
TabUIState captureTabUIState(TabButton& button) {
  TabUIState state;
  state.tabButton = &button;
  state.title = button.text();
  state.minimumSize = button.minimumSize();
  state.maximumSize = button.maximumSize();
  for (QLabel* label : button.findChildren<QLabel*>()) state.labels.emplace_back(label, label->isHidden());
  for (QAbstractButton* inner : button.findChildren<QAbstractButton*>()) state.buttons.emplace_back(inner, inner->isHidden());
  return state;
}

void hideTabContents(const TabUIState& state) {
  for (const auto& [label, hidden] : state.labels) label->hide();
  for (const auto& [button, hidden] : state.buttons) button->hide();
  state.tabButton->setText({});
  // Its layout would shrink it to nothing with its contents hidden.
  state.tabButton->setFixedSize(state.tabButton->size());
}

// The tab button may have gone with its tab meanwhile, and its contents with it.
void restoreTabContents(const TabUIState& state) {
  // Puts back the recorded flag instead of simply showing each label.
  for (const auto& [label, hidden] : state.labels) {
    if (label) label->setHidden(hidden);
  }
  for (const auto& [button, hidden] : state.buttons) {
    if (button) button->setHidden(hidden);
  }
  if (TabButton* button = state.tabButton) {
    button->setText(state.title);
    button->setMinimumSize(state.minimumSize);
    button->setMaximumSize(state.maximumSize);
  }
}

// A frameless field in the look of `label` (centred text without one).
QLineEdit* makeEditor(const QString& title, const QLabel* label, QWidget& parent) {
  // A child made after its parent was shown stays hidden until shown.
  auto* editor = new QLineEdit(title, &parent);
  editor->setFrame(false);
  QPalette palette = editor->palette();
  // Lets the tab button's own background show through the field.
  palette.setColor(QPalette::Base, Qt::transparent);
  if (label == nullptr) {
    editor->setAlignment(Qt::AlignCenter);
  } else {
    // Takes over only the horizontal part: a label aligned left and top gives a field aligned left
    // and centred vertically.
    editor->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    editor->setFont(label->font());
    // The label may draw in another role than the usual text colour, such as the quieter one, so
    // the colour is looked up by its role.
    palette.setColor(QPalette::Text, label->palette().color(label->foregroundRole()));
  }
  editor->setPalette(palette);
  return editor;
}

}  // namespace

// Tries ever weaker matches: a showing label with the title, a hidden one with it, the widest
// centred one showing text, the widest showing text, and last the widest of all. Null comes back
// only for an empty list. A blank title skips the first two steps. If no text matches, a centred
// label 40 wide wins over a left-aligned one 120 wide.
QLabel* findTitleLabel(const std::vector<QLabel*>& labels, const QString& title) {
  if (const QString wanted = title.trimmed(); !wanted.isEmpty()) {
    const auto hasTitle = [&wanted](const QLabel* label) { return label->text().trimmed() == wanted; };
    const auto visible = std::ranges::find_if(labels, [&](const QLabel* label) { return shows(label) && hasTitle(label); });
    if (visible != labels.end()) return *visible;
    if (const auto any = std::ranges::find_if(labels, hasTitle); any != labels.end()) return *any;
  }
  if (QLabel* centred = widest(labels, [](const QLabel* label) { return showsText(label) && isCentred(label); })) {
    return centred;
  }
  if (QLabel* withText = widest(labels, showsText)) return withText;
  return widest(labels, [](const QLabel*) { return true; });
}

TabTitleEditor::TabTitleEditor(QWidget& host, TabTitleEditorDelegate& delegate)
    : delegate_(delegate), fields_(std::make_unique<Fields>()) {
  fields_->hostWindow = &host;
  // A filter on the host would see only events sent to the host itself, not those of its child
  // widgets, so it goes on the application, which must exist by now.
  QCoreApplication::instance()->installEventFilter(this);
}

// The filter goes first, so that nothing endEditing sets off comes back here. An edit still open
// is dropped without a word to the delegate, as endEditing does not call it.
TabTitleEditor::~TabTitleEditor() {
  QCoreApplication::instance()->removeEventFilter(this);
  endEditing();
}

bool TabTitleEditor::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // The copy sent by forwardToEditor passes through this filter too and would be forwarded
      // again without end. A press is also delivered to the native window object, which is no
      // widget and must not reach the cast below.
      if (forwarding_ || !watched->isWidgetType()) return false;
      auto& receiver = static_cast<QWidget&>(*watched);
      auto& mouse = static_cast<QMouseEvent&>(*event);
      if (mouse.button() == Qt::RightButton) return receiver.window() == fields_->hostWindow && handleRightMouseDown(mouse);
      return handleMouseDown(receiver, mouse);
    }
    case QEvent::KeyPress: {
      // With no edit running the pointer is null and matches no watched object.
      if (watched != fields_->inlineTitleEditor) return false;
      const int key = static_cast<QKeyEvent&>(*event).key();
      if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
      // Return and the keypad's Enter store the title, Escape does not; all three are swallowed so
      // that nothing else reacts to them.
      finishEditing(key != Qt::Key_Escape);
      return true;
    }
    case QEvent::FocusOut:
      // A context menu of the editor takes the focus only for a while.
      if (watched == fields_->inlineTitleEditor && static_cast<QFocusEvent&>(*event).reason() != Qt::PopupFocusReason) {
        finishEditing(true);
      }
      // Not swallowed: the field still has to handle its own loss of focus.
      return false;
    default:
      return false;
  }
}

// Returns true to swallow the press. A single click on a tab outside the field returns false, so
// the strip still gets it and can select the tab.
bool TabTitleEditor::handleMouseDown(QWidget& receiver, QMouseEvent& event) {
  if (!isMouseDown(event, Qt::LeftButton) || fields_->hostWindow == nullptr || receiver.window() != fields_->hostWindow) return false;
  const auto* strip = fields_->hostWindow->findChild<TabStrip*>();
  if (strip == nullptr) return false;
  const auto tab = strip->tabButtonAt(event.globalPosition().toPoint());
  if (!tab) return false;
  const WindowId target = tab->second->window();
  if (!delegate_.canRenameTab(*this, target)) return false;
  // Asked before the double click is looked at, so that one inside the field selects a word there
  // instead of starting the edit anew.
  if (isEventInsideEditor(event)) {
    forwardToEditor(event);
    return true;
  }
  if (event.type() != QEvent::MouseButtonDblClick) return false;
  if (!pendingEditDebouncer_) pendingEditDebouncer_.emplace(std::chrono::nanoseconds::zero());
  pendingEditDebouncer_->schedule([this, target] {
    // Only the window id is captured. If its tab is gone by the time this runs, beginEditing finds
    // no button and the delegate is asked to rename in another way.
    if (!beginEditing(target)) delegate_.requestFallbackRename(*this, target);
  });
  // The tab bar never sees the double click.
  return true;
}

bool TabTitleEditor::handleRightMouseDown(QMouseEvent& event) {
  if (!isMouseDown(event, Qt::RightButton) || !isEventInsideEditor(event)) return false;
  forwardToEditor(event);
  return true;
}

QLineEdit* TabTitleEditor::inlineTitleEditor() const { return fields_->inlineTitleEditor; }

bool TabTitleEditor::isEventInsideEditor(const QMouseEvent& event) const {
  const QLineEdit* editor = fields_->inlineTitleEditor;
  // The field is created hidden and shown by a posted task; until then no press counts as inside
  // it.
  return editor != nullptr && editor->isVisible() &&
         editor->rect().contains(editor->mapFromGlobal(event.globalPosition().toPoint()));
}

void TabTitleEditor::forwardToEditor(const QMouseEvent& event) {
  // Callers have checked isEventInsideEditor, so the pointer is not null here.
  QLineEdit* editor = fields_->inlineTitleEditor;
  const QPointF global = event.globalPosition();
  // The original position is relative to whichever widget received the press, so the copy's
  // positions are worked out again from the global one.
  QMouseEvent copy(event.type(), editor->mapFromGlobal(global), editor->window()->mapFromGlobal(global), global,
                   event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
  forwarding_ = true;
  QCoreApplication::sendEvent(editor, &copy);
  forwarding_ = false;
}

TabButton* TabTitleEditor::tabButtonOf(WindowId window) const {
  const auto* strip = fields_->hostWindow == nullptr ? nullptr : fields_->hostWindow->findChild<TabStrip*>();
  if (strip == nullptr) return nullptr;
  const std::vector<TabButton*> buttons = strip->tabButtons();
  const auto found = std::ranges::find(buttons, window, &TabButton::window);
  return found == buttons.end() ? nullptr : *found;
}

bool TabTitleEditor::beginEditing(WindowId target) {
  QPointer<TabButton> button = tabButtonOf(target);
  if (button == nullptr || !delegate_.canRenameTab(*this, target)) return false;
  if (pendingEditDebouncer_) pendingEditDebouncer_->cancel();
  // Also puts the earlier tab's contents back. When the same tab is edited again, the capture
  // below would otherwise record them as hidden, and they would stay so.
  finishEditing(true);
  // Storing the earlier title may have rebuilt the tabs.
  if (button == nullptr) return false;

  TabUIState state = captureTabUIState(*button);
  const QString title = delegate_.currentTitle(*this, target);
  std::vector<QLabel*> labels;
  for (const auto& [label, hidden] : state.labels) labels.push_back(label);
  // Has to come before hideTabContents, because the search prefers labels that are showing.
  QLabel* label = findTitleLabel(labels, title);

  // Keeps the tab from being painted half changed, with its contents gone and the field not yet
  // placed.
  button->setUpdatesEnabled(false);
  hideTabContents(state);
  fields_->inlineTitleEditor = makeEditor(title, label, *button);
  fields_->inlineTitleTargetWindow = target;
  fields_->previousTabState = std::move(state);
  const int height = label == nullptr ? button->height() : label->height();
  // For a button of 120 by 28 and a label 16 high, the field lies at x 6 and y (28 - 16) / 2 = 6,
  // and is 120 - 12 = 108 wide.
  fields_->inlineTitleEditor->setGeometry(editorInset, (button->height() - height) / 2, button->width() - 2 * editorInset, height);
  button->setUpdatesEnabled(true);

  // The task holds its own weak pointer, which is null if the field was deleted before it runs.
  MainQueue::shared().post([editor = fields_->inlineTitleEditor] {
    if (editor == nullptr) return;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
  });
  return true;
}

// Does nothing when no edit is open, so repeated calls are harmless. The delegate is called only
// after endEditing has cleared the fields, so it may rebuild the tabs; didFinishEditing follows
// whether the title was stored or dropped.
void TabTitleEditor::finishEditing(bool commit) {
  const std::optional<Ended> ended = endEditing();
  if (!ended) return;
  if (commit) delegate_.commitTitle(*this, ended->text, ended->target);
  delegate_.didFinishEditing(*this, ended->target);
}

std::optional<TabTitleEditor::Ended> TabTitleEditor::endEditing() {
  if (pendingEditDebouncer_) pendingEditDebouncer_->cancel();
  // Emptied before clearFocus below: the focus-out event that causes no longer matches the editor
  // in eventFilter, so the edit is not finished twice.
  const QPointer<QLineEdit> editor = std::exchange(fields_->inlineTitleEditor, nullptr);
  const std::optional<WindowId> target = std::exchange(fields_->inlineTitleTargetWindow, std::nullopt);
  std::optional<Ended> ended;
  // Without it, it went with its tab button and nothing was edited.
  if (editor != nullptr && target) {
    ended = Ended{editor->text(), *target};
    editor->clearFocus();
    // Deleted later: this may run inside the editor's own key press.
    editor->hide();
    editor->deleteLater();
  }
  // Outside the check above, so the saved state is let go even when the field was deleted along
  // with its tab.
  if (const std::optional<TabUIState> state = std::exchange(fields_->previousTabState, std::nullopt)) restoreTabContents(*state);
  return ended;
}

}  // namespace vorlix::ui
