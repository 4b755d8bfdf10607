/*
 * Checks the entry's hash against byte sequences built by hand, its equality across two blocks,
 * and when a set hands strings back. A Block plays the page: put copies a text in and returns its
 * place, which means something only together with the base of that same block. In the set tests
 * the set occupies the start of the block and the strings follow it, while the context's callback
 * notes each entry given back.
 */
#include "terminal/HyperlinkEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "base/Wyhash.h"
#include "terminal/RefCountedSet.h"

namespace nimbrel::terminal {
namespace {

// A stand-in page block: strings are written from `next` on, 32-byte aligned
// as string memory hands them out.
struct Block {
  // Whatever the block holds besides strings has to lie below strings_start, since put only moves
  // upwards from there.
  explicit Block(std::uint32_t strings_start) : next(strings_start) {}

  std::byte* base() { return reinterpret_cast<std::byte*>(words.data()); }

  PageString put(std::string_view text) {
    std::memcpy(base() + next, text.data(), text.size());
    const PageString string{next, text.size()};
    next += std::uint32_t((text.size() + 31) / 32 * 32);
    return string;
  }

  // Elements of 8 bytes give the alignment that set items need. The 1024 of them make 8192 bytes,
  // which must hold the set and all the texts of a test.
  std::vector<std::uint64_t> words = std::vector<std::uint64_t>(1024);
  std::uint32_t next;
};

// Takes the bytes by shifting, independently of the code under test: 0x01020304 with size 4
// appends 04, 03, 02, 01.
void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(std::uint8_t(value >> (8 * i)));
}

void appendString(std::vector<std::uint8_t>& bytes, std::string_view text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  appendLittleEndian(bytes, text.size(), 8);
}

// The hash is the Wyhash of: the id tag byte; the explicit id and its 8-byte
// length, or the implicit id as 4 bytes; the URI and its 8-byte length.
TEST(HyperlinkEntry, HashesTheDocumentedByteSequence) {
  Block page(64);
  // The URI is stored ahead of the id, the reverse of the order in which they are hashed, so the
  // result cannot depend on the layout in memory.
  const PageString uri = page.put("https://example.com/");
  const PageString id = page.put("a");
  const PageString empty = page.put("");

  std::vector<std::uint8_t> explicit_bytes = {0};
  appendString(explicit_bytes, "a");
  appendString(explicit_bytes, "https://example.com/");
  EXPECT_EQ(HyperlinkEntry::withExplicitId(id, uri).hash(page.base()), Wyhash::hash(explicit_bytes));

  std::vector<std::uint8_t> implicit_bytes = {1};
  appendLittleEndian(implicit_bytes, 0x01020304, 4);
  appendString(implicit_bytes, "https://example.com/");
  EXPECT_EQ(HyperlinkEntry::withImplicitId(0x01020304, uri).hash(page.base()), Wyhash::hash(implicit_bytes));

  std::vector<std::uint8_t> empty_bytes = {0};
  appendString(empty_bytes, "");
  appendString(empty_bytes, "");
  EXPECT_EQ(HyperlinkEntry::withExplicitId(empty, empty).hash(page.base()), Wyhash::hash(empty_bytes));
}

// Entries are compared by content, each read from its own page.
TEST(HyperlinkEntry, EqualityAcrossPages) {
  Block here(0);
  Block there(96);  // the same texts land at other offsets
  // Every call stores fresh copies. The two puts are arguments of one call and may run in either
  // order, so the cases rely on content and not on particular offsets.
  const auto entryHere = [&](std::string_view id, std::string_view uri) {
    return HyperlinkEntry::withExplicitId(here.put(id), here.put(uri));
  };
  const auto entryThere = [&](std::string_view id, std::string_view uri) {
    return HyperlinkEntry::withExplicitId(there.put(id), there.put(uri));
  };
  struct Case {
    const char* what;
    HyperlinkEntry a;
    HyperlinkEntry b;
    bool equal;
  };
  const Case cases[] = {
      {"same explicit id and uri", entryHere("a", "https://x/"), entryThere("a", "https://x/"), true},
      {"other explicit id", entryHere("a", "https://x/"), entryThere("b", "https://x/"), false},
      {"other uri", entryHere("a", "https://x/"), entryThere("a", "https://y/"), false},
      {"uri is a prefix", entryHere("a", "https://x/"), entryThere("a", "https://x/z"), false},
      {"explicit 'a' and implicit id, same uri", entryHere("a", "https://x/"),
       HyperlinkEntry::withImplicitId(1, there.put("https://x/")), false},
      {"same implicit id", HyperlinkEntry::withImplicitId(7, here.put("u")),
       HyperlinkEntry::withImplicitId(7, there.put("u")), true},
      {"other implicit id", HyperlinkEntry::withImplicitId(7, here.put("u")),
       HyperlinkEntry::withImplicitId(8, there.put("u")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Asked both ways round, so in the prefix case the shorter URI is once on the left and once on
    // the right.
    EXPECT_EQ(c.a.equal(here.base(), c.b, there.base()), c.equal);
    EXPECT_EQ(c.b.equal(there.base(), c.a, here.base()), c.equal);
    // Only equal entries must share a hash; different ones are allowed to collide, so nothing is
    // expected of them.
    if (c.equal) {
      EXPECT_EQ(c.a.hash(here.base()), c.b.hash(there.base()));
    }
  }
}

// A hyperlink set whose context records every entry handed back.
struct HyperlinkSetInBlock {
  using Set = RefCountedSet<HyperlinkSetContext>;
  static constexpr std::uint32_t table_cap = 16;

  HyperlinkSetInBlock() : set(page.base(), 0, Set::layout(table_cap)) {}

  // Copies the entry, not its strings; the offsets in the copy are enough to tell which entry came
  // back.
  static void record(void* owner, std::byte*, const HyperlinkEntry& entry) {
    static_cast<std::vector<HyperlinkEntry>*>(owner)->push_back(entry);
  }

  // Declared before set because members are initialised in this order and the set is built on
  // page.base(). Strings start right behind the set's total_size bytes.
  Block page{std::uint32_t(Set::layout(table_cap).total_size)};
  Set set;
  std::vector<HyperlinkEntry> given_back;
  // Holds the address of given_back, so the struct must stay where it was built.
  HyperlinkSetContext context{&record, &given_back};
};

TEST(HyperlinkSet, ADuplicateAddGivesBackTheNewEntrysStrings) {
  HyperlinkSetInBlock links;
  const HyperlinkEntry first = HyperlinkEntry::withExplicitId(links.page.put("a"), links.page.put("https://x/"));
  const HyperlinkEntry copy = HyperlinkEntry::withExplicitId(links.page.put("a"), links.page.put("https://x/"));
  const HyperlinkEntry implicit = HyperlinkEntry::withImplicitId(1, links.page.put("https://x/"));

  EXPECT_EQ(*links.set.add(links.page.base(), links.context, first), 1);
  // Equal content yields the id of the first entry and a second reference to it, not a new item.
  EXPECT_EQ(*links.set.add(links.page.base(), links.context, copy), 1);
  ASSERT_EQ(links.given_back.size(), 1u);
  // The two entries read the same, so only the offsets show that the newcomer's strings were
  // returned.
  EXPECT_EQ(links.given_back[0].uri.offset, copy.uri.offset);
  EXPECT_EQ(links.given_back[0].explicit_id.offset, copy.explicit_id.offset);
  EXPECT_EQ(links.set.refCount(links.page.base(), 1), 2);
  EXPECT_EQ(links.set.get(links.page.base(), 1).uri.offset, first.uri.offset);  // the stored strings stay

  // The URI matches the first entry's, but the tag differs, so it gets an id of its own and
  // nothing is handed back.
  EXPECT_EQ(*links.set.add(links.page.base(), links.context, implicit), 2);  // another entry
  EXPECT_EQ(links.given_back.size(), 1u);

  // Found from another page's copy of the strings.
  Block other(0);
  const HyperlinkEntry key = HyperlinkEntry::withExplicitId(other.put("a"), other.put("https://x/"));
  // The stored entry is read through the page's base and the key through other's; swapping the
  // bases would read the wrong bytes.
  EXPECT_EQ(links.set.lookup(links.page.base(), links.context, key, other.base()), 1);
}

TEST(HyperlinkSet, RemovingADeadEntryGivesBackItsStrings) {
  HyperlinkSetInBlock links;
  const HyperlinkEntry first = HyperlinkEntry::withImplicitId(1, links.page.put("https://x/"));
  const HyperlinkEntry second = HyperlinkEntry::withImplicitId(2, links.page.put("https://y/"));
  const HyperlinkEntry third = HyperlinkEntry::withImplicitId(3, links.page.put("https://z/"));
  ASSERT_EQ(*links.set.add(links.page.base(), links.context, first), 1);
  ASSERT_EQ(*links.set.add(links.page.base(), links.context, second), 2);

  // A dead entry keeps its strings until it is removed: here by the trim of
  // the next add, which hands id 2 out again.
  links.set.release(links.page.base(), 2);
  EXPECT_TRUE(links.given_back.empty());
  EXPECT_EQ(*links.set.add(links.page.base(), links.context, third), 2);
  ASSERT_EQ(links.given_back.size(), 1u);
  EXPECT_EQ(links.given_back[0].uri.offset, second.uri.offset);
}

}  // namespace
}  // namespace nimbrel::terminal
