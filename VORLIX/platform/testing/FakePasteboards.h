#pragma once

// The process's two pasteboards held in memory, for tests. While it lives it
// is the installed pair (the one before it comes back when it goes).

#include "platform/InMemoryPasteboard.h"

namespace vorlix::testing {

class FakePasteboards final : public Pasteboards {
 public:
  FakePasteboards() : previous_(Pasteboards::installed()) { Pasteboards::install(this); }
  ~FakePasteboards() override { Pasteboards::install(previous_); }
  FakePasteboards(const FakePasteboards&) = delete;
  FakePasteboards& operator=(const FakePasteboards&) = delete;

  InMemoryPasteboard& general() override { return general_; }
  InMemoryPasteboard& selection() override { return selection_; }

 private:
  InMemoryPasteboard general_{"general"};
  InMemoryPasteboard selection_{std::string(selectionPasteboardName)};
  Pasteboards* previous_;
};

}  // namespace vorlix::testing
