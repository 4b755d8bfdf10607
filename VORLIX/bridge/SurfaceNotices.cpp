#include <string>
#include <utility>

#include "base/MainThread.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {

void SurfaceViewModel::setTitleFromTerminal(std::string title) {
  assertMainThread("SurfaceViewModel::setTitleFromTerminal");
  setTitle(std::move(title));
}

void SurfaceViewModel::setTitle(std::string title) {
  assertMainThread("SurfaceViewModel::setTitle");
  titleState.title.set(std::move(title));
}

void SurfaceViewModel::promptTitle() { assertMainThread("SurfaceViewModel::promptTitle"); }

void SurfaceViewModel::setProgressReport(std::optional<Action::ProgressReport> report) {
  assertMainThread("SurfaceViewModel::setProgressReport");
  progressReport.set(std::move(report));
}

void SurfaceViewModel::setSearchState(std::shared_ptr<SearchState> state) {
  assertMainThread("SurfaceViewModel::setSearchState");
  searchState.set(std::move(state));
}

void SurfaceViewModel::closeSearch() { setSearchState(nullptr); }

void SurfaceViewModel::setInspectorVisible(bool visible) {
  assertMainThread("SurfaceViewModel::setInspectorVisible");
  inspectorVisible.set(visible);
}

void SurfaceViewModel::setPasswordInput(bool on) {
  assertMainThread("SurfaceViewModel::setPasswordInput");
  passwordInput = on;
}

}  // namespace vorlix
