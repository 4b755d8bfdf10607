/*
 * Works one code point ahead of what it reports: the constructor decodes the first, and each step
 * decodes the following one to settle whether a cluster ends between the two. The class and the
 * break state carry over from pair to pair, so no text is read twice. The two ways of iterating
 * share one position; after some single steps, next still returns the whole of the cluster they
 * stopped in, counted from its start.
 */
#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui::unicode {

// Members initialise in the order they are declared, so current_end_ reads the position after next
// has consumed the first code point.
GraphemeIterator::GraphemeIterator(std::string_view text) noexcept
    : decoder_(text), current_(decoder_.next()), current_end_(decoder_.position()) {
  // An empty text leaves the class at its default, which is never read, since nextCodepoint
  // returns first.
  if (current_) current_class_ = graphemeClass(*current_);
}

std::optional<GraphemeIterator::Step> GraphemeIterator::nextCodepoint() noexcept {
  if (!current_) return std::nullopt;
  // The boundary starts as true because the end of the text closes the last cluster; only a
  // following code point can overrule it.
  Step step{*current_, true};
  const std::optional<char32_t> following = decoder_.next();
  if (following) {
    const GraphemeClass following_class = graphemeClass(*following);
    // The old state goes in and the new one is kept for the next pair. With three regional
    // indicators, the first pair meets none and joins, leaving an odd count, which puts a boundary
    // before the third.
    const BreakDecision decision = graphemeBreak(current_class_, following_class, state_);
    step.boundary_after = decision.boundary;
    state_ = decision.state;
    current_class_ = following_class;
  }
  // This has to come before current_end_ moves on: in "ex" the next cluster starts at 1, the end
  // of the e, not at 2.
  if (step.boundary_after) cluster_start_ = current_end_;
  current_ = following;
  current_end_ = decoder_.position();
  return step;
}

std::optional<GraphemeIterator::Range> GraphemeIterator::next() noexcept {
  // Taken before stepping, since the step that ends the cluster moves cluster_start_ to its end.
  // The difference is then the length in bytes.
  const std::size_t start = cluster_start_;
  while (const std::optional<Step> step = nextCodepoint()) {
    if (step->boundary_after) return Range{start, cluster_start_ - start};
  }
  return std::nullopt;
}

}  // namespace nimbrel::tui::unicode
