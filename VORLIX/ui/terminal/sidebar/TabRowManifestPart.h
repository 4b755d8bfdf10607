#pragma once

// One piece of a pane manifest in a tab row: its attention flag, or its
// subtitle and chips. It shows the manifest of the pane the tab's activity
// names while the store holds one, else the row's own manifest, else
// nothing. It observes only the activity; the view it is handed observes
// the manifest it draws. The views come from a registered factory; with
// none registered the part stays empty.

#include <functional>
#include <memory>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/manifest/SurfaceManifest.h"
#include "terminal/manifest/SurfaceManifestStore.h"
#include "terminal/runtime/TabPaneActivity.h"

namespace vorlix::ui {

class TabRowManifestPart final : public QWidget {
 public:
  enum class Part { flag, detail };

  // Makes the view of `part` of the manifest; null for nothing.
  using ViewFactory = std::function<QWidget*(const std::shared_ptr<SurfaceManifest>&, Part, QWidget* parent)>;
  // Replaces the factory every part made after this uses.
  static void registerViewFactory(ViewFactory factory);

  TabRowManifestPart(std::shared_ptr<TabPaneActivity> activity, std::shared_ptr<SurfaceManifest> focused, Part part,
                     SurfaceManifestStore& store = SurfaceManifestStore::shared(), QWidget* parent = nullptr);

  // The manifest drawn now.
  const std::shared_ptr<SurfaceManifest>& shownManifest() const { return shown_; }

 private:
  void choose(const TabPaneActivity::Summary* summary);

  std::shared_ptr<TabPaneActivity> activity_;
  std::shared_ptr<SurfaceManifest> focused_;
  Part part_;
  SurfaceManifestStore& store_;
  std::shared_ptr<SurfaceManifest> shown_;
  QWidget* view_ = nullptr;
  bool chosen_ = false;
  Connection summary_;
};

}  // namespace vorlix::ui
