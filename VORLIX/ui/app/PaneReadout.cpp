/*
 * Registers how the test control lists tabs and panes and what it reports for each pane. A window
 * is broken down into tabs, each tab into the panes of its controller's split tree, and each key
 * then has a small reader that is given the pane's view. addPaneKey does the cast from widget to
 * view once for these readers, so they can count on a real terminal view. Absent values are given
 * as null, and geometry is in device pixels except where a key says otherwise.
 */
#include "ui/app/PaneReadout.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "bridge/SurfaceViewModel.h"
#include "terminal/intel/CommandHistoryStore.h"
#include "terminal/runtime/TabRuntimeJson.h"
#include "terminal/runtime/TabRuntimeRegistry.h"
#include "terminal/windows/BaseTerminalController.h"
#include "ui/app/TabReadout.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceOverlays.h"
#include "ui/surface/SurfaceRendering.h"
#include "ui/surface/SurfaceScrollViewReadout.h"
#include "ui/surface/SurfaceView.h"
#include "ui/surface/ViewportRows.h"
#include "ui/terminal/splits/BroadcastBannerView.h"
#include "ui/terminal/splits/InspectableSurface.h"
#include "ui/terminal/splits/PaneNumberBadge.h"
#include "ui/terminal/splits/TerminalSplitLeaf.h"
#include "ui/terminal/addons/CopyFeedbackHUD.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"
#include "ui/terminal/addons/TerminalQueueOverlayController.h"
#include "ui/terminal/quick/QuickTerminalWindow.h"
#include "ui/terminal/windows/TabPage.h"
#include "ui/terminal/windows/WindowFrame.h"

namespace vorlix::ui {
namespace {

// A pane without a surface gives an all-zero size, so its columns, rows and cell measures read as
// 0 and the core is not asked.
nimbrel_surface_size_s sizeOf(const SurfaceViewModel& pane) {
  nimbrel_surface_t const surface = pane.surface();
  return surface != nullptr ? nimbrel_surface_size(surface) : nimbrel_surface_size_s{};
}

nimbrel_surface_size_s sizeOf(const SurfaceView& view) { return sizeOf(*view.model()); }

// The panes of `page`'s controller's tree.
void addPanes(TestControl::Tab& tab, PlatformWindow& page, const QWidget& root) {
  const BaseTerminalController* const controller = BaseTerminalController::controllerOf(page);
  // Without a controller the tab is still listed, with no panes.
  if (controller == nullptr) return;
  for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
    const nimbrel_surface_size_s size = sizeOf(*pane);
    tab.panes.push_back({pane->id.string(), pane->focused, pane->titleState.title.get(), size.columns, size.rows,
                         surfaceViewOf(root, *pane)});
  }
}

// Each page of a frame, with the panes of its controller's tree; the quick
// terminal's window as one tab.
std::vector<TestControl::Tab> frameTabsOf(QWidget* window) {
  // The quick terminal has no pages, so it is its own single tab, always marked selected and
  // serving as both page and root.
  if (auto* const quick = dynamic_cast<QuickTerminalWindow*>(window)) {
    TestControl::Tab tab{std::string(QuickTerminalWindow::role), quick->title(), true, quick, {}};
    addPanes(tab, *quick, *quick);
    return {std::move(tab)};
  }
  const auto* const frame = dynamic_cast<const WindowFrame*>(window);
  // Windows of other kinds contribute no tabs.
  if (frame == nullptr) return {};
  std::vector<TestControl::Tab> tabs;
  for (TabPage* page : frame->pages()) {
    TestControl::Tab tab{tabIdOf(*page), page->title(), page == frame->selectedPage(), page, {}};
    addPanes(tab, *page, *page);
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

// A rectangle of the widget in the pixels of its window's grab.
Json grabRectangle(const QWidget& widget, const QRect& rect) {
  // The corner is mapped into window coordinates while still logical, and scaled only afterwards.
  // Each of the four numbers is rounded on its own, half away from zero: at a ratio of 1.5 a
  // logical 101 is 151.5 and becomes 152.
  const QPoint origin = widget.mapTo(widget.window(), rect.topLeft());
  const double ratio = widget.window()->devicePixelRatioF();
  const auto pixels = [ratio](int logical) { return std::lround(logical * ratio); };
  return {pixels(origin.x()), pixels(origin.y()), pixels(rect.width()), pixels(rect.height())};
}

Json canvasRectangle(const SurfaceView& view) { return grabRectangle(*view.canvas(), view.canvas()->rect()); }

// The split tree's pane around the view, when it is in one.
const TerminalSplitLeaf* leafOf(const SurfaceView& view) {
  // The leaf is expected to be the direct parent of the inspectable wrapper. A view without a
  // wrapper, or with some other parent, gives null, and callers have to test for it.
  const InspectableSurface* const inspectable = InspectableSurface::around(view);
  return inspectable != nullptr ? dynamic_cast<const TerminalSplitLeaf*>(inspectable->parentWidget()) : nullptr;
}

template <typename T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}

Json progressJson(const std::optional<Action::ProgressReport>& report) {
  // Indexed by the number of the report's state, so the names must stay in the order of that enum,
  // with one for each state.
  static constexpr const char* stateNames[] = {"remove", "set", "error", "indeterminate", "pause"};
  if (!report) return Json();
  return {{"state", stateNames[std::size_t(report->state)]}, {"progress", orNull(report->progress)}};
}

Json searchJson(const std::shared_ptr<SearchState>& search) {
  // No search gives null for the whole key; a running search whose count is not known yet gives an
  // object with a null "total".
  if (!search) return Json();
  return {{"needle", search->needle.get()}, {"selected", orNull(search->selected.get())},
          {"total", orNull(search->total.get())}};
}

Json childExitedJson(const std::optional<ChildExitedMessage>& message) {
  if (!message) return Json();
  // Every level other than success is reported as "error".
  const bool success = message->level == ChildExitedMessage::Level::success;
  return {{"text", message->text}, {"level", success ? "success" : "error"}};
}

// A pane provider of what a surface view knows.
template <typename Read>
void addPaneKey(const char* key, Read read) {
  // The reader is copied into the provider, as the provider is kept long after this call returns.
  // A widget that is no terminal view answers null without reaching the reader.
  TestControl::addPaneStateProvider(key, [read](QWidget* pane) -> Json {
    const auto* const view = dynamic_cast<const SurfaceView*>(pane);
    return view != nullptr ? read(*view) : Json();
  });
}

}  // namespace

void addPaneReadout() {
  TestControl::setTabs(frameTabsOf);
  TestControl::setPaneRows([](QWidget* pane) {
    const auto* const view = dynamic_cast<const SurfaceView*>(pane);
    // A widget that is no terminal view has no rows, which is an empty list here rather than null.
    return view != nullptr ? viewportRows(*view->model()) : std::vector<std::string>{};
  });
  addPaneKey("renderer", [](const SurfaceView&) { return Json(SurfaceRendering::rendererName()); });
  addPaneKey("rect", canvasRectangle);
  addPaneKey("cell", [](const SurfaceView& view) {
    // Reads as [0, 0] while the pane has no surface.
    const nimbrel_surface_size_s size = sizeOf(view);
    return Json{size.cell_width_px, size.cell_height_px};
  });
  // The view's top-left corner on the screen, in the pixels of "cell".
  addPaneKey("origin", [](const SurfaceView& view) {
    // mapToGlobal gives logical coordinates, so they are scaled by the view's ratio: a corner at
    // (100, 50) with a ratio of 2 reads as [200, 100].
    const QPoint origin = view.mapToGlobal(QPoint(0, 0));
    const double ratio = view.devicePixelRatioF();
    return Json{std::lround(origin.x() * ratio), std::lround(origin.y() * ratio)};
  });
  addPaneKey("frames", [](const SurfaceView& view) { return Json(view.framesPainted()); });
  // Frames the core read back for the pane, painted or not.
  addPaneKey("presented", [](const SurfaceView& view) { return Json(view.model()->pixels.shownCount()); });
  addPaneKey("scale", [](const SurfaceView& view) { return Json(view.model()->contentScale); });
  addPaneKey("pointer", [](const SurfaceView& view) {
    return Json(std::string(cursorStyleName(view.model()->pointerStyleState.pointerStyle.get())));
  });
  addPaneKey("pwd", [](const SurfaceView& view) { return orNull(view.model()->pwd.get()); });
  addPaneKey("bell", [](const SurfaceView& view) { return Json(view.model()->bell.get()); });
  addPaneKey("runtime", [](const SurfaceView& view) {
    const std::shared_ptr<TabRuntime> runtime = TabRuntimeRegistry::shared().existingRuntime(*view.model());
    // A pane with no registered runtime reads as null.
    return runtime != nullptr ? Json(tabRuntimeJson(*runtime)) : Json();
  });
  addPaneKey("records", [](const SurfaceView& view) {
    Json records = Json::array();
    // Asks for at most recordsPerPane records; a pane without any gives an empty array.
    for (const CommandRecord& record :
         CommandHistoryStore::shared().records(view.model()->id, CommandHistoryStore::recordsPerPane)) {
      records.push_back(Json(record.jsonObject(true)));
    }
    return records;
  });
  addPaneKey("queue", [](const SurfaceView& view) {
    const std::shared_ptr<TerminalQueueOverlayController> overlay =
        TerminalQueueOverlayManager::shared().controller(view.model());
    // The chip is null in two cases: the pane has no overlay controller, or its controller has no
    // label at the moment.
    const std::optional<std::string> chip = overlay != nullptr ? overlay->chipLabel() : std::nullopt;
    Json texts = Json::array();
    // Fetched once, so that the count and the texts describe the same state of the queue.
    const std::vector<TerminalCommandQueue::Entry> entries = TerminalCommandQueue::shared().entries(view.model());
    for (const TerminalCommandQueue::Entry& entry : entries) texts.push_back(entry.text);
    return Json{{"entries", entries.size()}, {"chip", orNull(chip)}, {"texts", std::move(texts)}};
  });
  addPaneKey("healthy", [](const SurfaceView& view) { return Json(view.model()->healthy.get()); });
  addPaneKey("progress", [](const SurfaceView& view) { return progressJson(view.model()->progressReport.get()); });
  addPaneKey("keyTables", [](const SurfaceView& view) { return Json(view.model()->keyTables.get()); });
  // Only the length of the pending key sequence is given, not its keys; 0 means none is pending.
  addPaneKey("keySequence",
             [](const SurfaceView& view) { return Json(view.model()->keySequenceState.keySequence.get().size()); });
  addPaneKey("search", [](const SurfaceView& view) { return searchJson(view.model()->searchState.get()); });
  addPaneKey("readonly", [](const SurfaceView& view) { return Json(view.model()->readonly.get()); });
  addPaneKey("childExited",
             [](const SurfaceView& view) { return childExitedJson(view.model()->childExitedMessage.get()); });
  addPaneKey("overlays", [](const SurfaceView& view) { return Json(overlayNames(view)); });
  addPaneKey("inspector", [](const SurfaceView& view) {
    const InspectableSurface* const inspectable = InspectableSurface::around(view);
    // A view with no inspectable wrapper around it counts as having its inspector hidden.
    return Json(std::string(inspectable != nullptr ? inspectable->inspectorState() : "hidden"));
  });
  // The broadcast banner's capsule and the number badge in the pixels of
  // the grab, while they show.
  addPaneKey("banner", [](const SurfaceView& view) {
    const TerminalSplitLeaf* const leaf = leafOf(view);
    // The leaf is tested first, because a view outside a split tree has no banner to ask.
    if (leaf == nullptr || !leaf->banner().isVisible()) return Json();
    // The capsule has fractional edges, and toAlignedRect grows it to the whole pixels that
    // contain it: one from 10.4 to 20.6 becomes 10 to 21. Scaling to the grab's pixels comes after
    // that.
    return grabRectangle(leaf->banner(), leaf->banner().capsule().toAlignedRect());
  });
  addPaneKey("badge", [](const SurfaceView& view) {
    const TerminalSplitLeaf* const leaf = leafOf(view);
    if (leaf == nullptr || !leaf->badge().isVisible()) return Json();
    return grabRectangle(leaf->badge(), leaf->badge().rect());
  });
  addPaneKey("hoverUrl", [](const SurfaceView& view) { return orNull(view.model()->hoverUrl.get()); });
  // Logical pixels, as the core's cell-size action gave them; "cell" is in
  // device pixels.
  addPaneKey("cellSize", [](const SurfaceView& view) {
    const Size size = view.model()->cellSize.get();
    return Json{size.width, size.height};
  });
  addPaneKey("hud", [](const SurfaceView& view) {
    const std::optional<QString> message = copyFeedbackOver(view);
    return message ? Json(message->toStdString()) : Json();
  });
  addPaneKey("pills", [](const SurfaceView& view) {
    Json pills = Json::array();
    for (const FloatingSurfacePill* const pill : pillsOver(view)) {
      // Starts as an object so that a pill with nothing to tell reads as {} and not as null.
      Json described = Json::object();
      for (const auto& [key, value] : pill->readout()) described[key] = value;
      pills.push_back(std::move(described));
    }
    return pills;
  });
  // These readers take the widget itself and are registered directly, without the cast in
  // addPaneKey, so they must cope with a pane that is no terminal view on their own. Each is moved
  // out of the list, which is not used again here.
  for (auto& [key, read] : scrollViewReadouts()) TestControl::addPaneStateProvider(key, std::move(read));
}

}  // namespace vorlix::ui
