/*
 * Yields one element per call, cutting the text at each '>' until a trigger without one ends it as
 * the leaf.
 */
#include "input/SequenceIterator.h"

namespace nimbrel::input::Binding {

Result<std::optional<SequenceIterator::Element>> SequenceIterator::next() noexcept {
  if (done_) return std::nullopt;
  if (chain_) {
    done_ = true;
    return Element{Kind::chain, {}};
  }
  const std::size_t separator = rest_.find('>');
  const Trigger trigger = TRY(Trigger::parse(rest_.substr(0, separator)));
  if (separator == std::string_view::npos) {
    done_ = true;
    return Element{Kind::leaf, trigger};
  }
  if (flags_.all || flags_.global) return fail(Error::InvalidFormat);
  // After a trailing '>' the rest is empty but not done, so the next call parses an empty trigger.
  rest_.remove_prefix(separator + 1);
  return Element{Kind::leader, trigger};
}

}  // namespace nimbrel::input::Binding
