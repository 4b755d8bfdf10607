#pragma once

// A hyperlink as a page's hyperlink set stores it: its id and its URI, the
// strings kept in the page's string memory and named by their place there.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace nimbrel::terminal {

// A byte string in a page block.
struct PageString {
  std::uint32_t offset = 0;
  std::uint64_t len = 0;

  std::span<const std::uint8_t> bytesIn(const std::byte* base) const {
    return {reinterpret_cast<const std::uint8_t*>(base + offset), len};
  }
};

struct HyperlinkEntry {
  // An explicit id is the OSC 8 `id` parameter; an implicit one is a number the
  // screen hands out to a link that has none.
  enum class IdTag : std::uint8_t { explicit_ = 0, implicit = 1 };

  IdTag id_tag = IdTag::explicit_;
  std::uint32_t implicit_id = 0;  // for IdTag::implicit
  PageString explicit_id;         // for IdTag::explicit_
  PageString uri;

  static HyperlinkEntry withExplicitId(PageString id, PageString uri) {
    return {IdTag::explicit_, 0, id, uri};
  }
  static HyperlinkEntry withImplicitId(std::uint32_t id, PageString uri) {
    return {IdTag::implicit, id, {}, uri};
  }

  // Both read the entries' strings from the page block that holds them, so
  // entries of two different pages can be compared.
  std::uint64_t hash(const std::byte* base) const;
  bool equal(const std::byte* base, const HyperlinkEntry& other, const std::byte* other_base) const;
};

static_assert(sizeof(HyperlinkEntry) == 40 && std::is_trivially_copyable_v<HyperlinkEntry>);

// The hyperlink set's view of its page. String memory belongs to the page: the
// set hands an entry to `give_back` whenever it lets go of the entry's strings,
// that is when it deletes the entry or when an added entry duplicates one
// already present.
class HyperlinkSetContext {
 public:
  using Value = HyperlinkEntry;
  // A set item is 48 bytes at 8-byte alignment; the page's capacity arithmetic counts on it.
  static constexpr std::size_t item_size = 48;
  static constexpr std::size_t item_alignment = 8;

  using GiveBack = void (*)(void* owner, std::byte* base, const HyperlinkEntry& entry);

  HyperlinkSetContext(GiveBack give_back, void* owner) : give_back_(give_back), owner_(owner) {}

  std::uint64_t hash(const std::byte* base, const HyperlinkEntry& entry) const { return entry.hash(base); }
  bool equal(const std::byte* base, const HyperlinkEntry& stored, const std::byte* value_base,
             const HyperlinkEntry& value) const {
    return stored.equal(base, value, value_base);
  }
  void giveBack(std::byte* base, const HyperlinkEntry& entry) const { give_back_(owner_, base, entry); }

 private:
  GiveBack give_back_;
  void* owner_;
};

}  // namespace nimbrel::terminal
