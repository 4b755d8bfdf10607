/*
 * Draws one project's tile and turns clicks, menu picks and file drops into callbacks. Painting
 * and accessibility both start from tile(), which puts the current fields and the cache's answer
 * about the icon into a ProjectRailTile and lets that choose border, face and badge, so there is
 * no stored look to keep in step. The hit area, the painting and the badge's place derive from
 * square(). A new cache generation or a changed drop flag asks for a repaint.
 */
#include "ui/terminal/sidebar/ProjectRailButton.h"

#include <QtGui/QAccessible>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtCore/QMimeData>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "base/LocalizedText.h"
#include "base/MainQueue.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/terminal/sidebar/ProjectActionsMenu.h"
#include "ui/terminal/sidebar/ProjectFace.h"
#include "ui/terminal/sidebar/SidebarHoverPreview.h"

namespace vorlix::ui {
namespace {

// Shared by sizeHint(), square() and paintBadge(): with differing numbers the badge would be cut
// off at the widget's edge.
constexpr double badgeOverhang = 5;
constexpr double tileCornerRadius = 6;

// The tile as one element: a button, selected while its project is the
// active one, whose press is a click.
class RailTileAccessible final : public QAccessibleWidget {
 public:
  explicit RailTileAccessible(ProjectRailButton* tile) : QAccessibleWidget(tile, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    // Asked at each query, so a client hears the tile's present state; child widgets stay hidden
    // from it because childCount() and child() agree on none.
    state.selected = static_cast<const ProjectRailButton*>(widget())->tile().isActive;
    return state;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QStringList actionNames() const override { return {pressAction()}; }
  // click() emits clicked as a mouse click does, so both ways end in onTap; other action names are
  // ignored.
  void doAction(const QString& name) override {
    if (name == pressAction()) static_cast<ProjectRailButton*>(widget())->click();
  }
};

// A null answer for other class names leaves those objects to the other factories and Qt's
// defaults.
QAccessibleInterface* railTileAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(ProjectRailButton::staticMetaObject.className())) return nullptr;
  return new RailTileAccessible(static_cast<ProjectRailButton*>(object));
}

QColor borderColor(const TileBorder& border, const TerminalProject& project, const QPalette& palette) {
  switch (border.color) {
    // The accent is drawn as it is; border.opacity counts for the other two colours.
    case TileColor::accent: return semanticColor(SemanticColor::accent, palette);
    case TileColor::project: return withOpacity(projectColor(project).value_or(Qt::transparent), border.opacity);
    case TileColor::primary: break;
  }
  return withOpacity(semanticColor(SemanticColor::label, palette), border.opacity);
}

constexpr double tileSymbolPoints = 15;
constexpr double tileInitialPoints = 13;

}  // namespace

ProjectRailButton::ProjectRailButton(TerminalProject project, bool isActive, int tabCount, Callbacks callbacks,
                                     ProjectIconCache& cache, QWidget* parent)
    : QAbstractButton(parent),
      project_(std::move(project)),
      isActive_(isActive),
      tabCount_(tabCount),
      callbacks_(std::move(callbacks)),
      cache_(cache),
      hover_(new SidebarHoverPreview(this, HoverEdge::trailing, hoverDelay, [this] { return namePreview(); })) {
  // A function-local static is initialized once, so the first tile installs the factory and later
  // ones find it in place.
  static const bool factoryInstalled = (QAccessible::installFactory(railTileAccessible), true);
  static_cast<void>(factoryInstalled);
  setFixedSize(sizeHint());
  setAcceptDrops(true);
  setObjectName(QStringLiteral("project-rail-tile"));
  setAccessibleName(QString::fromStdString(localizedText("a11y.project.rail.button", "Project %@"))
                        .replace(QStringLiteral("%@"), QString::fromStdString(project_.name)));
  setAccessibleDescription(QString::fromStdString(localizedText("a11y.project.rail.hint", "Switch to this project")));
  applyPointerCursor(this);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (callbacks_.onTap) callbacks_.onTap();
  });
  // The number itself is ignored: the repaint asks tile() again, which finds the icon if it has
  // been loaded meanwhile.
  redraw_ = cache_.generation.changed.connect([this](const std::uint64_t&) { update(); });
}

ProjectRailTile ProjectRailButton::tile() const {
  return ProjectRailTile{project_, isActive_, tabCount_, isDropTarget_, cache_.icon(project_.iconPath).has_value()};
}

QWidget* ProjectRailButton::namePreview() const {
  auto* const label = new QLabel(QString::fromStdString(project_.name));
  QFont font = label->font();
  font.setPointSizeF(12);
  font.setWeight(QFont::Medium);
  label->setFont(font);
  label->setContentsMargins(10, 6, 10, 6);
  return label;
}

// With a side of 32 it covers x 0 to 32 and y 5 to 37 of a 37 by 37 widget, leaving the strips
// above and at the right to the badge.
QRectF ProjectRailButton::square() const {
  return {0, badgeOverhang, ProjectRailTile::outerSize, ProjectRailTile::outerSize};
}

QSize ProjectRailButton::sizeHint() const {
  const int side = int(ProjectRailTile::outerSize + badgeOverhang);
  return {side, side};
}

// A press on the badge's strip outside the square is no click.
bool ProjectRailButton::hitButton(const QPoint& position) const { return square().contains(position); }

void ProjectRailButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ProjectRailTile look = tile();
  const QRectF outer = square();

  const TileBorder border = look.border();
  // A stroke is centred on its path, so the path moves in by half the width to stay inside the
  // square: a width of 2 gives an inset of 1, and the line covers 0 to 2.
  const double inset = border.width / 2;
  painter.setPen(QPen(borderColor(border, project_, palette()), border.width));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), tileCornerRadius, tileCornerRadius);

  const double half = ProjectRailTile::faceSize / 2;
  const QRectF face(outer.center() - QPointF(half, half), QSizeF(ProjectRailTile::faceSize, ProjectRailTile::faceSize));
  const QColor ink = projectColor(project_).value_or(
      semanticColor(isActive_ ? SemanticColor::label : SemanticColor::secondaryLabel, palette()));
  const TileFace shown = look.face();
  // The dereference below relies on face() answering image only when tile() has just found an icon
  // in the cache.
  if (shown == TileFace::image) {
    painter.setOpacity(look.faceOpacity());
    paintImageFace(painter, face, *cache_.icon(project_.iconPath));
    // Back to full opacity, or the badge would fade with the image.
    painter.setOpacity(1);
  } else if (shown == TileFace::initial || !paintSymbolFace(painter, face, tileSymbolPoints, ink)) {
    // Also the fallback when paintSymbolFace answers false.
    paintInitialFace(painter, face, project_, initialFont(tileInitialPoints), ink);
  }
  if (const std::optional<std::string> badge = look.badge()) paintBadge(painter, *badge);
}

void ProjectRailButton::paintBadge(QPainter& painter, const std::string& badge) {
  QFont font;
  font.setPointSizeF(9);
  font.setBold(true);
  const QString text = QString::fromStdString(badge);
  const QFontMetricsF metrics(font);
  constexpr double least = 14;
  // Text 5 wide needs 5 + 6 = 11 and gets the least, 14; text 20 wide gets 26.
  const QSizeF size(std::max(least, metrics.horizontalAdvance(text) + 6), std::max(least, metrics.height()));
  const QRectF outer = square();
  // Pinned to the widget's top right corner: the right edge is 32 + 5 = 37 and the top 5 - 5 = 0,
  // so a longer number grows to the left.
  const QRectF frame(QPointF(outer.right() + badgeOverhang - size.width(), outer.top() - badgeOverhang), size);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 122, 255));
  painter.drawEllipse(frame);
  painter.setPen(QPen(palette().color(QPalette::Window), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(frame.adjusted(0.75, 0.75, -0.75, -0.75));
  painter.setPen(Qt::white);
  painter.setFont(font);
  painter.drawText(frame, Qt::AlignCenter, text);
  painter.restore();
}

void ProjectRailButton::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* const menu = projectActionsMenu(project_, callbacks_.menu, this);
  // popup() returns while the menu is still open, so it cannot be deleted here; closing it does
  // that.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void ProjectRailButton::setDropTarget(bool isDropTarget) {
  if (isDropTarget_ == isDropTarget) return;
  isDropTarget_ = isDropTarget;
  update();
}

void ProjectRailButton::dragEnterEvent(QDragEnterEvent* event) {
  // Only files are offered: links to web pages are no icons.
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  setDropTarget(true);
}

void ProjectRailButton::dragLeaveEvent(QDragLeaveEvent*) { setDropTarget(false); }

void ProjectRailButton::dropEvent(QDropEvent* event) {
  // Qt sends a drop in place of a leave event, so the highlight has to come off here too.
  setDropTarget(false);
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty()) return;
  // Accepted at once; whether the file makes an icon is the callback's call.
  event->acceptProposedAction();
  if (!urls.front().isValid() || !callbacks_.onDropIcon) return;
  // Runs on a later turn with its own copies of the callback and the URL, so it does not need the
  // tile to exist by then.
  MainQueue::shared().post([onDropIcon = callbacks_.onDropIcon, file = urls.front()] { static_cast<void>(onDropIcon(file)); });
}

}  // namespace vorlix::ui
