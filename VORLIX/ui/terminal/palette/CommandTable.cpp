/*
 * Shows the palette's rows in a list view that keeps no selection or hover of its own. Both are
 * part of the looks handed to showRows(), while clicks, pointer moves and the context menu go out
 * through gestures_. The rows live in a small item model, which the delegate and the mouse
 * handlers read by row number. New looks are put in first, then the height is fitted to them, and
 * last the selected row is scrolled into view.
 */
#include "ui/terminal/palette/CommandTable.h"

#include <QtCore/QAbstractListModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include "ui/kit/KitColors.h"
#include "ui/terminal/palette/CommandRowDelegate.h"

namespace vorlix::ui {

// The looks as an item model: the delegate draws them, the view asks for
// their tool tips.
class CommandTable::Rows : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // Zero below a valid parent keeps the list flat, as item models are expected to do.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(looks.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const PaletteRowLook* look = at(index.row());
    if (look == nullptr) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(look->option.title());
    if (role == Qt::ToolTipRole) return QString::fromStdString(look->toolTip);
    return {};
  }

  // Rows out of range give null, including the -1 of an invalid index, so callers can pass
  // indexAt().row() without testing it. The pointer holds until the next replace().
  const PaletteRowLook* at(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < looks.size() ? &looks[row] : nullptr;
  }

  // The same options in the same order are repainted in place, so that
  // hovering or moving the selection keeps the scroll position.
  void replace(std::vector<PaletteRowLook> next) {
    // Compares the options alone; a changed selection, hover or highlight still counts as the same
    // rows.
    const bool sameRows = std::ranges::equal(
        looks, next, [](const PaletteRowLook& a, const PaletteRowLook& b) { return a.option == b.option; });
    if (sameRows) {
      looks = std::move(next);
      // An empty list has no first or last index to report.
      if (!looks.empty()) Q_EMIT dataChanged(index(0), index(static_cast<int>(looks.size()) - 1));
      return;
    }
    // A reset makes the view drop its state, scroll position included, so it is kept for rows that
    // really differ. The assignment must stand between the two calls.
    beginResetModel();
    looks = std::move(next);
    endResetModel();
  }

  std::vector<PaletteRowLook> looks;
};

// setModel() and setItemDelegate() do not take ownership, so the rows and the delegate are given
// this view as parent to be deleted with it.
CommandTable::CommandTable(Gestures gestures, QWidget* parent)
    : QListView(parent), gestures_(std::move(gestures)), rows_(new Rows(this)) {
  setModel(rows_);
  setItemDelegate(new CommandRowDelegate([this](int row) { return rows_->at(row); }, this));
  setSelectionMode(QAbstractItemView::NoSelection);
  // A click must not take the focus from the query field, since the palette view closes when that
  // field loses it.
  setFocusPolicy(Qt::NoFocus);
  // The rows hover under a pointer without a button held.
  viewport()->setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows keep their gaps above and below themselves; the edges take the
  // rest of the padding.
  setViewportMargins(edgePadding, edgePadding - CommandRowDelegate::verticalGap, edgePadding,
                     edgePadding - CommandRowDelegate::verticalGap);
  // Left unfilled, so the panel painted by the parent shows between the rows.
  viewport()->setAutoFillBackground(false);
  // A thin indicator in the panel's text colour, not the style's light
  // trough.
  verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                     "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px;"
                     " margin: 0 2px 0 0; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
          .arg(semanticColor(SemanticColor::tertiaryLabel, palette()).name(QColor::HexArgb)));
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (const PaletteRowLook* look = rows_->at(index.row())) gestures_.run(look->option, CommandModifier::primary);
  });
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // exec() returns once the menu has closed, and the unique_ptr keeps the menu alive until then.
    // The point is relative to the viewport, which suits both indexAt() and the mapping.
    if (const auto menu = contextMenuFor(indexAt(at).row())) menu->exec(viewport()->mapToGlobal(at));
  });
}

CommandTable::~CommandTable() = default;

void CommandTable::showRows(std::vector<PaletteRowLook> looks, std::optional<std::size_t> selectedIndex) {
  rows_->replace(std::move(looks));
  fitHeight();
  // Scrolls when the selected index has changed, not on each update; otherwise a hover would pull
  // the list back to the selection after the user had scrolled away.
  if (selectedIndex != scrolledTo_) {
    scrolledTo_ = selectedIndex;
    if (selectedIndex && *selectedIndex < rows_->looks.size()) scrollTo(rows_->index(static_cast<int>(*selectedIndex)));
  }
}

const std::vector<PaletteRowLook>& CommandTable::looks() const { return rows_->looks; }

// In viewport coordinates, so it moves as the list scrolls.
QRect CommandTable::rowRect(int row) const { return visualRect(rows_->index(row)); }

std::unique_ptr<QMenu> CommandTable::contextMenuFor(int row) {
  const PaletteRowLook* look = rows_->at(row);
  if (look == nullptr || !look->contextMenuItem) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  // A copy, because the looks can be replaced while the menu is open and look would then dangle.
  const CommandOption option = look->option;
  menu->addAction(QString::fromStdString(*look->contextMenuItem), this,
                  [this, option] { gestures_.run(option, CommandModifier::alternate); });
  return menu;
}

// Pointer events of a scroll area arrive at its viewport, so hovering is read here. Over empty
// space at() gives null and the hover is cleared, as it is on Leave. The events still go on to the
// base class, which needs them for clicks.
bool CommandTable::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    const PaletteRowLook* look = rows_->at(indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
    gestures_.hover(look ? std::optional(look->option.id()) : std::nullopt);
  } else if (event->type() == QEvent::Leave) {
    gestures_.hover(std::nullopt);
  }
  return QListView::viewportEvent(event);
}

// As tall as its rows, up to the most the palette gives the list.
void CommandTable::fitHeight() {
  int content = 0;
  for (int row = 0; row < rows_->rowCount({}); ++row) content += sizeHintForRow(row);
  // Mirrors the top and bottom viewport margins set in the constructor, plus the frame; change
  // them together or the last row is cut or followed by a strip.
  const int margins = 2 * (edgePadding - CommandRowDelegate::verticalGap) + frameWidth() * 2;
  // An empty list comes down to its margins. Beyond maximumHeight the rows scroll.
  setFixedHeight(std::min(maximumHeight, content + margins));
}

}  // namespace vorlix::ui
