/*
 * Keeps one child view in step with the manifest to draw. The constructor or each published
 * summary calls choose(), which asks the store for the named pane's manifest, falls back to the
 * focused one, and builds a new child only when the choice has changed.
 */
#include "ui/terminal/sidebar/TabRowManifestPart.h"

#include <QtWidgets/QHBoxLayout>

namespace vorlix::ui {
namespace {

TabRowManifestPart::ViewFactory& manifestViewFactory() {
  static TabRowManifestPart::ViewFactory factory;
  return factory;
}

}  // namespace

void TabRowManifestPart::registerViewFactory(ViewFactory factory) { manifestViewFactory() = std::move(factory); }

TabRowManifestPart::TabRowManifestPart(std::shared_ptr<TabPaneActivity> activity,
                                       std::shared_ptr<SurfaceManifest> focused, Part part, SurfaceManifestStore& store,
                                       QWidget* parent)
    : QWidget(parent), activity_(std::move(activity)), focused_(std::move(focused)), part_(part), store_(store) {
  setObjectName(part_ == Part::flag ? QStringLiteral("tab-row-manifest-flag") : QStringLiteral("tab-row-manifest-detail"));
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Without an activity this one choice is final, as nothing observes further changes.
  if (!activity_) {
    choose(nullptr);
    return;
  }
  summary_ = activity_->summary.observe([this](const TabPaneActivity::Summary& summary) { choose(&summary); });
}

void TabRowManifestPart::choose(const TabPaneActivity::Summary* summary) {
  std::shared_ptr<SurfaceManifest> manifest;
  if (summary && summary->manifestSurfaceId) manifest = store_.existingManifest(*summary->manifestSurfaceId);
  if (!manifest) manifest = focused_;
  // shown_ starts null, so chosen_ is what lets a first choice of no manifest get past here and
  // reach hide() below.
  if (chosen_ && manifest == shown_) return;
  chosen_ = true;
  shown_ = std::move(manifest);
  delete view_;
  view_ = nullptr;
  if (shown_ && manifestViewFactory()) view_ = manifestViewFactory()(shown_, part_, this);
  if (view_) layout()->addWidget(view_);
  // An empty part takes no room in the row; a part without a parent is not
  // shown as a window of its own.
  if (!view_) {
    hide();
  } else if (parentWidget()) {
    show();
  }
}

}  // namespace vorlix::ui
