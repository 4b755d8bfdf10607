/*
 * Shows the store's projects as rows in a sheet and turns drags and arrow clicks into store moves.
 * No handler here reorders rows itself: a drop or a click calls the store, and the observer set up
 * in the constructor then runs rebuildRows, which resets the model and builds new row widgets. The
 * model holds the list, the row height and the drag data, while what the user sees is a widget
 * laid over each item. The sheet last opened is remembered in a static, which present() checks
 * before it opens another.
 */
#include "ui/projects/ProjectOrderView.h"

#include <algorithm>
#include <utility>

#include <QtCore/QPointer>
#include <QtGui/QDropEvent>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FindDescendant.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/ProjectGlyph.h"

namespace vorlix::ui {
namespace {

constexpr const char* title = "Project Order";
constexpr const char* helpText = "Drag projects to reorder, or use the arrows. The sidebar updates immediately.";
constexpr const char* hiddenHelp = "Hidden from the rail; order still applies in the overflow list.";
constexpr const char* pinnedHelp = "The built-in Terminal project is always first.";
// Holds the 20-pixel glyph plus the row's 2-pixel top and bottom margins, 24 in all, with 4 to
// spare.
constexpr int rowHeight = 28;

QFont sized(QFont font, double points, QFont::Weight weight = QFont::Normal) {
  font.setPointSizeF(points);
  font.setWeight(weight);
  return font;
}

// Replaces the WindowText role alone, the one QLabel draws its text with, and leaves the rest of
// the widget's palette as it was.
void tint(QWidget& widget, SemanticColor color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, semanticColor(color, palette));
  widget.setPalette(palette);
}

// A symbol at `points`, in the tertiary colour, with its help.
QLabel* mark(const char* symbol, const char* help, double points, QWidget* parent) {
  auto* const label = new QLabel(parent);
  // The fraction is dropped: 9 points give 12.6, so 12 a side.
  const int side = int(points * 1.4);
  label->setPixmap(tintedSymbol(symbol, semanticColor(SemanticColor::tertiaryLabel, label->palette()), side,
                                label->devicePixelRatioF()));
  label->setToolTip(QString::fromUtf8(help));
  return label;
}

// The symbol doubles as the object name, so findChild can tell a row's two arrows apart. The
// button is also the connection's context, so `action` goes when the button is destroyed.
QToolButton* arrow(const char* symbol, bool enabled, std::function<void()> action, QWidget* parent) {
  auto* const button = new QToolButton(parent);
  button->setObjectName(QString::fromUtf8(symbol));
  button->setAutoRaise(true);
  // The disabled arrow in the quieter colour: a light symbol greyed by the
  // style stays light.
  const auto tinted = [button, symbol](SemanticColor color) {
    return tintedSymbol(symbol, semanticColor(color, button->palette()), 14, button->devicePixelRatioF());
  };
  QIcon icon(tinted(SemanticColor::label));
  icon.addPixmap(tinted(SemanticColor::tertiaryLabel), QIcon::Disabled);
  button->setIcon(icon);
  button->setIconSize(QSize(14, 14));
  button->setFont(sized(button->font(), 10, QFont::DemiBold));
  button->setEnabled(enabled);
  QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
  return button;
}

// The sheet that is open, and the window it was opened on.
struct Presented {
  // Neither member owns anything: the weak pointer expires with the sheet and the QPointer turns
  // null when the host is destroyed, so both must be tested before use.
  std::weak_ptr<ModalSheet> sheet;
  QPointer<QWidget> host;
};
Presented& presented() {
  static Presented shown;
  return shown;
}

}  // namespace

// A full reset rather than row moves. The view drops its index widgets and selection with it, so
// the caller has to set the row widgets again, as rebuildRows does.
void ProjectOrderModel::setProjects(std::vector<TerminalProject> projects) {
  beginResetModel();
  projects_ = std::move(projects);
  endResetModel();
}

int ProjectOrderModel::rowCount(const QModelIndex& parent) const {
  // The list is flat, so rows belong to the invalid root index and a row itself reports no
  // children.
  return parent.isValid() ? 0 : int(projects_.size());
}

QVariant ProjectOrderModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TerminalProject& project = projects_[std::size_t(index.row())];
  // QListView takes a row's height from this hint, not from the widget laid over the item.
  if (role == Qt::SizeHintRole) return QSize(0, rowHeight);
  // The row's widget draws the name; the role serves accessibility.
  if (role == Qt::AccessibleTextRole) return QString::fromStdString(project.name);
  return {};
}

Qt::ItemFlags ProjectOrderModel::flags(const QModelIndex& index) const {
  // Drops land between rows, which the list's root takes.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ProjectOrderModel::mimeTypes() const { return {QString::fromUtf8(offsetsMimeType)}; }

// Writes the rows as comma-separated decimals: rows 2 and 0, in that order, become "2,0", which
// offsetsOf reads back as the sorted set {0, 2}. The caller owns the returned object.
QMimeData* ProjectOrderModel::mimeData(const QModelIndexList& indexes) const {
  QStringList offsets;
  for (const QModelIndex& index : indexes) offsets << QString::number(index.row());
  auto* const data = new QMimeData();
  data->setData(QString::fromUtf8(offsetsMimeType), offsets.join(QLatin1Char(',')).toUtf8());
  return data;
}

// All or nothing: one part that is not an unsigned number rejects the whole drag. "1,x" gives
// none, and so does an empty payload, because split then yields a single empty part that fails to
// parse.
std::optional<std::set<std::size_t>> ProjectOrderModel::offsetsOf(const QMimeData& data) {
  if (!data.hasFormat(QString::fromUtf8(offsetsMimeType))) return std::nullopt;
  std::set<std::size_t> offsets;
  for (const QByteArray& part : data.data(QString::fromUtf8(offsetsMimeType)).split(',')) {
    bool number = false;
    const uint offset = part.toUInt(&number);
    if (!number) return std::nullopt;
    offsets.insert(offset);
  }
  return offsets;
}

ProjectOrderList::ProjectOrderList(Move move, QWidget* parent) : QListView(parent), move_(std::move(move)) {
  // Drags of its own rows only, as the model's one data type carries them.
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // Several rows can be dragged together; mimeData then carries the offset of each.
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  setDropIndicatorShown(true);
}

// The result is an insertion offset from 0 to the row count, counted with the dragged rows still
// in place. For a row covering y 0 to 27 the centre is 13, so y 12 gives the row's own offset and
// y 13 the next one.
std::size_t ProjectOrderList::destinationAt(QPoint point) const {
  const QModelIndex index = indexAt(point);
  // Below the last row, or in an empty list, the drop goes to the end.
  if (!index.isValid()) return std::size_t(model()->rowCount());
  const QRect rect = visualRect(index);
  return std::size_t(point.y() < rect.center().y() ? index.row() : index.row() + 1);
}

void ProjectOrderList::dropEvent(QDropEvent* event) {
  const std::optional<std::set<std::size_t>> offsets =
      event->mimeData() != nullptr ? ProjectOrderModel::offsetsOf(*event->mimeData()) : std::nullopt;
  if (!offsets) {
    event->ignore();
    return;
  }
  const std::size_t destination = destinationAt(event->position().toPoint());
  // Accepted as a move; the rows come back from the store, so the view
  // removes nothing itself.
  event->setDropAction(Qt::MoveAction);
  // After a move Qt's view may ask the model to remove the dragged rows. ProjectOrderModel does
  // not override removeRows, so the base refuses and projects_ stays whole.
  event->accept();
  // The base dropEvent is not called, so its closing steps are done here: leaving the dragging
  // state and repainting to clear the drop indicator.
  setState(QAbstractItemView::NoState);
  viewport()->update();
  // Comes last because the store's answer may reset the model and replace the row widgets during
  // this call; the destination had to be measured on the old rows.
  move_(*offsets, destination);
}

ProjectOrderView::ProjectOrderView(ProjectStore& store, ProjectIconCache& icons, std::function<void()> onDone,
                                   QWidget* parent)
    : QWidget(parent), store_(store), icons_(icons) {
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  auto* const heading = new QLabel(QString::fromUtf8(title), this);
  heading->setFont(sized(heading->font(), 14, QFont::DemiBold));
  column->addWidget(heading);
  auto* const help = new QLabel(QString::fromUtf8(helpText), this);
  help->setWordWrap(true);
  help->setFont(sized(help->font(), 10));
  tint(*help, SemanticColor::secondaryLabel);
  column->addWidget(help);

  model_ = new ProjectOrderModel(this);
  list_ = new ProjectOrderList(
      [&store](const std::set<std::size_t>& offsets, std::size_t destination) {
        store.moveProjects(offsets, destination);
      },
      this);
  list_->setModel(model_);
  column->addWidget(list_, 1);

  auto* const bar = new QHBoxLayout();
  bar->addStretch(1);
  done_ = new QPushButton(tr("Done"), this);
  // Return pressed in the list is passed up to the dialog, which clicks its default button.
  done_->setDefault(true);
  done_->setAutoDefault(true);
  connect(done_, &QPushButton::clicked, this, [onDone = std::move(onDone)] {
    if (onDone) onDone();
  });
  bar->addWidget(done_);
  column->addLayout(bar);

  // Set up after model_ and list_ exist, since rebuildRows uses both. Nothing else calls
  // rebuildRows, so the first rows come this way too.
  following_ = store_.projects.observe([this](const std::vector<TerminalProject>& projects) { rebuildRows(projects); });
}

QWidget* ProjectOrderView::row(int index) const {
  if (index < 0 || index >= model_->rowCount()) return nullptr;
  return list_->indexWidget(model_->index(index));
}

// The reset comes first, as the new indexes exist only after it. The list takes ownership of each
// widget passed to setIndexWidget. A single move rebuilds all rows, so a pointer got from row()
// must not be kept across a store change.
void ProjectOrderView::rebuildRows(const std::vector<TerminalProject>& projects) {
  model_->setProjects(projects);
  for (std::size_t index = 0; index < projects.size(); ++index) {
    list_->setIndexWidget(model_->index(int(index)), makeRow(projects[index], index));
  }
}

// The row has no parent until rebuildRows gives it to the list. `index` counts from 0 and the
// number shown from 1.
QWidget* ProjectOrderView::makeRow(const TerminalProject& project, std::size_t index) {
  auto* const row = new QWidget();
  auto* const line = new QHBoxLayout(row);
  line->setContentsMargins(4, 2, 4, 2);
  line->setSpacing(8);

  auto* const number = new QLabel(QString::number(qlonglong(index + 1)), row);
  number->setObjectName(QStringLiteral("number"));
  number->setFont(sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), 11, QFont::DemiBold));
  number->setFixedWidth(20);
  number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  tint(*number, SemanticColor::secondaryLabel);
  line->addWidget(number);

  line->addWidget(new ProjectGlyph(project, 20, icons_, row));

  auto* const name = new ElidedLabel(Qt::ElideMiddle, row);
  name->setObjectName(QStringLiteral("name"));
  name->setText(QString::fromStdString(project.name));
  name->setFont(sized(name->font(), 12));
  line->addWidget(name, 1);

  if (project.hiddenFromRail) {
    QLabel* const hidden = mark("eye.slash", hiddenHelp, 9, row);
    hidden->setObjectName(QStringLiteral("hidden"));
    line->addWidget(hidden);
  }
  line->addSpacing(4);
  if (project.isDefault) {
    QLabel* const pin = mark("pin.fill", pinnedHelp, 9, row);
    pin->setObjectName(QStringLiteral("pinned"));
    line->addWidget(pin);
  } else {
    // The id is copied because `project` refers into the list being shown, which may be gone when
    // the arrow is clicked.
    const UUID id = project.id;
    ProjectStore& store = store_;
    // Whether an arrow is enabled is worked out once, here. It stays right because a change of the
    // list builds the rows afresh, including those whose neighbours moved.
    line->addWidget(arrow("chevron.up", store.canMoveProjectUp(id), [&store, id] { store.moveProjectUp(id); }, row));
    line->addWidget(
        arrow("chevron.down", store.canMoveProjectDown(id), [&store, id] { store.moveProjectDown(id); }, row));
  }
  return row;
}

std::weak_ptr<ModalSheet> ProjectOrderView::present(QWidget* host, ProjectStore& store, ProjectIconCache& icons) {
  Presented& shown = presented();
  // A live pointer is not enough: the sheet object can outlast its window or have a hidden one,
  // and then a new sheet is opened.
  if (const std::shared_ptr<ModalSheet> open = shown.sheet.lock();
      open != nullptr && open->window() != nullptr && open->window()->isVisible()) {
    // The host is raised before the sheet, so that the sheet ends up on top. If the host is gone,
    // the sheet's own window takes its place.
    QWidget* const front = shown.host != nullptr ? shown.host->window() : open->window();
    front->raise();
    front->activateWindow();
    open->window()->raise();
    return open;
  }
  shown = Presented{};
  QWidget* const anchor = host != nullptr ? host->window() : nullptr;
  // The factory receives the sheet's dismiss function, which becomes the Done button's action.
  std::weak_ptr<ModalSheet> sheet = ModalSheet::present(
      [&store, &icons](std::function<void()> dismiss) -> std::unique_ptr<QWidget> {
        return std::make_unique<ProjectOrderView>(store, icons, std::move(dismiss));
      },
      anchor, QString::fromUtf8(title), size, [] { presented() = Presented{}; });
  shown = Presented{.sheet = sheet, .host = anchor};
  return sheet;
}

// Searches the window on each call instead of keeping a pointer to the view. Unlike present(), it
// asks for a window but not for a visible one.
ProjectOrderView* ProjectOrderView::shown() {
  const std::shared_ptr<ModalSheet> open = presented().sheet.lock();
  if (open == nullptr || open->window() == nullptr) return nullptr;
  return findDescendant<ProjectOrderView>(*open->window());
}

}  // namespace vorlix::ui
