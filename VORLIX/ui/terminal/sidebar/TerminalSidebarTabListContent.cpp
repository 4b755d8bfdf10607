/*
 * Keeps a scrolling list of sidebar widgets in step with the view model. A change of the model, or
 * a posted follow-up to a theme change, runs refresh(), which works out the wanted items, updates
 * the sections, then the rows, lays everything out again and lets moved rows slide to their new
 * places. The layout step looks up widgets the two steps before it made, so that order matters.
 * What the user does goes back to the model through callbacks, and rows are kept by window id, so
 * that they survive moves. The drag state, scroll holder and picker flag are borrowed from the
 * owner of the list.
 */
#include "ui/terminal/sidebar/TerminalSidebarTabListContent.h"

#include <algorithm>
#include <utility>

#include <QtCore/QParallelAnimationGroup>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QVBoxLayout>

#include "platform/WindowSystem.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "shell/prefs/MotionPreferences.h"
#include "terminal/sidebar/CloseTabsMenuBarModel.h"
#include "terminal/sidebar/TabListSectionText.h"
#include "ui/terminal/sidebar/ArchivedTabsSection.h"
#include "ui/terminal/sidebar/BroadcastInputBar.h"
#include "ui/terminal/sidebar/CloseTabsMenuBar.h"
#include "ui/terminal/sidebar/CloseTabsPickerSheet.h"
#include "ui/terminal/sidebar/EmptyProjectTabsPlaceholder.h"
#include "ui/terminal/sidebar/NSScrollViewHolder.h"
#include "ui/terminal/sidebar/PinnedTabsSection.h"
#include "ui/terminal/sidebar/TabAutoScrollEdge.h"
#include "ui/terminal/sidebar/TabFilterToggle.h"
#include "ui/terminal/sidebar/TabListScrollProbe.h"
#include "ui/terminal/sidebar/TabProcessTreePopup.h"
#include "ui/terminal/sidebar/TabRowDrag.h"
#include "ui/terminal/sidebar/TabRowDropArea.h"
#include "ui/terminal/sidebar/TabRowSourceDim.h"

namespace vorlix::ui {
namespace {

using Kind = TabListItem::Kind;

// One maker for all lists, empty until one is installed. refresh() passes on whether it is set, so
// that the item list can take it into account.
TerminalSidebarTabListContent::WorkspaceSelectorMaker& selectorMaker() {
  static TerminalSidebarTabListContent::WorkspaceSelectorMaker maker;
  return maker;
}

// The extra space an item keeps above and below it, beyond the spacing.
struct ItemPadding {
  int top = 0;
  int bottom = 0;
};

// Kinds not named here add nothing. placeItems() adds the bottom of one item and the top of the
// next to the common spacing.
ItemPadding paddingOf(Kind kind) {
  switch (kind) {
    case Kind::workspaceSelector:
    case Kind::broadcastBar:
      return {.bottom = 4};
    case Kind::closeTabsBar:
    case Kind::filterToggle:
      return {.bottom = 2};
    case Kind::pinned:
      return {.bottom = 8};
    case Kind::placeholder:
      return {.top = 4};
    case Kind::archived:
      return {.top = 18};
    default:
      return {};
  }
}

bool contains(const std::vector<TabListItem>& items, Kind kind) {
  return std::ranges::any_of(items, [kind](const TabListItem& item) { return item.kind == kind; });
}

}  // namespace

// What a row's face shows: it is made again only when this changes.
struct [[gnu::visibility("hidden")]] RowFace {
  std::string title;
  TabRowInputs inputs;
  std::shared_ptr<TabRuntime> runtime;
  std::shared_ptr<TabPaneActivity> paneActivity;
  std::optional<UUID> projectId;
  std::vector<TerminalProject> projects;

  // The shared pointers compare by identity: another runtime makes a new face, while a change
  // inside the same runtime does not.
  friend bool operator==(const RowFace&, const RowFace&) = default;
};

// The widgets of one tab, which belong to their Qt parents and are only pointed to here. The area
// lasts as long as the slot, while the row inside the holder is replaced whenever its face
// changes.
struct TerminalSidebarTabListContent::RowSlot {
  TabRowDropArea* area = nullptr;
  QVBoxLayout* holder = nullptr;
  TerminalSidebarTabRow* row = nullptr;
  // Empty until the first row is made, so the first comparison always finds a difference and makes
  // one.
  std::optional<RowFace> face;
};

// The scroll holder is shared, since the probe and both auto-scroll edges are each given it.
TabListColumnState::TabListColumnState(NotificationCenter& center)
    : dragState(center), scrollHolder(std::make_shared<NSScrollViewHolder>()) {}

// Takes effect when a list next refreshes. A selector already shown stays, because
// refreshSections() asks the maker only while it has none.
void TerminalSidebarTabListContent::installWorkspaceSelectorMaker(WorkspaceSelectorMaker maker) {
  selectorMaker() = std::move(maker);
}

TerminalSidebarTabListContent::TerminalSidebarTabListContent(std::shared_ptr<TerminalSidebarViewModel> model,
                                                             TabListColumnState& state, Services services,
                                                             QWidget* parent)
    : QScrollArea(parent),
      model_(std::move(model)),
      state_(state),
      services_(std::move(services)),
      row_services_(services_.rows.value_or(TabRowServices{})),
      stack_(new QWidget),
      layout_(new QVBoxLayout(stack_)) {
  // Services left null are replaced by the shared ones before anything below uses them; the rest
  // of the class reads these pointers without checking.
  if (services_.theme == nullptr) services_.theme = &AccessibilityTheme::shared();
  if (services_.motion == nullptr) services_.motion = &MotionPreferences::shared();
  if (services_.dragController == nullptr) services_.dragController = &TabDragController::shared();
  if (services_.queue == nullptr) services_.queue = &MainQueue::shared();
  setObjectName(QStringLiteral("tab-list"));
  setAccessibleName(QString::fromStdString(TabListText::tabListAccessibilityLabel()));
  setFrameShape(QFrame::NoFrame);
  // The stack follows the viewport's width, so the rows fill the column and no horizontal scroll
  // bar is needed.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  stack_->setAutoFillBackground(false);
  layout_->setContentsMargins(sidePadding, topPadding, sidePadding, 0);
  // The gaps differ from item to item, so placeItems() adds them as spacers of their own.
  layout_->setSpacing(0);

  // The probe, the two scroll edges and the broadcast bar are made once and kept; the other
  // sections come and go in refreshSections().
  probe_ = new TabListScrollProbe(state_.scrollHolder, stack_);
  probe_->setFixedHeight(0);
  scroll_up_ = new TabAutoScrollEdge(TabScrollDirection::up, state_.scrollHolder, hostTabGroup(),
                                     *services_.dragController, stack_);
  scroll_down_ = new TabAutoScrollEdge(TabScrollDirection::down, state_.scrollHolder, hostTabGroup(),
                                       *services_.dragController, stack_);
  broadcast_ = new BroadcastInputBar(model_->isBroadcasting.get(), [this] { model_->toggleBroadcast(); }, stack_);
  setWidget(stack_);

  follows_.push_back(model_->objectChanged.connect([this] { refresh(); }));
  // The theme tells before it changes.
  follows_.push_back(services_.theme->willChange.connect([this] {
    // Posted so that refresh() reads the theme after the change. The list may be deleted before
    // the queue gets to it, hence the guarded pointer.
    services_.queue->post([list = QPointer<TerminalSidebarTabListContent>(this)] {
      if (list) list->refresh();
    });
  }));
  // Comes last, since it places the widgets made above. No row was shown before, so this first
  // filling is not animated.
  refresh();
}

// The sheet is a child of the window, not of the list, and its callbacks hold `this`, so it has to
// go along with the list.
TerminalSidebarTabListContent::~TerminalSidebarTabListContent() { delete picker_; }

// Null for a tab without a row. The lookup uses find() because operator[] would add an empty slot.
TabRowDropArea* TerminalSidebarTabListContent::rowSlot(WindowId tab) const {
  const auto found = rows_.find(tab);
  return found != rows_.end() ? found->second->area : nullptr;
}

TerminalSidebarTabRow* TerminalSidebarTabListContent::row(WindowId tab) const {
  const auto found = rows_.find(tab);
  return found != rows_.end() ? found->second->row : nullptr;
}

// The member is kept as a plain dialog pointer, but openCloseTabsPicker() is what fills it, with
// this type.
CloseTabsPickerSheet* TerminalSidebarTabListContent::picker() const {
  return static_cast<CloseTabsPickerSheet*>(picker_.data());
}

// The group deletes itself when it stops, so the pointer is tested before the state is read.
bool TerminalSidebarTabListContent::isAnimating() const {
  return animation_ && animation_->state() == QAbstractAnimation::Running;
}

// Hides the widget now and deletes it from the event loop, because a refresh can be started by a
// callback of the very widget being removed. Null is accepted, so callers need not check.
void TerminalSidebarTabListContent::retire(QWidget* widget) {
  if (widget == nullptr) return;
  widget->hide();
  widget->deleteLater();
}

// Brings the whole list up to date; it may be called at any time on the main thread and reuses the
// widgets that still fit.
void TerminalSidebarTabListContent::refresh() {
  const std::vector<TabListItem> items =
      tabListItems(TabListState::of(*model_, static_cast<bool>(selectorMaker())));
  // Taken before the layout changes, so that a slide can start from where each row stands now,
  // even in the middle of an earlier slide.
  std::map<QWidget*, QPoint> before;
  for (const auto& [id, slot] : rows_) before.emplace(slot->area, slot->area->pos());
  const std::vector<WindowId> previous_ids = shown_ids_;
  refreshSections(items);
  refreshRows();
  placeItems(items);
  items_ = items;
  // Only a change in which rows are shown, or in their order, is animated. A new title leaves the
  // ids equal, and a list that had no rows just fills in.
  if (shown_ids_ != previous_ids && !previous_ids.empty() && !services_.motion->shouldReduceMotion()) {
    animateMoves(before);
  }
}

void TerminalSidebarTabListContent::refreshSections(const std::vector<TabListItem>& items) {
  TerminalSidebarViewModel& model = *model_;
  // Makes a section when its item first appears and retires it when the item goes. A section that
  // stays is left as it is, so new values are pushed to it after the call.
  const auto keep = [&]<typename View>(View*& view, Kind kind, auto make) {
    if (!contains(items, kind)) {
      retire(view);
      view = nullptr;
    } else if (view == nullptr) {
      view = make();
      view->setParent(stack_);
    }
  };

  if (!contains(items, Kind::workspaceSelector)) {
    retire(selector_);
    selector_ = nullptr;
  } else if (!selector_) {
    // The maker may give null; placeItems() then skips the item, and the next refresh asks again.
    selector_ = selectorMaker()(model);
    if (selector_) selector_->setParent(stack_);
  }

  const CloseTabsMenuBarModel bar{.count = model.displayedTabs.get().size(),
                                  .inactiveCount = model.inactiveTabCount(),
                                  .scopedToProject = model.isScopedToProject()};
  keep(close_tabs_, Kind::closeTabsBar, [&] {
    return new CloseTabsMenuBar(bar, {.onCloseInactive = [this] { model_->closeInactiveTabs(); },
                                      .onCloseAll = [this] { model_->closeAllTabs(); },
                                      .onChooseClose = [this] { openCloseTabsPicker(); }});
  });
  // Needed for a bar that was kept, whose counts would otherwise stay those of the refresh that
  // made it.
  if (close_tabs_ != nullptr) close_tabs_->setModel(bar);

  keep(filter_, Kind::filterToggle, [&] {
    return new TabFilterToggle(model.tabFilterMode.get(),
                               [this](TabFilterToggle::Mode mode) { model_->setTabFilterMode(mode); });
  });
  if (filter_ != nullptr) filter_->setMode(model.tabFilterMode.get());

  broadcast_->setOn(model.isBroadcasting.get());

  // A changed set of pins replaces the whole section: clearing the pointer makes keep() build a
  // new one.
  if (pinned_ != nullptr && shown_pins_ != model.pins.get()) {
    retire(pinned_);
    pinned_ = nullptr;
  }
  // Set before keep(), as the new section is built from this copy.
  shown_pins_ = model.pins.get();
  keep(pinned_, Kind::pinned, [&] {
    return new PinnedTabsSection(
        shown_pins_, [this](const UUID& id) { model_->openPin(id); }, [this](const UUID& id) { model_->unpin(id); });
  });

  // One past the last row: with three tabs the rows have targets 0 to 2 and the end zone has 3, so
  // a drop there goes behind them all.
  const int count = static_cast<int>(model.displayedTabs.get().size());
  keep(end_zone_, Kind::endZone, [&] {
    return new TabListEndZone(dropTarget(count));
  });
  if (end_zone_ != nullptr) end_zone_->setTargetDisplayedIndex(count);

  keep(placeholder_, Kind::placeholder,
       [&] { return new EmptyProjectTabsPlaceholder([this] { model_->openNewTabInCurrentProject(); }); });

  // Works as for the pins: new archives replace the section, and the copy is updated before keep()
  // reads it.
  if (archived_ != nullptr && shown_archives_ != model.archives.get()) {
    retire(archived_);
    archived_ = nullptr;
  }
  shown_archives_ = model.archives.get();
  keep(archived_, Kind::archived, [&] {
    return new ArchivedTabsSection(
        shown_archives_, [this](const UUID& id) { model_->restoreArchivedTab(id); },
        [this](const UUID& id) { model_->deleteArchivedTab(id); });
  });
}

// Gives each displayed tab a slot, found by window id, and then drops the slots of tabs no longer
// displayed. A tab that only moved keeps its widgets and gets a new target index.
void TerminalSidebarTabListContent::refreshRows() {
  const std::vector<TerminalSidebarViewModel::DisplayedTab>& displayed = model_->displayedTabs.get();
  std::vector<WindowId> ids;
  for (std::size_t position = 0; position < displayed.size(); ++position) {
    const TerminalSidebarViewModel::DisplayedTab& shown = displayed[position];
    const WindowId id = shown.tab.id;
    ids.push_back(id);
    // For a new id this adds an empty pointer, which the test below then fills.
    std::unique_ptr<RowSlot>& slot = rows_[id];
    const int index = static_cast<int>(position);
    if (!slot) {
      slot = std::make_unique<RowSlot>();
      slot->area = new TabRowDropArea(dropTarget(index), stack_);
      // The area holds the dimming widget, which wraps this face, and the row sits inside the
      // face. A new row can thus be put in without touching the drop area or the dimming.
      auto* const face = new QWidget;
      slot->holder = new QVBoxLayout(face);
      slot->holder->setContentsMargins(0, 0, 0, 0);
      auto* const outer = new QVBoxLayout(slot->area);
      outer->setContentsMargins(0, 0, 0, 0);
      outer->addWidget(new TabRowSourceDim(state_.dragState, id, face, slot->area));
      slot->area->addMark(id);
    }
    // Set on every refresh, because tabs before this one may have come, gone or moved.
    slot->area->setTargetDisplayedIndex(index);
    TerminalSidebarTabRow::Inputs inputs = rowInputs(shown);
    // Copies what it needs from `inputs`, which is moved into the new row further down.
    RowFace face{.title = inputs.title,
                 .inputs = TabRowInputs{.isActive = inputs.isActive,
                                        .isPinned = inputs.isPinned,
                                        .showProjectIcon = inputs.showProjectIcon,
                                        .fills = {inputs.activeFillOpacity, inputs.surfaceFillOpacity}},
                 .runtime = shown.tab.runtime,
                 .paneActivity = shown.tab.paneActivity,
                 .projectId = shown.tab.projectId,
                 .projects = model_->projects.get()};
    if (slot->face != face) {
      // The old row stays in the holder's layout until it is deleted, but hidden it takes no room
      // beside the new one.
      retire(slot->row);
      slot->row = makeRow(id, std::move(inputs));
      slot->holder->addWidget(slot->row);
      slot->face = std::move(face);
    }
  }
  for (auto it = rows_.begin(); it != rows_.end();) {
    if (std::ranges::find(ids, it->first) == ids.end()) {
      // Retiring the area is enough, since the dimming, the face and the row are its descendants.
      retire(it->second->area);
      it = rows_.erase(it);
    } else {
      ++it;
    }
  }
  // placeItems() finds rows by their position in this list, so it has to be set before that runs.
  shown_ids_ = std::move(ids);
}

// Empties the layout and fills it again in item order. Taking an item out deletes only the
// layout's entry, so the widgets stay alive as children of the stack.
void TerminalSidebarTabListContent::placeItems(const std::vector<TabListItem>& items) {
  while (QLayoutItem* const taken = layout_->takeAt(0)) delete taken;
  const auto widgetOf = [this](const TabListItem& item) -> QWidget* {
    switch (item.kind) {
      case Kind::introspector: return probe_;
      case Kind::scrollUp: return scroll_up_;
      case Kind::workspaceSelector: return selector_;
      case Kind::closeTabsBar: return close_tabs_;
      case Kind::filterToggle: return filter_;
      case Kind::broadcastBar: return broadcast_;
      case Kind::pinned: return pinned_;
      // A position outside the displayed tabs throws, so the items and the rows must come from the
      // same state of the model.
      case Kind::row: return rowSlot(shown_ids_.at(item.position));
      case Kind::endZone: return end_zone_;
      case Kind::placeholder: return placeholder_;
      case Kind::archived: return archived_;
      case Kind::scrollDown: return scroll_down_;
    }
    return nullptr;
  };
  std::optional<Kind> previous;
  for (const TabListItem& item : items) {
    QWidget* const widget = widgetOf(item);
    // An item without a widget leaves no gap either, as `previous` stays at the last one placed.
    if (widget == nullptr) continue;
    // No gap comes before the first widget. An archived section right after the pinned one gets
    // itemSpacing + 8 + 18.
    if (previous) layout_->addSpacing(itemSpacing + paddingOf(*previous).bottom + paddingOf(item.kind).top);
    layout_->addWidget(widget);
    // A child added to a parent that is already visible stays hidden until it is shown.
    widget->show();
    previous = item.kind;
  }
  // Takes the height left over, so a short list stays at the top instead of spreading out.
  layout_->addStretch(1);
  // Done now rather than in the event loop, because animateMoves() reads the new positions
  // straight afterwards.
  layout_->activate();
}

// Slides rows from their old positions to those the layout has just given them. If `before` holds
// A at 0 and B at 40 and they swapped, A runs from 0 to 40 and B from 40 to 0.
void TerminalSidebarTabListContent::animateMoves(const std::map<QWidget*, QPoint>& before) {
  if (animation_) animation_->stop();
  // An unseen list needs no slide: the layout has already put its rows in place.
  if (!isVisible()) return;
  auto* const group = new QParallelAnimationGroup(this);
  // The rows end where the layout puts them, whatever they passed through.
  connect(group, &QAbstractAnimation::finished, this, [this] {
    layout_->invalidate();
    layout_->activate();
  });
  for (const auto& [id, slot] : rows_) {
    const auto old = before.find(slot->area);
    // A new row has no old position and appears in place; a row that did not move needs no slide.
    if (old == before.end() || old->second == slot->area->pos()) continue;
    auto* const slide = new QPropertyAnimation(slot->area, "pos", group);
    slide->setDuration(listAnimationMs);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->setStartValue(old->second);
    slide->setEndValue(slot->area->pos());
  }
  animation_ = group;
  group->start(QAbstractAnimation::DeleteWhenStopped);
}

// The tab's place in the model's `tabs`, which the model's actions take, not its place among the
// displayed rows. Empty once the tab is gone.
std::optional<std::size_t> TerminalSidebarTabListContent::positionOf(WindowId tab) const {
  const std::vector<TerminalSidebarViewModel::TabEntry>& tabs = model_->tabs.get();
  const auto found = std::ranges::find(tabs, tab, &TerminalSidebarViewModel::TabEntry::id);
  if (found == tabs.end()) return std::nullopt;
  return static_cast<std::size_t>(found - tabs.begin());
}

// Rows and the end zone share this setup and differ only in the index, which later refreshes
// change through setTargetDisplayedIndex().
TabRowDropDelegate TerminalSidebarTabListContent::dropTarget(int displayedIndex) {
  return {.targetDisplayedIndex = displayedIndex,
          .dragState = state_.dragState,
          .commit = [this](int source, int target) { model_->moveTab(std::size_t(source), std::size_t(target)); },
          .hostTabGroup = hostTabGroup(),
          .controller = *services_.dragController};
}

// Finds the group anew on each call, so a changed host window is followed. The model is held
// weakly, so that the widgets keeping this function do not keep it alive; without a model or a
// host window the result is null.
HostTabGroup TerminalSidebarTabListContent::hostTabGroup() const {
  return [model = std::weak_ptr(model_)]() -> const TabGroup* {
    const std::shared_ptr<TerminalSidebarViewModel> held = model.lock();
    PlatformWindow* const host = held ? held->hostWindow() : nullptr;
    return host != nullptr ? host->tabGroup() : nullptr;
  };
}

TerminalSidebarTabRow::Inputs TerminalSidebarTabListContent::rowInputs(
    const TerminalSidebarViewModel::DisplayedTab& shown) const {
  // The contrast setting goes in here, which is why a theme change calls for a refresh.
  const TabRowInputs list = TabRowInputs::of(shown.index, model_->activeTabIndex.get(),
                                             model_->isTabPinned(shown.index), model_->tabFilterMode.get(),
                                             services_.theme->highContrast());
  std::shared_ptr<SurfaceManifest> manifest;
  // A tab without a runtime has no surface to look up, so its manifest stays null.
  if (shown.tab.runtime) manifest = row_services_.manifests.manifest(shown.tab.runtime->surfaceId);
  return {.title = shown.tab.title,
          .isActive = list.isActive,
          .isPinned = list.isPinned,
          .runtime = shown.tab.runtime,
          .paneActivity = shown.tab.paneActivity,
          .manifest = std::move(manifest),
          .currentProjectId = shown.tab.projectId,
          .projects = model_->projects.get(),
          .showProjectIcon = list.showProjectIcon,
          .activeFillOpacity = list.fills.active,
          .surfaceFillOpacity = list.fills.surface};
}

TerminalSidebarTabRow* TerminalSidebarTabListContent::makeRow(WindowId tab, TerminalSidebarTabRow::Inputs inputs) {
  // Every action finds the tab's present place: the row outlives moves.
  const auto at = [this, tab](void (TerminalSidebarViewModel::*action)(std::size_t)) {
    // Holds the tab's id instead of an index: if a tab moves from 2 to 0, its close button still
    // closes that tab. If the tab is gone, nothing happens.
    return [this, tab, action] {
      if (const std::optional<std::size_t> position = positionOf(tab)) (model_.get()->*action)(*position);
    };
  };
  TabRowCallbacks callbacks{
      .onTap = at(&TerminalSidebarViewModel::selectTab),
      .onRename = at(&TerminalSidebarViewModel::renameTab),
      .onArchive = at(&TerminalSidebarViewModel::archiveTab),
      .onClose = at(&TerminalSidebarViewModel::closeTab),
      .onTogglePin = at(&TerminalSidebarViewModel::toggleTabPin),
      .onRestart = at(&TerminalSidebarViewModel::restartTab),
      .onShowProcessTree = {},
      .onMoveToProject =
          [this, tab](std::optional<UUID> project) {
            if (const std::optional<std::size_t> position = positionOf(tab)) {
              model_->moveTabToProject(*position, project);
            }
          },
  };
  // Given to the row apart from the callbacks, because it needs the widget to anchor the popup to.
  // Without a tab or a root process no popup opens.
  const auto showTree = [this, tab](QWidget* anchor) {
    const std::optional<std::size_t> position = positionOf(tab);
    const std::optional<std::int32_t> root = position ? model_->processTreeRoot(*position) : std::nullopt;
    if (root) showProcessTreePopup(*root, anchor, window(), *services_.queue);
  };
  auto* const made = new TerminalSidebarTabRow(std::move(inputs), std::move(callbacks), showTree, row_services_);
  TabDragController& controller = *services_.dragController;
  // The drag asks for the window through the tab's present position and gets nothing when the tab
  // or its window is gone.
  new TabRowDrag(
      *made,
      [this, tab]() -> std::optional<WindowId> {
        const std::optional<std::size_t> position = positionOf(tab);
        PlatformWindow* const window = position ? model_->tabWindow(*position) : nullptr;
        if (window == nullptr) return std::nullopt;
        return window->id();
      },
      state_.dragState, controller);
  return made;
}

void TerminalSidebarTabListContent::openCloseTabsPicker() {
  // Set even when a sheet exists already; the test below keeps a second one from being made.
  state_.showCloseTabsPicker = true;
  if (picker_) return;
  picker_ = new CloseTabsPickerSheet(
      {.loadRows = [model = std::weak_ptr(model_)] {
         const std::shared_ptr<TerminalSidebarViewModel> held = model.lock();
         return held ? held->closePickerRows() : std::vector<CloseTabsPickerRow>{};
       },
       .scopedToProject = model_->isScopedToProject(),
       .onCancel = [this] { closePicker(); },
       .onClose =
           [this](const std::set<WindowId>& ids) {
             // The sheet goes before the tabs do. It is only scheduled for deletion, so `ids` can
             // still be read on the next line even if the sheet owns the set.
             closePicker();
             model_->closeSelectedTabs(ids);
           }},
      window());
  picker_->setWindowModality(Qt::WindowModal);
  // Dismissed some other way, the sheet only clears the flag.
  connect(picker_, &QDialog::finished, this, [this] { state_.showCloseTabsPicker = false; });
  // Returns at once without an event loop of its own; the answer comes through the callbacks, and
  // only this window is blocked meanwhile.
  picker_->open();
}

// Safe to repeat: without a sheet it only clears the flag.
void TerminalSidebarTabListContent::closePicker() {
  state_.showCloseTabsPicker = false;
  if (!picker_) return;
  QDialog* const sheet = picker_;
  // Cleared before the sheet is hidden, so picker() no longer returns a sheet on its way out.
  picker_ = nullptr;
  sheet->hide();
  // Deferred because this runs inside the sheet's own cancel or close callback.
  sheet->deleteLater();
}

}  // namespace vorlix::ui
