#pragma once

// The value of the repeatable "keybind" key: the root binding set and the
// named key tables, filled entry by entry in reading order. An entry is a
// binding ("ctrl+a=new_tab", with prefixes, ">" sequences and "chain="
// continuations), a table binding ("name/binding"), "clear", or empty for
// the defaults.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/Writer.h"
#include "input/OrderedHashMap.h"
#include "input/Set.h"

namespace nimbrel::config {

class Keybinds {
 public:
  struct NameKey {
    static std::uint32_t hash(std::string_view name) noexcept;
    static bool eql(std::string_view a, std::string_view b) noexcept { return a == b; }
  };
  using Tables = input::OrderedHashMap<std::string_view, input::Binding::Set*, NameKey>;

  // Starts empty; everything it keeps comes from `allocator` (the
  // configuration's arena).
  explicit Keybinds(Allocator& allocator) noexcept : allocator_(&allocator), set_(allocator) {}
  ~Keybinds();
  Keybinds(Keybinds&& other) noexcept;
  Keybinds& operator=(Keybinds&& other) noexcept;

  // Applies one entry; none when the key was given without a value
  // (ValueRequired). A failed entry leaves every earlier one in force.
  [[nodiscard]] Result<void> parseCLI(std::optional<std::string_view> entry) noexcept;

  // Empties the value and binds the default keys in the root set. On
  // OutOfMemory the defaults bound before it stay.
  [[nodiscard]] Result<void> addDefaults() noexcept;

  // How formatEntry writes the bindings: as entry lines alone, or documented,
  // each root binding after an empty line and a root leaf also after its
  // action's name and help as comment lines.
  enum class TextForm : bool { plain, documented };

  // Writes the value as "key = binding" lines that entries read back to the
  // same bindings: the root bindings, then each table's as "name/binding". A
  // sequence is a line for each binding at its end ("a>n=new_window"), a
  // chain a line for each action after the first ("chain=new_tab"); flags
  // are written as their prefixes, a text parameter as it is held (only its
  // line feeds and carriage returns escaped). With no bindings and no
  // tables, the empty entry, which reads back as the defaults. Every line is
  // written whole, however long. The writer's error stops it; the lines
  // before it stay written. Allocates nothing.
  [[nodiscard]] Result<void> formatEntry(std::string_view key, input::Writer& out, TextForm form) const noexcept;

  input::Binding::Set& set() noexcept { return set_; }
  const input::Binding::Set& set() const noexcept { return set_; }
  std::span<const Tables::Entry> tables() const noexcept { return tables_.entries(); }

  // The table of exactly that name (case-sensitive), or null.
  input::Binding::Set* getTable(std::string_view name) const noexcept;

  // The root sets and the tables of the same names hold equal bindings; the
  // table a chain would continue in is loading state, not part of the value.
  friend bool operator==(const Keybinds& a, const Keybinds& b) noexcept;

  // The table that received the latest binding entry; none for the root.
  std::optional<std::string_view> chainTable() const noexcept { return chain_table_; }

 private:
  // An entry text kept because the actions parsed from it refer into it.
  struct KeptText {
    KeptText* previous;
    std::size_t size;
  };

  [[nodiscard]] Result<void> apply(std::string_view entry) noexcept;
  [[nodiscard]] Result<void> applyToTable(std::string_view name, std::string_view binding) noexcept;
  [[nodiscard]] Result<void> applyChain(std::string_view entry) noexcept;
  [[nodiscard]] Result<input::Binding::Set*> getOrCreateTable(std::string_view name) noexcept;
  // Empties the value: no bindings, no tables.
  void clear() noexcept;
  void releaseKeptTexts() noexcept;

  Allocator* allocator_;
  input::Binding::Set set_;
  Tables tables_;
  std::optional<std::string_view> chain_table_;
  KeptText* kept_texts_ = nullptr;
};

}  // namespace nimbrel::config
