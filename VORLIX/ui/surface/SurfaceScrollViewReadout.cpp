/*
 * Turns a pane's scroller and size label into JSON for lookup by key. Both readers accept a null
 * pane and answer with JSON null when there is nothing to report, so callers can run them on any
 * pane.
 */
#include "ui/surface/SurfaceScrollViewReadout.h"

#include "ui/kit/FindDescendant.h"
#include "ui/surface/ResizeOverlay.h"
#include "ui/surface/SurfaceScrollView.h"

namespace vorlix::ui {
namespace {

using Json = nlohmann::ordered_json;

Json scrollerOf(QWidget* pane) {
  const SurfaceScrollView* const container = pane != nullptr ? SurfaceScrollView::of(*pane) : nullptr;
  if (container == nullptr) return Json();
  // The numbers come from the scroller model rather than the bar, so they are not cut to int and
  // are there even when the bar is hidden.
  const ScrollerModel& scroller = container->scroller();
  return {{"visible", container->scrollerShown()},
          {"value", scroller.value()},
          {"max", scroller.maximum()},
          {"page", scroller.page()}};
}

Json resizeLabelOf(QWidget* pane) {
  const ResizeOverlay* const label = pane != nullptr ? findDescendant<ResizeOverlay>(*pane) : nullptr;
  const std::optional<QString> text = label != nullptr ? label->shownText() : std::nullopt;
  return text ? Json(text->toStdString()) : Json();
}

}  // namespace

std::vector<std::pair<std::string, PaneReadout>> scrollViewReadouts() {
  return {{"scroller", scrollerOf}, {"resizeLabel", resizeLabelOf}};
}

}  // namespace vorlix::ui
