/*
 * Turns keybind entries, one at a time, into root and table binding sets. parseCLI decides whether
 * the entry text has to be kept, apply sorts the entry into defaults, clear, table, chain or root
 * binding, and the sets parse the binding itself. Order matters: chain_table_ carries the table of
 * the latest binding from one entry to the next. Kept texts outlive clear and are freed on
 * destruction or move assignment, after the bindings that refer into them.
 */
#include "config/Keybinds.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/Arena.h"
#include "base/Wyhash.h"
#include "config/DefaultBindings.h"
#include "platform/log/Log.h"

namespace nimbrel::config {

using input::Binding::Set;

namespace {

constexpr std::string_view chain_prefix = "chain=";

// "name/binding": a '/' after the first character and before the first '=',
// with no '+' or '>' before it, so that "ctrl+/=x" and "/=x" bind the '/' key.
std::optional<std::size_t> tableSeparator(std::string_view entry) {
  // Without a '=' the search gives npos and the whole entry is looked at, so "foo/" still names a
  // table.
  const std::string_view before_action = entry.substr(0, entry.find('='));
  const std::size_t slash = before_action.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  // In "ctrl+/=x" the '+' comes before the slash, so there is no table; in "vim/ctrl+a=quit" it
  // comes after, so the table is "vim".
  if (before_action.substr(0, slash).find_first_of("+>") != std::string_view::npos) return std::nullopt;
  return slash;
}

}  // namespace

std::uint32_t Keybinds::NameKey::hash(std::string_view name) noexcept {
  return std::uint32_t(Wyhash::hash({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}));
}

Keybinds::~Keybinds() {
  // Bindings go first, since their actions refer into the texts freed next.
  clear();
  releaseKeptTexts();
}

// The source is left with no tables and no texts, so its destructor does not free them again.
// chain_table_ stays valid because the name it views is not moved in memory.
Keybinds::Keybinds(Keybinds&& other) noexcept
    : allocator_(other.allocator_),
      set_(std::move(other.set_)),
      tables_(std::exchange(other.tables_, {})),
      chain_table_(std::exchange(other.chain_table_, std::nullopt)),
      kept_texts_(std::exchange(other.kept_texts_, nullptr)) {}

Keybinds& Keybinds::operator=(Keybinds&& other) noexcept {
  if (this != &other) {
    // Both calls must run before allocator_ is replaced, as the old contents go back to the
    // allocator they came from.
    clear();
    releaseKeptTexts();
    allocator_ = other.allocator_;
    set_ = std::move(other.set_);
    tables_ = std::exchange(other.tables_, {});
    chain_table_ = std::exchange(other.chain_table_, std::nullopt);
    kept_texts_ = std::exchange(other.kept_texts_, nullptr);
  }
  return *this;
}

void Keybinds::clear() noexcept {
  set_.clear();
  for (const Tables::Entry& table : tables_.entries()) {
    allocator_->destroy(table.value);
    // The block is one byte longer than the name: "vim" is freed as 4 bytes.
    allocator_->free(const_cast<char*>(table.key.data()), table.key.size() + 1, 1);
  }
  tables_.release(*allocator_);
  // It views a table name that was just freed.
  chain_table_.reset();
}

void Keybinds::releaseKeptTexts() noexcept {
  while (kept_texts_ != nullptr) {
    KeptText* const previous = kept_texts_->previous;
    // Header and text share one block, so the size covers both.
    allocator_->free(kept_texts_, sizeof(KeptText) + kept_texts_->size, alignof(KeptText));
    kept_texts_ = previous;
  }
}

Set* Keybinds::getTable(std::string_view name) const noexcept {
  const auto index = tables_.find(name);
  return index ? tables_.entries()[*index].value : nullptr;
}

// Table order does not count. With equal numbers of uniquely named tables, finding each of a's
// tables in b also rules out extra ones in b. An empty table still counts as a table.
bool operator==(const Keybinds& a, const Keybinds& b) noexcept {
  return a.set_.eql(b.set_) && a.tables_.size() == b.tables_.size() &&
         std::ranges::all_of(a.tables(), [&b](const Keybinds::Tables::Entry& table) {
           const Set* other = b.getTable(table.key);
           return other != nullptr && table.value->eql(*other);
         });
}

Result<void> Keybinds::addDefaults() noexcept {
  clear();
  for (const DefaultBinding& binding : defaultBindings()) {
    const input::Binding::Trigger trigger = TRY(input::Binding::Trigger::parse(binding.trigger));
    const input::Binding::Action action = TRY(input::Binding::Action::parse(binding.action));
    TRY(set_.putFlags(trigger, action, {.performable = binding.performable}));
  }
  return {};
}

Result<void> Keybinds::parseCLI(std::optional<std::string_view> entry) noexcept {
  if (!entry) return fail(Error::ValueRequired);
  if (entry->find(':') == std::string_view::npos) return apply(*entry);

  // A parsed action refers to its parameter in place, so an entry that may
  // have one is kept for as long as the value; a failed one is dropped.
  const std::size_t bytes = sizeof(KeptText) + entry->size();
  auto* const kept = static_cast<KeptText*>(allocator_->allocate(bytes, alignof(KeptText)));
  if (kept == nullptr) return fail(Error::OutOfMemory);
  *kept = KeptText{kept_texts_, entry->size()};
  char* const text = reinterpret_cast<char*>(kept + 1);
  std::memcpy(text, entry->data(), entry->size());
  // The copy is parsed, not the caller's text, so parameters refer to memory this value owns.
  const Result<void> applied = apply({text, entry->size()});
  if (applied) {
    // Linked only on success; apply leaves kept_texts_ alone, so the `previous` stored above is
    // still the list's head.
    kept_texts_ = kept;
  } else {
    allocator_->free(kept, bytes, alignof(KeptText));
  }
  return applied;
}

Result<void> Keybinds::apply(std::string_view entry) noexcept {
  if (entry.empty()) {
    log(Level::info, "config", "config has 'keybind =', using default keybinds");
    return addDefaults();
  }
  if (entry == "clear") {
    log(Level::info, "config", "config has 'keybind = clear', all keybinds cleared");
    clear();
    return {};
  }
  if (const auto slash = tableSeparator(entry)) {
    return applyToTable(entry.substr(0, *slash), entry.substr(*slash + 1));
  }
  if (entry.starts_with(chain_prefix)) return applyChain(entry);
  TRY(set_.parseAndPut(entry));
  // Reached only if the binding parsed, so a failed root entry leaves later chains in the table
  // they had.
  chain_table_.reset();
  return {};
}

Result<void> Keybinds::applyToTable(std::string_view name, std::string_view binding) noexcept {
  // Runs before the binding is looked at, so "foo/" alone creates an empty table.
  Set* const table = TRY(getOrCreateTable(name));
  if (binding.empty()) {
    table->clear();
    chain_table_.reset();
    return {};
  }
  // Chains continue whichever table took the latest binding; they never name one.
  if (binding.starts_with(chain_prefix)) return fail(Error::InvalidFormat);
  TRY(table->parseAndPut(binding));
  // Views the table's own key rather than `name`, which points into an entry text that may not
  // last.
  chain_table_ = tables_.entries()[*tables_.find(name)].key;
  return {};
}

Result<void> Keybinds::applyChain(std::string_view entry) noexcept {
  // The set gets the entry with its "chain=" prefix and continues its own latest binding.
  if (!chain_table_) return set_.parseAndPut(entry);
  Set* const table = getTable(*chain_table_);
  if (table == nullptr) {
    chain_table_.reset();
    return fail(Error::InvalidFormat);
  }
  return table->parseAndPut(entry);
}

Result<Set*> Keybinds::getOrCreateTable(std::string_view name) noexcept {
  if (Set* const table = getTable(name)) return table;
  // Copied because the key must outlive the entry it was cut from.
  const std::string_view kept_name = TRY(copyText(*allocator_, name));
  const auto release_name = [&] { allocator_->free(const_cast<char*>(kept_name.data()), kept_name.size() + 1, 1); };
  const Result<Set*> table = allocator_->create<Set>(*allocator_);
  if (!table) {
    release_name();
    return table;
  }
  // Once this succeeds the map holds both name and set, and clear frees them; until then each
  // failure has to undo them here.
  if (const auto slot = tables_.getOrPut(*allocator_, kept_name, *table); !slot) {
    allocator_->destroy(*table);
    release_name();
    return fail(slot.error());
  }
  return *table;
}

}  // namespace nimbrel::config
