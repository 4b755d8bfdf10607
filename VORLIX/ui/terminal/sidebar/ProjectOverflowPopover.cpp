/*
 * Builds the popup's header, search field and row list, and keeps them in step with a model that
 * holds the query, the projects, the highlight and the drag marks. Typing goes through queryEdited
 * into the model and a directory change goes through reload; both end in rebuildRows, which
 * replaces the row widgets and then calls restyleRows. Highlight moves and new tab counts need
 * only restyleRows. Closing can start here or with a click outside, and dismissed_ keeps the
 * caller from being told twice for one showing.
 */
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"

#include <algorithm>
#include <utility>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/ProjectOverflowRowView.h"

namespace vorlix::ui {

namespace {

QFont systemFont(int points, bool bold = false) {
  QFont font;
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

QLabel* secondaryLabel(const QString& text, int points) {
  auto* const label = new QLabel(text);
  label->setFont(systemFont(points));
  label->setForegroundRole(QPalette::PlaceholderText);
  return label;
}

}  // namespace

ProjectOverflowPopover::ProjectOverflowPopover(ProjectDirectory& directory, std::map<UUID, int> tabCounts,
                                               Callbacks callbacks, ProjectIconCache& cache, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      directory_(directory),
      tab_counts_(std::move(tabCounts)),
      callbacks_(std::move(callbacks)),
      cache_(cache) {
  // Closing only hides the popover, so its owner can still read it afterwards or show it again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFrameShape(QFrame::StyledPanel);
  setFixedWidth(popoverWidth);
  // Keyboard selection and Escape leave the model through these two hooks.
  model_.onSelect = [this](const UUID& id) {
    if (callbacks_.onSelect) callbacks_.onSelect(id);
  };
  model_.dismiss = [this] { dismiss(); };

  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* const header = new QHBoxLayout;
  header->setContentsMargins(12, 10, 12, 6);
  auto* const title = new QLabel(tr("Projects"));
  title->setFont(systemFont(13, true));
  auto* const order = new QPushButton(tr("Order…"));
  order->setFlat(true);
  order->setFont(systemFont(11));
  order->setToolTip(tr("Reorder projects by drag and drop"));
  applyPointerCursor(order);
  connect(order, &QPushButton::clicked, this, [this] {
    // The callback is copied out first, so nothing is read from callbacks_ once dismiss has told
    // the caller that the popover is going.
    const std::function<void()> open = callbacks_.onOpenOrderEditor;
    dismiss();
    if (open) open();
  });
  header->addWidget(title);
  header->addStretch();
  header->addWidget(order);
  column->addLayout(header);

  auto* const box = new QFrame;
  box->setObjectName(QStringLiteral("searchBox"));
  // The id selector keeps this background and radius off the widgets inside the box, which would
  // otherwise inherit them.
  box->setStyleSheet(QStringLiteral("#searchBox { background: rgba(127, 127, 127, 15); border-radius: 5px; }"));
  auto* const search_row = new QHBoxLayout(box);
  search_row->setContentsMargins(8, 5, 8, 5);
  search_row->setSpacing(6);
  auto* const glass = new QLabel;
  glass->setPixmap(symbolIcon("magnifyingglass").pixmap(11, 11));
  search_ = new QLineEdit;
  search_->setFrame(false);
  search_->setFont(systemFont(12));
  search_->setPlaceholderText(tr("Search projects"));
  search_->setStyleSheet(QStringLiteral("background: transparent;"));
  // The filter sees key presses before the field does, so the arrows, Return and Escape drive the
  // list while focus stays in the text.
  search_->installEventFilter(this);
  clear_ = new QToolButton;
  clear_->setAutoRaise(true);
  clear_->setIcon(symbolIcon("xmark.circle.fill"));
  clear_->setIconSize(QSize(11, 11));
  clear_->setToolTip(tr("Clear the filter"));
  clear_->setVisible(false);
  applyPointerCursor(clear_);
  search_row->addWidget(glass);
  search_row->addWidget(search_, 1);
  search_row->addWidget(clear_);
  auto* const box_margin = new QHBoxLayout;
  box_margin->setContentsMargins(10, 0, 10, 8);
  box_margin->addWidget(box);
  column->addLayout(box_margin);
  connect(search_, &QLineEdit::textChanged, this, &ProjectOverflowPopover::queryEdited);
  connect(clear_, &QToolButton::clicked, this, [this] {
    search_->clear();
    search_->setFocus();
  });

  // Hidden keys: no control shows them.
  for (const auto& [key, step] : {std::pair{Qt::Key_P, -1}, std::pair{Qt::Key_N, 1}}) {
    auto* const shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
    // Focus normally sits in the search field, so the shortcut has to fire for children of the
    // popover too.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, step] {
      model_.moveHighlight(step);
      restyleRows();
    });
  }

  auto* const divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setForegroundRole(QPalette::Mid);
  column->addWidget(divider);

  no_matches_ = secondaryLabel(tr("No projects match"), 11);
  no_matches_->setAlignment(Qt::AlignCenter);
  no_matches_->setContentsMargins(0, 18, 0, 18);
  column->addWidget(no_matches_);

  list_ = new QScrollArea;
  list_->setFrameShape(QFrame::NoFrame);
  list_->setWidgetResizable(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* const content = new QWidget;
  rows_layout_ = new QVBoxLayout(content);
  rows_layout_->setContentsMargins(6, 6, 6, 6);
  rows_layout_->setSpacing(1);
  // The stretch stays the last item and keeps the rows at the top; rebuildRows inserts in front of
  // it.
  rows_layout_->addStretch();
  list_->setWidget(content);
  column->addWidget(list_);

  projects_changed_ = directory_.changed.connect([this] { reload(); });
  // The first fill comes last because rebuildRows touches the label, the list and the row layout
  // made above.
  reload();
}

ProjectOverflowPopover::~ProjectOverflowPopover() = default;

void ProjectOverflowPopover::showBelow(QWidget& anchor) {
  const QPoint trailing = anchor.mapToGlobal(QPoint(anchor.width(), anchor.height()));
  adjustSize();
  // With the anchor's right edge at x 1000, the popover starts at 1000 - 248 = 752.
  move(trailing.x() - popoverWidth, trailing.y());
  show();
}

void ProjectOverflowPopover::showBeside(QWidget& anchor) {
  constexpr int gap = 6;
  adjustSize();
  QPoint place = anchor.mapToGlobal(QPoint(anchor.width() + gap, 0));
  if (const QScreen* const screen = anchor.screen()) {
    const QRect room = screen->availableGeometry();
    // In a room from 0 to 1079, a 400 high popover wanted at 900 moves up to 679. The inner max
    // keeps the upper bound from falling under the lower one, which std::clamp does not allow; a
    // popover taller than the room starts at its top.
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  move(place);
  show();
}

void ProjectOverflowPopover::setTabCounts(std::map<UUID, int> tabCounts) {
  // Counts appear only in the badges, so the rows can stay.
  tab_counts_ = std::move(tabCounts);
  restyleRows();
}

void ProjectOverflowPopover::dismiss() {
  if (!dismissed_) {
    // Set before the callback and before close, so neither a nested dismiss nor the hideEvent that
    // close causes reports a second time.
    dismissed_ = true;
    if (callbacks_.dismiss) callbacks_.dismiss();
  }
  close();
}

void ProjectOverflowPopover::reload() {
  model_.projects = directory_.projects();
  model_.currentProjectId = directory_.currentProjectId();
  rebuildRows();
}

// Also runs when search_->clear() empties the text, so the clear button and Escape need no list
// code of their own.
void ProjectOverflowPopover::queryEdited(const QString& text) {
  model_.setQuery(text.toStdString());
  clear_->setVisible(!text.isEmpty());
  rebuildRows();
}

void ProjectOverflowPopover::rebuildRows() {
  for (ProjectOverflowRowView* row : rows_) {
    rows_layout_->removeWidget(row);
    row->hide();
    // A rebuild can start inside a row's own handler, for example when its toggle changes the
    // directory. Deferred deletion keeps that row alive until its handler has returned, and hiding
    // it stops it from showing meanwhile.
    row->deleteLater();
  }
  rows_.clear();
  for (ProjectOverflowRow& row : model_.rows()) {
    auto* const view = new ProjectOverflowRowView(std::move(row), *this);
    rows_layout_->insertWidget(static_cast<int>(rows_.size()), view);
    rows_.push_back(view);
  }
  const bool nothing = model_.showsNoMatches();
  no_matches_->setVisible(nothing);
  list_->setVisible(!nothing);
  restyleRows();
  // The list is as tall as its rows, up to its limit.
  list_->widget()->adjustSize();
  // A hint of 120 gives a list 120 high; a hint of 500 gives 360 and the rest scrolls.
  list_->setFixedHeight(std::min(listMaxHeight, rows_layout_->sizeHint().height()));
  adjustSize();
}

void ProjectOverflowPopover::restyleRows() {
  const std::optional<std::size_t> highlighted = model_.drawnHighlight();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const TerminalProject& project = rows_[i]->row().project;
    const auto count = tab_counts_.find(project.id);
    // An empty highlight equals no index, so then no row is marked.
    rows_[i]->restyle(highlighted == i, model_.currentProjectId == project.id,
                      count != tab_counts_.end() ? std::optional(count->second) : std::nullopt);
  }
}

bool ProjectOverflowPopover::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const auto* const key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
        model_.moveHighlight(key->key() == Qt::Key_Up ? -1 : 1);
        restyleRows();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        model_.selectHighlighted();
        return true;
      case Qt::Key_Escape:
        // Clearing the field brings the query back through queryEdited. The key is consumed either
        // way, since a popup closes by itself on an Escape that reaches it.
        if (model_.handleEscape() == ProjectOverflowPopoverModel::EscapeResult::cleared) search_->clear();
        return true;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void ProjectOverflowPopover::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Starts a new showing, so the next close is reported again.
  dismissed_ = false;
  // Focus goes to the field once the popup is up, on the next turn.
  QTimer::singleShot(0, this, [this] {
    activateWindow();
    search_->setFocus(Qt::PopupFocusReason);
  });
}

void ProjectOverflowPopover::hideEvent(QHideEvent* event) {
  // A click outside closes the popup without asking: tell the caller too.
  if (!dismissed_) {
    dismissed_ = true;
    if (callbacks_.dismiss) callbacks_.dismiss();
  }
  // A drag cut short by the popover closing must not leave its marker for the next showing.
  model_.dragId.reset();
  model_.dropIndex.reset();
  QFrame::hideEvent(event);
}

}  // namespace vorlix::ui
