/*
 * Builds one sidebar tab row from a set of inputs and turns what the user does to it into
 * callbacks. The constructor fills `model_` first and then lays out the child parts, since texts,
 * icon slot, close button and menu are derived from that model. Mouse release and the
 * accessibility press both end in `press()`, while double click and context menu reach the model's
 * callbacks by their own paths. After construction the handlers here change just two flags:
 * `hovered_`, which drives the close button, and `double_clicked_`, which ties a double click to
 * the release that follows it.
 */
#include "ui/terminal/sidebar/TerminalSidebarTabRow.h"

#include <utility>

#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/terminal/sidebar/ProjectActionsMenu.h"
#include "ui/terminal/sidebar/ProjectGlyph.h"
#include "ui/terminal/sidebar/RowCloseButton.h"
#include "ui/terminal/sidebar/TabBadgesView.h"
#include "ui/terminal/sidebar/TabRowManifestPart.h"
#include "ui/terminal/sidebar/TabRowTitle.h"
#include "ui/terminal/sidebar/TabStatsLine.h"

namespace vorlix::ui {
namespace {

constexpr int titleColumnSpacing = 2;

// The row as one element: a button, selected while its tab is active,
// whose press activates the tab; its parts are not read out apart.
class TabRowAccessible final : public QAccessibleWidget {
 public:
  explicit TabRowAccessible(TerminalSidebarTabRow* row) : QAccessibleWidget(row, QAccessible::Button) {}

  // Adds to the state Qt derives from the widget. The active flag is read at query time, so
  // nothing is cached here.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = row().isActive();
    return state;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction()) row().press();
  }

 private:
  // The cast holds because `tabRowAccessible` creates this interface only for objects whose class
  // name matched the row's.
  TerminalSidebarTabRow& row() const { return *static_cast<TerminalSidebarTabRow*>(widget()); }
};

// Qt offers objects of many classes to a factory. Returning null for other names leaves them to
// other factories, and the name match is what justifies the cast below.
QAccessibleInterface* tabRowAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(TerminalSidebarTabRow::staticMetaObject.className())) return nullptr;
  return new TabRowAccessible(static_cast<TerminalSidebarTabRow*>(object));
}

}  // namespace

TerminalSidebarTabRow::TerminalSidebarTabRow(Inputs inputs, TabRowCallbacks callbacks,
                                             std::function<void(QWidget*)> onShowProcessTree, TabRowServices services,
                                             QWidget* parent)
    : QWidget(parent),
      fill_opacity_(inputs.isActive ? inputs.activeFillOpacity : inputs.surfaceFillOpacity),
      on_show_process_tree_(std::move(onShowProcessTree)) {
  // The function-local static runs the installation once, when the first row is built; the comma
  // expression supplies the bool to store.
  static const bool factoryInstalled = (QAccessible::installFactory(tabRowAccessible), true);
  static_cast<void>(factoryInstalled);
  // The menu's callback has no argument, so this wrapper supplies the row as anchor. It replaces
  // whatever `onShowProcessTree` came in with `callbacks`, and must be set before `callbacks` is
  // moved into the model. It captures `this`, so it must not be run after the row is gone.
  callbacks.onShowProcessTree = [this] {
    if (on_show_process_tree_) on_show_process_tree_(this);
  };
  // Only `projects` is moved out of `inputs`; the runtime, activity and manifest pointers are
  // still needed for the parts below.
  model_ = {.title = inputs.title,
            .isActive = inputs.isActive,
            .isPinned = inputs.isPinned,
            .runtime = inputs.runtime ? std::optional(TerminalSidebarTabRowModel::RuntimeText::of(*inputs.runtime))
                                      : std::nullopt,
            .currentProjectId = inputs.currentProjectId,
            .projects = std::move(inputs.projects),
            .showProjectIcon = inputs.showProjectIcon,
            .callbacks = std::move(callbacks)};
  setObjectName(QStringLiteral("terminal-sidebar-tab-row"));
  setAccessibleName(QString::fromStdString(model_.accessibilityLabelText()));
  setAccessibleDescription(QString::fromStdString(model_.accessibilityHint()));
  applyPointerCursor(this);

  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
  row->setSpacing(spacing);
  // When icons are on, the slot is added even for a tab without a project, so titles keep the same
  // left edge from row to row.
  if (model_.showProjectIcon) row->addWidget(projectSlotWidget(services.icons), 0, Qt::AlignVCenter);
  row->addWidget(new TabRowManifestPart(inputs.paneActivity, inputs.manifest, TabRowManifestPart::Part::flag,
                                        services.manifests, this),
                 0, Qt::AlignVCenter);
  if (inputs.paneActivity) row->addWidget(new TabBadgesView(inputs.paneActivity, services.queue, this), 0, Qt::AlignVCenter);

  auto* const column = new QVBoxLayout;
  column->setSpacing(titleColumnSpacing);
  title_ = new TabRowTitle(inputs.manifest, model_.title, model_.titleSuffix(), model_.isPinned, this);
  column->addWidget(title_);
  column->addWidget(new TabRowManifestPart(inputs.paneActivity, inputs.manifest, TabRowManifestPart::Part::detail,
                                           services.manifests, this));
  if (inputs.runtime) column->addWidget(new TabStatsLine(inputs.runtime, this));
  // The column alone has a stretch factor, so it takes the spare width and pushes the close button
  // to the right edge.
  row->addLayout(column, 1);

  close_ = new RowCloseButton(model_.callbacks.onClose, model_.closeHelp(), this);
  row->addWidget(close_, 0, Qt::AlignVCenter);
  // A hidden widget takes no room in a Qt layout, so on an inactive row the title column also uses
  // the button's width until hover.
  close_->setVisible(model_.isActive);
}

// Reads `model_`, so it must run after the model is filled. Both branches give a widget of the
// same name and 16 by 16 size; without a project it is an empty spacer.
QWidget* TerminalSidebarTabRow::projectSlotWidget(ProjectIconCache& icons) {
  QWidget* slot = nullptr;
  if (const auto project = model_.projectForIcon()) {
    slot = new ProjectGlyph(*project, projectSlot, icons, this);
    slot->setToolTip(QString::fromStdString(model_.projectTooltip(*project)));
  } else {
    slot = new QWidget(this);
  }
  slot->setObjectName(QStringLiteral("tab-row-project-slot"));
  slot->setFixedSize(projectSlot, projectSlot);
  return slot;
}

// Asks for the button's own hidden flag rather than `isVisible()`, which would be false for as
// long as the row itself is not on screen.
bool TerminalSidebarTabRow::closeButtonShown() const { return !close_->isHidden(); }

void TerminalSidebarTabRow::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  hovered_ = hovered;
  // On the active row this stays true after the pointer leaves, so the button remains.
  close_->setVisible(hovered_ || model_.isActive);
}

void TerminalSidebarTabRow::press() {
  if (model_.callbacks.onTap) model_.callbacks.onTap();
}

void TerminalSidebarTabRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // The opacity was chosen at construction, but the label colour is taken from the palette on each
  // paint and so follows palette changes.
  shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
  painter.fillPath(shape, withAlpha(semanticColor(SemanticColor::label, palette()), fill_opacity_));
}

void TerminalSidebarTabRow::mousePressEvent(QMouseEvent* event) {
  // A fresh press starts a new sequence, so a flag left by a double click whose release never
  // arrived cannot swallow this tap.
  double_clicked_ = false;
  QWidget::mousePressEvent(event);
}

void TerminalSidebarTabRow::mouseReleaseEvent(QMouseEvent* event) {
  // A double click's second release is not a tap of its own.
  const bool secondRelease = std::exchange(double_clicked_, false);
  // The tap fires on release and only inside the row, so dragging off before letting go cancels
  // it. For a double click the order is press, release (tap), double-click event (rename, flag
  // set), release (flag taken, no tap).
  if (event->button() == Qt::LeftButton && !secondRelease && rect().contains(event->position().toPoint())) press();
  QWidget::mouseReleaseEvent(event);
}

void TerminalSidebarTabRow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt sends this event in place of the second press. The base handler is not called: it forwards
  // to `mousePressEvent`, which would clear the flag again and let the second release tap.
  double_clicked_ = true;
  if (model_.callbacks.onRename) model_.callbacks.onRename();
}

void TerminalSidebarTabRow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHovered(true);
}

void TerminalSidebarTabRow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHovered(false);
}

QMenu* TerminalSidebarTabRow::makeContextMenu() {
  auto* const menu = new QMenu;
  fillProjectActionsMenu(*menu, model_.contextMenuItems());
  return menu;
}

void TerminalSidebarTabRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* const menu = makeContextMenu();
  // Parenting ties the menu's lifetime to the row. The flags are passed along because `setParent`
  // without them would turn the popup into an embedded child widget.
  menu->setParent(this, menu->windowFlags());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // `popup` returns at once, so the menu has to outlive this function; closing it deletes it
  // through the attribute above.
  menu->popup(event->globalPos());
}

}  // namespace vorlix::ui
