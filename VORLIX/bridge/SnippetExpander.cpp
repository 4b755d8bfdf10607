/*
 * Keeps one maker for the process and asks it for each new expander, falling back to one that
 * declines every text.
 */
#include "bridge/SnippetExpander.h"

#include <utility>

#include "base/MainThread.h"

namespace vorlix {

namespace {

class UnchangedText final : public SnippetExpander {
 public:
  std::optional<std::string> handleTypedText(std::string_view) override { return std::nullopt; }
};

SnippetExpander::Maker& registeredMaker() {
  // Never deleted, so it stays usable while other statics are destroyed at exit.
  static SnippetExpander::Maker* const maker = new SnippetExpander::Maker;
  return *maker;
}

}  // namespace

std::unique_ptr<SnippetExpander> SnippetExpander::make(Send send) {
  assertMainThread("SnippetExpander::make");
  // An empty std::function tests false.
  if (const Maker& maker = registeredMaker()) return maker(std::move(send));
  return std::make_unique<UnchangedText>();
}

void SnippetExpander::registerMaker(Maker maker) {
  assertMainThread("SnippetExpander::registerMaker");
  registeredMaker() = std::move(maker);
}

}  // namespace vorlix
