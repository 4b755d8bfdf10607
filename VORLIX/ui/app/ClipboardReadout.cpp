/*
 * Registers two callbacks that read the clipboards and the open context menu at the moment they
 * run, turning what they find into JSON.
 */
#include "ui/app/ClipboardReadout.h"

#include <optional>
#include <string>

#include "platform/Pasteboard.h"
#include "ui/app/TestControl.h"
#include "ui/surface/SurfaceContextMenu.h"

namespace vorlix::ui {
namespace {

Json textOf(const Pasteboard& pasteboard) {
  const std::optional<std::string> text = pasteboard.string();
  // An empty text stays "", and only a missing one becomes null.
  return text ? Json(*text) : Json();
}

}  // namespace

void addClipboardReadout() {
  TestControl::addStateProvider("clipboard", [] {
    Pasteboards& pasteboards = Pasteboards::shared();
    return Json{{"standard", textOf(pasteboards.general())}, {"selection", textOf(pasteboards.selection())}};
  });
  TestControl::addStateProvider("contextMenu", [] {
    // Made an array from the start, because a default Json would be null when no item is listed.
    Json items = Json::array();
    for (const ShownMenuItem& item : openContextMenuItems()) {
      items.push_back({{"title", item.title}, {"enabled", item.enabled}});
    }
    return items;
  });
}

}  // namespace vorlix::ui
