/*
 * Gives the test control a view of a tab's split tree and a way to drop one pane on another. The
 * readouts start from a tab's widget, find the controller of its page and read that controller's
 * surface tree afresh on each call. The drop goes the other way: pane ids from the request are
 * looked up in the open windows and handed to the given controller. Panes are named by the same id
 * text in both directions, so an id read from "tree" can be sent back in a drop.
 */
#include "ui/app/SplitTreeReadout.h"

#include <memory>
#include <optional>
#include <string>

#include "bridge/SurfaceViewModel.h"
#include "platform/WindowSystem.h"
#include "terminal/splits/TerminalSplitOperation.h"
#include "terminal/windows/BroadcastMembership.h"
#include "terminal/windows/TerminalController.h"
#include "ui/app/ControlCommands.h"
#include "ui/terminal/windows/TabPage.h"

namespace vorlix::ui {
namespace {

// Recurses down both sides of a split. A horizontal split of panes A and B at ratio 0.5 gives a
// "split" object whose "left" is {"pane": "A"} and whose "right" is {"pane": "B"}. The caller must
// rule out an empty tree first, as there is no node to start from.
Json nodeJson(const SurfaceTree::Node& node) {
  if (const std::shared_ptr<SurfaceViewModel>* pane = node.asLeaf()) return {{"pane", (*pane)->id.string()}};
  // A node that is not a leaf is a split, so the pointer is used without a check.
  const SurfaceTree::Node::Split& split = *node.asSplit();
  return {{"split",
           {{"direction", split.direction == SplitDirection::horizontal ? "horizontal" : "vertical"},
            {"ratio", split.ratio},
            {"left", nodeJson(*split.left)},
            {"right", nodeJson(*split.right)}}}};
}

// Null for a null widget as well as for one that is not a TabPage, since the cast gives null for
// both.
const BaseTerminalController* controllerOf(QWidget* widget) {
  const auto* const page = dynamic_cast<const TabPage*>(widget);
  return page != nullptr ? BaseTerminalController::controllerOf(*page) : nullptr;
}

// A pane of any terminal window by its id.
std::shared_ptr<SurfaceViewModel> paneNamed(const Json& id) {
  // get_ref below throws on a value that is not a string, so a missing or wrongly typed id ends
  // here.
  if (!id.is_string()) return nullptr;
  for (const PlatformWindow* const window : WindowSystem::shared().windows()) {
    const BaseTerminalController* const controller = BaseTerminalController::controllerOf(*window);
    // Windows that no terminal controller owns have no panes to search.
    if (controller == nullptr) continue;
    for (const std::shared_ptr<SurfaceViewModel>& pane : controller->surfaceTree.get()) {
      if (pane->id.string() == id.get_ref<const std::string&>()) return pane;
    }
  }
  return nullptr;
}

}  // namespace

void addSplitTreeReadout() {
  TestControl::addTabStateProvider("tree", [](QWidget* widget) -> Json {
    const BaseTerminalController* const controller = controllerOf(widget);
    if (controller == nullptr || controller->surfaceTree.get().isEmpty()) return Json();
    return nodeJson(*controller->surfaceTree.get().root());
  });
  TestControl::addTabStateProvider("zoomed", [](QWidget* widget) -> Json {
    const BaseTerminalController* const controller = controllerOf(widget);
    const SurfaceTree::NodePtr zoomed = controller != nullptr ? controller->surfaceTree.get().zoomed() : nullptr;
    // A zoomed node that is a split has no single pane to name and reads as null.
    const std::shared_ptr<SurfaceViewModel>* pane = zoomed != nullptr ? zoomed->asLeaf() : nullptr;
    return pane != nullptr ? Json((*pane)->id.string()) : Json();
  });
  TestControl::addTabStateProvider("broadcasting", [](QWidget* widget) -> Json {
    const BaseTerminalController* const controller = controllerOf(widget);
    const BroadcastMembership* const membership = BroadcastMembership::installed();
    // A tab without a controller reads null, while a terminal tab reads false when no membership
    // is installed.
    if (controller == nullptr) return Json();
    return membership != nullptr && membership->isBroadcasting(*controller);
  });
}

// True means that the request was answered here, with success or failure, and the caller must not
// reply again; on false nothing has been sent. The request must be a JSON object, as value()
// throws on other types.
bool performSplitDrop(const Json& request, TerminalController& controller, const TestControl::Reply& reply) {
  if (request.value("action", Json()) != "splitDidDrop:") return false;
  // Both panes are looked up across windows, so the dragged one may come from a window other than
  // the controller's.
  const std::shared_ptr<SurfaceViewModel> payload = paneNamed(request.value("payload", Json()));
  const std::shared_ptr<SurfaceViewModel> destination = paneNamed(request.value("destination", Json()));
  const Json zone = request.value("zone", Json());
  const std::optional<TerminalSplitDropZone> side =
      zone.is_string() ? dropZoneFromRawValue(zone.get_ref<const std::string&>()) : std::nullopt;
  // A missing field, an id no pane has and an unknown zone all end in this one answer, before the
  // tree is touched.
  if (payload == nullptr || destination == nullptr || !side) {
    reply(failure("bad request"));
    return true;
  }
  controller.splitDidDrop(payload, destination, *side);
  // Says that the drop was handed to the controller, not that the tree changed.
  reply({{"ok", true}});
  return true;
}

}  // namespace vorlix::ui
