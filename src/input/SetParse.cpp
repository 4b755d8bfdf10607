#include <array>

#include "input/SequenceIterator.h"
#include "input/Set.h"

namespace nimbrel::input::Binding {

namespace {

// A binding text taken apart: its prefixes, its trigger text and its action text.
struct BindingText {
  Flags flags;
  bool prefixed = false;
  std::string_view triggers;
  std::string_view action;
};

struct Prefix {
  std::string_view word;
  bool Flags::* flag;
  bool value;
};

constexpr std::array<Prefix, 4> prefixes = {{
    {"all", &Flags::all, true},
    {"global", &Flags::global, true},
    {"unconsumed", &Flags::consumed, false},
    {"performable", &Flags::performable, true},
}};

// Applies the prefix word, if it is one; false when it is not.
Result<bool> applyPrefix(std::string_view word, BindingText& binding, std::array<bool, 4>& seen) {
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    if (prefixes[i].word != word) continue;
    if (seen[i]) return fail(Error::InvalidFormat);
    seen[i] = true;
    binding.flags.*prefixes[i].flag = prefixes[i].value;
    binding.prefixed = true;
    return true;
  }
  return false;
}

// The '=' between trigger and action: one followed by '=' or '+' belongs to
// the trigger ("ctrl+==x", "=+ctrl=x"), unless it is the last character.
std::size_t actionSeparator(std::string_view text) {
  for (std::size_t at = text.find('='); at != std::string_view::npos; at = text.find('=', at + 1)) {
    if (at + 1 == text.size() || (text[at + 1] != '=' && text[at + 1] != '+')) return at;
  }
  return std::string_view::npos;
}

Result<BindingText> splitBinding(std::string_view text) {
  BindingText binding;
  std::array<bool, prefixes.size()> seen{};
  for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':')) {
    if (!TRY(applyPrefix(text.substr(0, colon), binding, seen))) break;
    text.remove_prefix(colon + 1);
  }
  if (text.empty()) return fail(Error::InvalidFormat);
  const std::size_t separator = actionSeparator(text);
  if (separator == std::string_view::npos) return fail(Error::InvalidFormat);
  binding.triggers = text.substr(0, separator);
  binding.action = text.substr(separator + 1);
  return binding;
}

Result<void> validate(SequenceIterator sequence) {
  while (TRY(sequence.next())) {
  }
  return {};
}

}  // namespace

Result<void> Set::parseAndPut(std::string_view text) noexcept {
  const BindingText binding = TRY(splitBinding(text));
  const bool chain = binding.triggers == "chain";
  if (chain && binding.prefixed) return fail(Error::InvalidFormat);
  const Action action = TRY(Action::parse(binding.action));
  const SequenceIterator sequence(binding.triggers, binding.flags, chain);
  TRY(validate(sequence));

  SequenceIterator elements = sequence;
  const Result<Placed> placed = parseAndPutRecurse(elements, action, binding.flags);
  if (!placed) {
    if (placed.error() != Error::OutOfMemory) return fail(Error::InvalidFormat);
    // The entry may have removed the binding the chain parent names.
    chain_parent_.reset();
    return fail(Error::OutOfMemory);
  }
  if (placed->set == nullptr) {
    chain_parent_.reset();
  } else if (placed->set != this) {
    // A following chain entry reaches the leaf deep in the sequence.
    const ChainParent& inner = *placed->set->chain_parent_;
    chain_parent_ = ChainParent{inner.set == nullptr ? placed->set : inner.set, inner.trigger};
  }
  return {};
}

Result<Set::Placed> Set::parseAndPutRecurse(SequenceIterator& sequence, const Action& action,
                                            Flags flags) noexcept {
  const std::optional<SequenceIterator::Element> element = TRY(sequence.next());
  if (!element) return fail(Error::InvalidFormat);  // validated sequences never end early
  switch (element->kind) {
    case SequenceIterator::Kind::leaf:
      if (action.tag() == ActionTag::unbind) {
        remove(element->trigger);
        return Placed{.sequence_unbind = true};
      }
      TRY(putFlags(element->trigger, action, flags));
      return Placed{.set = this};
    case SequenceIterator::Kind::chain:
      if (action.tag() == ActionTag::unbind) return fail(Error::InvalidChainAction);
      TRY(appendChain(action));
      return Placed{.set = this};
    case SequenceIterator::Kind::leader:
      return placeUnderLeader(element->trigger, sequence, action, flags);
  }
  return fail(Error::InvalidFormat);
}

Result<Set::Placed> Set::placeUnderLeader(const Trigger& trigger, SequenceIterator& sequence,
                                          const Action& action, Flags flags) noexcept {
  const Bindings::Entry* bound = get(trigger);
  if (bound != nullptr && std::holds_alternative<Leader>(bound->value)) {
    Set& nested = *std::get<Leader>(bound->value).set;
    const Result<Placed> placed = nested.parseAndPutRecurse(sequence, action, flags);
    // A leader never keeps an empty nested set, whatever emptied it.
    const bool emptied = nested.empty();
    if (emptied) remove(trigger);
    if (!placed || !placed->sequence_unbind) return placed;
    return Placed{.sequence_unbind = emptied};
  }

  // Fill a new nested set before it takes the trigger's place, so that a
  // failure, or an unbind of a sequence that does not exist (at any depth),
  // leaves a leaf bound to the trigger as it was.
  TRY(bindings_.reserve(*allocator_, bindings_.size() + 1));
  Set* const nested = TRY(allocator_->create<Set>(*allocator_));
  const Result<Placed> placed = nested->parseAndPutRecurse(sequence, action, flags);
  if (!placed || nested->empty()) {
    allocator_->destroy(nested);
    if (!placed) return placed;
    return Placed{};
  }
  remove(trigger);
  // Cannot fail: the room was reserved above and the removal freed more.
  if (const auto slot = bindings_.getOrPut(*allocator_, trigger, Leader{nested}); !slot) {
    allocator_->destroy(nested);
    return fail(slot.error());
  }
  return placed;
}

}  // namespace nimbrel::input::Binding
