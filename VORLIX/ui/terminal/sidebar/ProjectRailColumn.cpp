/*
 * Builds the rail's column of app icon, project tiles and buttons, and keeps it in step with the
 * view model. A model change runs refresh(), which restyles the buttons and lets refreshTiles()
 * work out which projects fit the tile area's height; if the result differs from shown_, the slots
 * are made anew and placeTiles() sets or slides them into position. A drag holds that rebuild back
 * through tiles_stale_ until restyleTiles() sees that it has ended. User actions leave through the
 * ProjectDirectory, the view model or the presenters, and work queued for later holds a QPointer
 * or weak_ptr.
 */
#include "ui/terminal/sidebar/ProjectRailColumn.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QtCore/QMimeData>
#include <QtCore/QVariantAnimation>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "base/Interaction.h"
#include "base/LocalizedText.h"
#include "platform/WindowSystem.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "shell/prefs/MotionPreferences.h"
#include "terminal/sidebar/AgentLockController.h"
#include "terminal/sidebar/ProjectPresenters.h"
#include "terminal/sidebar/RailAddMenuModel.h"
#include "terminal/sidebar/RailLockButtonModel.h"
#include "terminal/sidebar/TerminalSidebarViewModel.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PointerCursor.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/ProjectActionsMenu.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"
#include "ui/terminal/sidebar/ProjectOverflowPopover.h"
#include "ui/terminal/sidebar/ProjectRailButton.h"
#include "ui/terminal/sidebar/RailFaceButton.h"

namespace vorlix::ui {
namespace {

constexpr int appIconSide = 36;
// Space between the area's top and the first tile's square, applied in tileTop().
constexpr int listTopPadding = 4;

// The region between the icon and the buttons: it takes the height left
// and says when that changes.
class RailTileArea final : public QWidget {
 public:
  explicit RailTileArea(std::function<void()> resized) : resized_(std::move(resized)) {
    // Expanding with no minimum lets the area give up its height to the icon and the buttons;
    // projects that no longer fit move behind the More button.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setMinimumHeight(0);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    resized_();
  }

 private:
  std::function<void()> resized_;
};

// `widget` with padding above and below.
QWidget* padded(QWidget* widget, int top, int bottom) {
  auto* const holder = new QWidget;
  auto* const layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, top, 0, bottom);
  // The holder takes the widget over, and the layout that the caller adds the holder to takes the
  // holder over in turn.
  layout->addWidget(widget, 0, Qt::AlignHCenter);
  return holder;
}

QColor fromRgba(const Rgba& color) {
  return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

QString text(const std::string& value) { return QString::fromStdString(value); }
QString localized(std::string_view key, std::string_view english) { return text(localizedText(key, english)); }

}  // namespace

ProjectRailColumn::ProjectRailColumn(std::shared_ptr<TerminalSidebarViewModel> model, Services services,
                                     QWidget* parent)
    : QWidget(parent), model_(std::move(model)), services_(std::move(services)) {
  // From here on these five pointers are used without a null check. The directory and dispatch are
  // not filled in: directory() and dispatch() settle them at each use.
  if (services_.presenters == nullptr) services_.presenters = &ProjectPresenters::shared();
  if (services_.lock == nullptr) services_.lock = &AgentLockController::shared();
  if (services_.theme == nullptr) services_.theme = &AccessibilityTheme::shared();
  if (services_.icons == nullptr) services_.icons = &ProjectIconCache::shared();
  if (services_.queue == nullptr) services_.queue = &MainQueue::shared();
  setObjectName(QStringLiteral("project-rail"));
  setFixedWidth(railWidth);
  setAcceptDrops(true);

  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(itemSpacing);
  app_icon_ = new QLabel;
  app_icon_->setFixedSize(appIconSide, appIconSide);
  app_icon_->setPixmap(QGuiApplication::windowIcon().pixmap(QSize(appIconSide, appIconSide), devicePixelRatioF()));
  app_icon_->setScaledContents(true);
  column->addWidget(padded(app_icon_, 8, 0));
  // The callback uses more_ and slide_, so both must exist before the area gets its first resize.
  // refreshTiles() returns early when the same tiles still fit, so placeTiles() is called
  // regardless to recentre them; false makes them jump, as sliding would lag behind the resize.
  tile_area_ = new RailTileArea([this] {
    refreshTiles();
    placeTiles(false);
  });
  tile_area_->setAccessibleName(localized("a11y.sidebar.rail", "Project rail"));
  column->addWidget(tile_area_, 1);
  // Needs tile_area_, the parent of more_, and has to come before the lines that add the other
  // buttons to the column.
  buildButtons();
  column->addWidget(find_, 0, Qt::AlignHCenter);
  column->addWidget(lock_button_, 0, Qt::AlignHCenter);
  column->addWidget(add_, 0, Qt::AlignHCenter);
  column->addWidget(padded(toggle_, 0, 10));

  // One animation serves the whole list: it runs a progress value from 0 to 1, and placeTiles()
  // attaches the positions to it for each slide.
  slide_ = new QVariantAnimation(this);
  slide_->setDuration(int(listAnimation.count()));
  slide_->setEasingCurve(QEasingCurve::InOutQuad);
  slide_->setStartValue(0.0);
  slide_->setEndValue(1.0);

  follows_.push_back(model_->objectChanged.connect([this] { refresh(); }));
  follows_.push_back(services_.lock->changed.connect([this] { refreshButtons(); }));
  // The theme tells before it changes.
  follows_.push_back(services_.theme->willChange.connect([this] {
    // By the time the queue gets here the new colours can be read. The rail may be gone by then,
    // hence the QPointer.
    services_.queue->post([rail = QPointer<ProjectRailColumn>(this)] {
      if (rail) rail->refreshButtons();
    });
  }));
  // The area has not been laid out yet, so the number of tiles that fit is provisional; its first
  // resize works it out again.
  refresh();
}

// Deleted here and not left to the base class: the popover's destroyed handler writes overflow_
// and its callbacks use other members, which still exist at this point but not in the QWidget
// destructor.
ProjectRailColumn::~ProjectRailColumn() { delete overflow_; }

void ProjectRailColumn::buildButtons() {
  // A child of the tile area, not an item of the column, because placeTiles() moves it to the
  // place after the last tile.
  more_ = new RailFaceButton(
      {.symbol = "square.grid.2x2", .points = 13, .stroke = RailFaceButton::primaryStroke(palette())}, true,
      tile_area_);
  more_->setToolTip(localized("sidebar.rail.more.help", "More projects"));
  more_->setAccessibleName(localized("a11y.sidebar.rail.more", "More projects"));
  connect(more_, &QAbstractButton::clicked, this, [this] { showOverflow(); });

  find_ = new RailFaceButton(
      {.symbol = "magnifyingglass", .points = 14, .stroke = RailFaceButton::primaryStroke(palette())});
  find_->setToolTip(localized("Find in Project", "Find in Project"));
  find_->setAccessibleName(find_->toolTip());
  connect(find_, &QAbstractButton::clicked, this, [this] {
    // The presenter is optional and looked up at the click; refreshButtons() disables the button
    // while it is unset.
    if (services_.presenters->projectSearch) services_.presenters->projectSearch(model_->hostWindow());
  });

  lock_button_ = new RailFaceButton({.symbol = "lock", .points = 14});
  connect(lock_button_, &QAbstractButton::clicked, this, [this] { pressLock(); });

  add_ = new QToolButton;
  add_->setObjectName(QStringLiteral("rail-add"));
  add_->setFixedSize(int(RailFaceButton::side), int(RailFaceButton::side));
  add_->setIcon(symbolIcon("plus"));
  add_->setIconSize(QSize(16, 16));
  // A press opens the menu straight away; the button has no click action of its own.
  add_->setPopupMode(QToolButton::InstantPopup);
  add_->setToolTip(localized("sidebar.rail.add.help", "Add tab, window, or project"));
  add_->setAccessibleName(localized("a11y.add.button", "Add new"));
  applyPointerCursor(add_);
  add_menu_ = new QMenu(add_);
  add_->setMenu(add_menu_);
  // Filled again just before it opens, so the entries match the model at that moment even if the
  // last refresh is older.
  connect(add_menu_, &QMenu::aboutToShow, this, [this] { rebuildAddMenu(); });

  toggle_ = new RailFaceButton({.symbol = "sidebar.left", .points = 13});
  connect(toggle_, &QAbstractButton::clicked, this, [this] { dispatch("toggleLeftSidebar:"); });
}

// A directory given in the services wins. Otherwise the installed one is asked for at each call,
// so a later installation is noticed; it can be null, and the callers check for that.
ProjectDirectory* ProjectRailColumn::directory() const {
  return services_.directory != nullptr ? services_.directory : ProjectDirectory::installed();
}

void ProjectRailColumn::refresh() {
  refreshButtons();
  refreshTiles();
}

void ProjectRailColumn::refreshButtons() {
  // Without a current project the button disappears; with one but no search presenter it stays
  // visible and is disabled.
  find_->setVisible(model_->currentProjectId.get().has_value());
  find_->setEnabled(static_cast<bool>(services_.presenters->projectSearch));

  const AgentLockController& lock = *services_.lock;
  const RailLockButtonModel look = RailLockButtonModel::of(lock);
  const QColor warning = fromRgba(services_.theme->warningColor());
  // The lock model decides between warning and plain colours. An empty symbolColor leaves the
  // choice to the button, while the stroke takes the model's opacity in both cases.
  lock_button_->setFace({.symbol = look.symbol(),
                         .points = 14,
                         .symbolColor = look.symbolColor() == RailLockButtonModel::SymbolColor::warning
                                            ? std::optional(warning)
                                            : std::nullopt,
                         .stroke = look.strokeColor() == RailLockButtonModel::StrokeColor::warning
                                       ? withAlpha(warning, look.strokeOpacity())
                                       : RailFaceButton::primaryStroke(palette(), look.strokeOpacity())});
  lock_button_->setToolTip(text(look.tooltip()));
  lock_button_->setAccessibleName(lock_button_->toolTip());
  lock_button_->setEnabled(look.enabled());

  const QColor stroke = RailFaceButton::primaryStroke(palette(), services_.theme->highContrast() ? 0.45 : 0.12);
  // HexArgb keeps the stroke's alpha in the style sheet, where a plain #RRGGBB name would turn the
  // faint 0.12 line solid. The indicator rule removes the arrow that a tool button with a menu
  // would draw.
  add_->setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 6px; background: transparent; }"
                     "QToolButton::menu-indicator { image: none; width: 0; }")
          .arg(stroke.name(QColor::HexArgb)));

  const bool collapsed = model_->isCollapsed.get();
  toggle_->setFace({.symbol = collapsed ? "chevron.right" : "sidebar.left", .points = 13});
  toggle_->setToolTip(collapsed ? localized("sidebar.left.show.help", "Show tab list")
                                : localized("sidebar.left.hide.help", "Hide tab list"));
  toggle_->setAccessibleName(toggle_->toolTip());

  // An open menu is left alone, since rebuilding would delete the entries under the pointer;
  // aboutToShow fills it again next time.
  if (!add_menu_->isVisible()) rebuildAddMenu();
}

void ProjectRailColumn::rebuildAddMenu() {
  // Removes the menu's own actions. The loop after it deletes the direct submenus, and deeper ones
  // go with their parents, so repeated rebuilds do not pile up menus.
  add_menu_->clear();
  // Submenus are the menu's children, which clearing leaves.
  for (QMenu* const submenu : add_menu_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete submenu;
  fillProjectActionsMenu(*add_menu_, RailAddMenuModel::forSidebar(model_, *services_.presenters).entries());
}

void ProjectRailColumn::refreshTiles() {
  // A rebuild deletes the slots, including the one being dragged, so the request is just noted;
  // restyleTiles() makes up for it after the drag.
  if (state_.marks.dragging) {
    tiles_stale_ = true;
    return;
  }
  tiles_stale_ = false;
  std::vector<std::optional<UUID>> tab_projects;
  // One entry per tab, repeated for tabs of the same project and empty for a tab without one; the
  // rail model counts tabs from this list.
  for (const TerminalSidebarViewModel::TabEntry& tab : model_->tabs.get()) tab_projects.push_back(tab.projectId);
  const std::vector<TerminalProject>& projects = model_->projects.get();
  const ProjectRailModel rail(projects, tab_projects);
  // The height decides how many projects get a tile; the others are left to the More button and
  // its count.
  RailLayout layout = rail.layout(tile_area_->height());
  // Comes before the early return and before new tiles ask the cache for their icons, so the cache
  // hears of changed paths first.
  syncIconPaths();
  Shown now{.projects = projects,
            .currentProjectId = model_->currentProjectId.get(),
            .tabCounts = rail.projectTabCounts(),
            .tiles = {},
            .showsMore = layout.showsMore,
            .moreCount = layout.moreCount};
  for (const RailEntry& entry : layout.tiles) now.tiles.push_back(entry.index);
  // The model reports other changes too, and equal content keeps the existing slots. Whatever a
  // tile draws from the model therefore has to be part of Shown, or a change to it would not reach
  // the rail.
  if (shown_ == now) return;
  // Adding, removing and reordering projects animate.
  const auto idsOf = [](const std::vector<TerminalProject>& list) {
    std::vector<UUID> ids;
    for (const TerminalProject& project : list) ids.push_back(project.id);
    return ids;
  };
  // Compares ids in order, so going from A, B, C to A, C, B animates, while a rename or a new tab
  // count does not. The first fill has nothing to compare with and does not animate either.
  const bool reordered = shown_ && idsOf(shown_->projects) != idsOf(projects);
  std::map<UUID, int> was_at;
  // Read before the slots are deleted, as the positions go with them.
  for (const RailTileSlot* slot : tiles_) was_at[slot->projectId()] = slot->y();
  for (RailTileSlot* slot : tiles_) delete slot;
  tiles_.clear();
  shown_ = std::move(now);
  layout_ = std::move(layout);
  for (const RailEntry& entry : layout_.tiles) {
    RailTileSlot* const slot = makeSlot(entry, rail);
    // A tile already shown slides from its old place; a new one starts at
    // its own.
    const auto before = was_at.find(entry.project.id);
    // tiles_.size() is this slot's own index here, because the slot is appended only afterwards.
    slot->move(tileLeft(), before != was_at.end() ? before->second : tileTop(tiles_.size()));
    tiles_.push_back(slot);
  }
  more_->setVisible(layout_.showsMore);
  more_->setBadge(layout_.moreBadge());
  // The text carries the number that the badge shows: a count of 3 reads "3 open tabs in projects
  // not on the rail". With no such tabs an empty string clears the earlier description.
  more_->setAccessibleDescription(
      layout_.moreCount > 0 ? localized("a11y.sidebar.rail.more.tabCount", "%d open tabs in projects not on the rail")
                                  .replace(QStringLiteral("%d"), QString::number(layout_.moreCount))
                            : QString());
  if (overflow_) overflow_->setTabCounts(shown_->tabCounts);
  // Without a change of order the tiles jump straight to their places, even where some of them
  // move.
  placeTiles(reordered);
}

RailTileSlot* ProjectRailColumn::makeSlot(const RailEntry& entry, const ProjectRailModel& rail) {
  // The callbacks keep the id, not the index, so they still reach the right project after a
  // reorder.
  const UUID id = entry.project.id;
  const std::weak_ptr<TerminalSidebarViewModel> weak = model_;
  // Turns a view model method into a callback for this project. The weak pointer keeps the
  // callback from prolonging the model's life; once the model is gone the call does nothing.
  const auto onModel = [weak, id](void (TerminalSidebarViewModel::*action)(const UUID&)) {
    return [weak, id, action] {
      if (const std::shared_ptr<TerminalSidebarViewModel> model = weak.lock()) ((*model).*action)(id);
    };
  };
  ProjectRailButton::Callbacks callbacks{
      .onTap = [this, id] { activate(id); },
      .menu = {.onOpenInNewTab = [this, id] { openInNewTab(id); },
               .onEditSettings =
                   [this, id] {
                     if (services_.presenters->projectSettings) {
                       services_.presenters->projectSettings(id, model_->hostWindow());
                     }
                   },
               .onRename = onModel(&TerminalSidebarViewModel::renameProject),
               .onChooseIcon = onModel(&TerminalSidebarViewModel::chooseProjectIcon),
               .onClearIcon =
                   [this, id] {
                     if (ProjectDirectory* const projects = directory()) projects->setIconPath(id, std::nullopt);
                   },
               .onToggleHidden =
                   [this, id] {
                     if (ProjectDirectory* const projects = directory()) projects->toggleHiddenFromRail(id);
                   },
               .onDelete = onModel(&TerminalSidebarViewModel::deleteProject)},
      .onDropIcon =
          [weak, id](const QUrl& file) {
            // The tile copies this callback into a queued task that can outlast the rail, so it
            // captures the weak model and the id but not this.
            const std::shared_ptr<TerminalSidebarViewModel> model = weak.lock();
            return model != nullptr && model->acceptProjectIconDrop(file.toLocalFile().toStdString(), id);
          },
  };
  auto* const tile = new ProjectRailButton(entry.project, entry.project.id == model_->currentProjectId.get(),
                                           rail.tabCount(id), std::move(callbacks), *services_.icons);
  // The slots share state_.marks, so a change made by one can alter how the others look; that is
  // why they are handed restyleTiles(), which goes over the whole list.
  auto* const slot = new RailTileSlot(
      tile, id, static_cast<std::int64_t>(entry.index), state_.marks,
      [this](const UUID& moved, std::int64_t target) {
        if (ProjectDirectory* const projects = directory()) projects->moveProject(moved, target);
      },
      [this] { restyleTiles(); }, *services_.queue, tile_area_);
  // A child added to a parent that is already visible stays hidden until it is shown.
  slot->show();
  return slot;
}

void ProjectRailColumn::restyleTiles() {
  for (RailTileSlot* slot : tiles_) slot->restyle();
  // The rebuild is needed only if a refresh was skipped during the drag and the drag is now over.
  if (state_.marks.dragging || !tiles_stale_) return;
  // On a later turn: a slot calls this from its own methods.
  services_.queue->post([rail = QPointer<ProjectRailColumn>(this)] {
    if (rail) rail->refreshTiles();
  });
}

int ProjectRailColumn::tileLeft() const {
  return int(std::lround((tile_area_->width() - RailFaceButton::side) / 2));
}

// With an overhang of 5, slot 0 gets 4 - 5 = -1; the square lies 5 further down inside the widget
// and so starts at 4. Later slots add one tile height and one spacing each, and the slot after the
// last tile is the More button's.
int ProjectRailColumn::tileTop(std::size_t slot) {
  // The square, not the badge's overhang above it, sits on the padding.
  return listTopPadding - int(RailFaceButton::badgeOverhang) +
         int(double(slot) * (ProjectRailModel::tileHeight + ProjectRailModel::tileSpacing));
}

void ProjectRailColumn::placeTiles(bool animated) {
  // A running slide is ended first and its handler removed, or the old positions would be written
  // over the new ones on the next tick. refreshTiles() comes through here after replacing the
  // slots, so a handler does not carry on with a new list.
  slide_->stop();
  QObject::disconnect(slide_, &QVariantAnimation::valueChanged, nullptr, nullptr);
  const int left = tileLeft();
  std::vector<std::pair<int, int>> moves;
  // Starts from where a tile is now, which may be halfway through an interrupted slide, so the
  // next slide continues without a jump.
  for (std::size_t i = 0; i < tiles_.size(); ++i) moves.emplace_back(tiles_[i]->y(), tileTop(i));
  more_->move(left, tileTop(tiles_.size()));
  // New slots are stacked above older siblings; raising keeps the More button on top while tiles
  // slide past it. The button itself is moved at once and does not slide.
  more_->raise();
  const bool moving = std::ranges::any_of(moves, [](const auto& move) { return move.first != move.second; });
  // With no slide wanted, nothing to move, or reduced motion, the tiles are set directly to their
  // final places.
  if (!animated || !moving || MotionPreferences::shared().shouldReduceMotion()) {
    for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i]->move(left, moves[i].second);
    return;
  }
  // The moves are captured by value because the handler runs after this method has returned.
  connect(slide_, &QVariantAnimation::valueChanged, this, [this, left, moves](const QVariant& value) {
    const double t = value.toDouble();
    for (std::size_t i = 0; i < tiles_.size() && i < moves.size(); ++i) {
      const auto [from, to] = moves[i];
      // A move from 80 to 40 stands at 80 - 40 * 0.25 = 70 when t is 0.25, and at 40 when t
      // reaches 1.
      tiles_[i]->move(left, int(std::lround(from + (to - from) * t)));
    }
  });
  slide_->start();
}

void ProjectRailColumn::syncIconPaths() {
  std::vector<std::optional<std::string>> paths;
  // Takes the whole project list, not just the tiles that fit, because the overflow popover is
  // given the same icon cache.
  for (const TerminalProject& project : model_->projects.get()) paths.push_back(project.iconPath);
  // The first time is the rail's appearance.
  if (synced_icon_paths_ == paths) return;
  synced_icon_paths_ = paths;
  services_.icons->updateLivePaths(paths);
}

void ProjectRailColumn::activate(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  // A false answer means that the project was not activated, so the model is asked to check its
  // folder. Without a directory nothing happens.
  if (projects != nullptr && !projects->activateProject(projectId, model_->hostWindow())) {
    model_->checkProjectFolder(projectId);
  }
}

void ProjectRailColumn::openInNewTab(const UUID& projectId) {
  ProjectDirectory* const projects = directory();
  if (projects != nullptr && !projects->openProjectInNewTab(projectId, model_->hostWindow())) {
    model_->checkProjectFolder(projectId);
  }
}

void ProjectRailColumn::showOverflow() {
  ProjectDirectory* const projects = directory();
  // One popover at a time: overflow_ stays set until the old one is destroyed. The callbacks below
  // keep the projects pointer, so the directory has to outlive the popover.
  if (projects == nullptr || overflow_) return;
  state_.showProjectOverflow = true;
  // The popover's callbacks receive a whole project, while the actions here take its id; this
  // adapts one to the other.
  const auto forProject = [](std::function<void(const UUID&)> action) {
    return [action = std::move(action)](const TerminalProject& project) { action(project.id); };
  };
  const std::weak_ptr<TerminalSidebarViewModel> weak = model_;
  const auto onModel = [weak](void (TerminalSidebarViewModel::*action)(const UUID&)) {
    return [weak, action](const TerminalProject& project) {
      if (const std::shared_ptr<TerminalSidebarViewModel> model = weak.lock()) ((*model).*action)(project.id);
    };
  };
  ProjectOverflowPopover::Callbacks callbacks{
      .onSelect =
          [this](const UUID& id) {
            // Closed first, so that what the activation opens comes forward.
            state_.showProjectOverflow = false;
            if (overflow_) overflow_->dismiss();
            activate(id);
          },
      .onToggleHidden = forProject([projects](const UUID& id) { projects->toggleHiddenFromRail(id); }),
      .onOpenInNewTab = forProject([this](const UUID& id) { openInNewTab(id); }),
      .onEditSettings = forProject([this](const UUID& id) {
        if (services_.presenters->projectSettings) services_.presenters->projectSettings(id, model_->hostWindow());
      }),
      .onRename = onModel(&TerminalSidebarViewModel::renameProject),
      .onChooseIcon = onModel(&TerminalSidebarViewModel::chooseProjectIcon),
      .onClearIcon = forProject([projects](const UUID& id) { projects->setIconPath(id, std::nullopt); }),
      .onDelete = onModel(&TerminalSidebarViewModel::deleteProject),
      .onOpenOrderEditor =
          [this] {
            if (services_.presenters->projectOrder) services_.presenters->projectOrder(model_->hostWindow());
          },
      .dismiss =
          [this] {
            state_.showProjectOverflow = false;
            // The popover may still be running the code that called this, so its deletion waits
            // for the event loop.
            if (overflow_) overflow_->deleteLater();
          },
  };
  overflow_ = new ProjectOverflowPopover(*projects, shown_ ? shown_->tabCounts : std::map<UUID, int>{},
                                         std::move(callbacks), *services_.icons, this);
  // Set to null whichever way the popover goes away; without this the next click on More would
  // find a stale pointer and open nothing.
  connect(overflow_, &QObject::destroyed, this, [this] { overflow_ = nullptr; });
  overflow_->showBeside(*more_);
}

void ProjectRailColumn::pressLock() {
  const std::optional<std::string> failure = RailLockButtonModel::press(*services_.lock);
  // Shows the lock's new state at once, before the failure, if there is one, is put to the user.
  refreshButtons();
  if (!failure) return;
  state_.armFailureMessage = *failure;
  state_.showArmFailure = true;
  std::string title(RailLockButtonModel::failureTitle);
  std::vector<std::string> buttons{localizedText("OK", "OK")};
  const PlatformWindow* const window = model_->hostWindow();
  // Asked as a sheet on the host window when there is one, and as a separate dialog otherwise.
  Task<int> asked = window != nullptr
                        ? Interaction::shared().sheet(SheetQuestion(title, *failure, std::move(buttons), window->id()))
                        : Interaction::shared().confirm(title, *failure, std::move(buttons));
  // Not waited for, so the rail stays usable while the question is open. The coroutine owns the
  // question and a QPointer to the rail, not a plain this.
  static_cast<void>(spawn(closeArmFailureWhenAnswered(QPointer<ProjectRailColumn>(this), std::move(asked)),
                          TaskContext(*services_.queue)));
}

Task<void> ProjectRailColumn::closeArmFailureWhenAnswered(QPointer<ProjectRailColumn> rail, Task<int> asked) {
  // The answer is dropped, as OK is the one button. The rail may have been destroyed during the
  // wait, so it is checked before its flag is cleared.
  static_cast<void>(co_await std::move(asked));
  if (rail) rail->state_.showArmFailure = false;
}

void ProjectRailColumn::dispatch(std::string_view selector) {
  // A dispatcher given in the services replaces the lookup through the host window altogether.
  if (services_.dispatch) return services_.dispatch(selector);
  PlatformWindow* const window = model_->hostWindow();
  if (window == nullptr) return;
  // The cast gives null for a window whose controller is of another kind or missing, and the
  // selector is then dropped.
  if (auto* const controller = dynamic_cast<TerminalController*>(BaseTerminalController::controllerOf(*window))) {
    ControllerActions::perform(*controller, selector);
  }
}

void ProjectRailColumn::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // One local file among the URLs is enough: a web link dragged together with a folder is accepted
  // here, and dropEvent() skips the link. Whether a path is a folder is not checked yet.
  if (std::ranges::none_of(urls, &QUrl::isLocalFile)) return event->ignore();
  event->acceptProposedAction();
}

void ProjectRailColumn::dragMoveEvent(QDragMoveEvent* event) {
  // Applies the same test as on entry, so the answer stays the same while the drag moves over the
  // rail.
  if (std::ranges::none_of(event->mimeData()->urls(), &QUrl::isLocalFile)) return event->ignore();
  event->acceptProposedAction();
}

void ProjectRailColumn::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (std::ranges::none_of(urls, &QUrl::isLocalFile)) return event->ignore();
  event->acceptProposedAction();
  // The tasks run after the drop has returned, so they hold the model weakly and carry their own
  // copy of the path. Each local URL gets its own task, posted in the order of the list.
  const std::weak_ptr<TerminalSidebarViewModel> weak = model_;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    // What is not an existing folder is ignored there.
    services_.queue->post([weak, folder = url.toLocalFile().toStdString()] {
      if (const std::shared_ptr<TerminalSidebarViewModel> model = weak.lock()) {
        static_cast<void>(model->addProjectFromFolder(folder));
      }
    });
  }
}

}  // namespace vorlix::ui
