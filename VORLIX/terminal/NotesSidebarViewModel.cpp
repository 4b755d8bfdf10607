/*
 * Keeps one maker of notes panels for the whole process and asks it for each new panel. Installing
 * another maker affects later panels only; those already made stay as they are.
 */
#include "terminal/NotesSidebarViewModel.h"

#include <utility>

#include "base/MainThread.h"

namespace vorlix {
namespace {

class UnavailableNotes final : public NotesSidebarViewModel {
 public:
  void setWindow(std::optional<WindowId>) override {}
  void openEntry(const UUID&, const UUID&) override {}
  bool isAvailable() const override { return false; }
};

NotesSidebarViewModel::Maker& installedMaker() {
  static NotesSidebarViewModel::Maker maker;
  return maker;
}

}  // namespace

std::unique_ptr<NotesSidebarViewModel> NotesSidebarViewModel::make() {
  assertMainThread("NotesSidebarViewModel::make");
  // An empty std::function tests false; calling it would throw.
  if (const Maker& maker = installedMaker()) return maker();
  return std::make_unique<UnavailableNotes>();
}

void NotesSidebarViewModel::installMaker(Maker maker) {
  assertMainThread("NotesSidebarViewModel::installMaker");
  installedMaker() = std::move(maker);
}

}  // namespace vorlix
