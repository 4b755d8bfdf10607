/*
 * Checks that trigger equality and trigger hashing agree, and pins the exact bytes that are
 * hashed. The case folding fixture is grouped into classes of code points with one folding;
 * members of a class must be equal and hash alike, and neighbouring classes must differ. A table
 * then covers modifiers, key kinds and odd code points, and the last test compares hashes with
 * Wyhash run over byte arrays written by hand.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "base/Wyhash.h"
#include "input/CaseFolding.h"
#include "input/Trigger.h"
#include "support/CaseFoldingFixture.h"

namespace nimbrel::input::Binding {
namespace {

Trigger unicode(char32_t codepoint, std::uint16_t mods = 0) { return {codepoint, Mods{mods}}; }
Trigger physical(Key key, std::uint16_t mods = 0) { return {key, Mods{mods}}; }
Trigger catchAll(std::uint16_t mods = 0) { return {Trigger::CatchAll{}, Mods{mods}}; }

// Code points that case folding makes one key, grouped by what they fold to.
std::map<FoldedCodepoint, std::vector<char32_t>> foldingClasses() {
  std::map<FoldedCodepoint, std::vector<char32_t>> classes;
  for (const auto& line : testing::caseFoldingLines(NIMBREL_FIXTURES_DIR)) {
    // Places that a shorter folding leaves unused stay zero, so each folding has just one form as
    // a map key.
    FoldedCodepoint folded{};
    std::ranges::copy(line.folded, folded.begin());
    auto& members = classes[folded];
    // A single code point a mapping ends in is its own folding.
    if (members.empty() && line.folded.size() == 1) members.push_back(line.folded[0]);
    // For the folding "k" the class grows to k, K and U+212A, the first added as the folding
    // itself and the others from their own lines.
    members.push_back(line.codepoint);
  }
  return classes;
}

TEST(TriggerHash, CodePointsThatFoldAlikeAreEqualAndHashAlike) {
  std::size_t pairs = 0;
  for (const auto& [folded, members] : foldingClasses()) {
    for (const char32_t a : members) {
      for (const char32_t b : members) {
        // Both triggers get the same set, caps_lock included, because eql compares that bit
        // although the hash skips it.
        for (const std::uint16_t mods : {0, Mods::shift | Mods::ctrl, Mods::super | Mods::caps_lock}) {
          const Trigger x = unicode(a, mods);
          const Trigger y = unicode(b, mods);
          ASSERT_TRUE(x.eql(y)) << std::hex << std::uint32_t(a) << " " << std::uint32_t(b);
          ASSERT_EQ(x.hash(), y.hash()) << std::hex << std::uint32_t(a) << " " << std::uint32_t(b);
        }
        // Counts ordered pairs, a code point with itself included, once for all modifier sets: a
        // class of three adds nine.
        ++pairs;
      }
    }
  }
  // Guards against a fixture that reads as empty or cut short, with which the loops would pass
  // without checking much.
  EXPECT_GT(pairs, 2800u);
}

TEST(TriggerHash, DifferentFoldingsAreDifferentTriggers) {
  const auto classes = foldingClasses();
  // Only neighbours in map order are compared, so n classes give n - 1 checks. The fixture must
  // yield at least one class, as std::next may not step past the end.
  for (auto it = classes.begin(); std::next(it) != classes.end(); ++it) {
    // The last member comes from a mapping line, so this is a code point that really has to be
    // folded.
    const char32_t a = it->second.back();
    const char32_t b = std::next(it)->second.back();
    EXPECT_FALSE(unicode(a).eql(unicode(b))) << std::hex << std::uint32_t(a) << " " << std::uint32_t(b);
    EXPECT_NE(unicode(a).hash(), unicode(b).hash());
  }
}

TEST(TriggerHash, EqualityAndHash) {
  const struct {
    Trigger a;
    Trigger b;
    bool equal;
    bool same_hash;
  } cases[] = {
      {unicode('A', Mods::ctrl), unicode('a', Mods::ctrl), true, true},
      {unicode('A', Mods::shift), unicode('a', Mods::shift), true, true},
      {unicode(0xDF), unicode(0x1E9E), true, true},
      {unicode('k'), unicode(0x212A), true, true},
      {unicode('K'), unicode(0x212A), true, true},
      {unicode(0x3A3), unicode(0x3C2), true, true},
      {unicode(0x130), unicode('i'), false, false},
      {unicode(0x130), unicode('I'), false, false},
      {unicode('a'), unicode('a', Mods::ctrl), false, false},
      // Only the four binding modifiers are hashed; equality sees all bits.
      {unicode('a', Mods::ctrl), unicode('a', Mods::ctrl | Mods::caps_lock), false, true},
      {physical(Key::key_a, Mods::num_lock), physical(Key::key_a), false, true},
      {physical(Key::key_a), unicode('a'), false, false},
      // The same number as a key and as a code point: the kind tells them apart.
      {physical(Key(20)), unicode(20), false, false},
      {physical(Key::key_a, Mods::alt), physical(Key::key_a, Mods::alt), true, true},
      {catchAll(Mods::ctrl), catchAll(Mods::ctrl), true, true},
      {catchAll(Mods::ctrl), catchAll(), false, false},
      {catchAll(), unicode(0), false, false},
      // A code point is read in its low 21 bits.
      {unicode(0x200041), unicode('a'), true, true},
  };
  for (const auto& c : cases) {
    // The index of the failing case is printed, since the triggers have no text here.
    EXPECT_EQ(c.a.eql(c.b), c.equal) << &c - cases;
    EXPECT_EQ(c.b.eql(c.a), c.equal) << &c - cases;
    EXPECT_EQ(c.a.hash() == c.b.hash(), c.same_hash) << &c - cases;
  }
}

// The bytes hashed: kind, key or folded code points, the binding modifiers.
TEST(TriggerHash, HashesTheDocumentedBytes) {
  // U+1E9E folds to "ss": each code point takes three bytes and the unused third place is three
  // zeros. caps_lock is in the trigger but not in the bytes.
  const std::uint8_t sharp_s[] = {1, 0, 0, 0, 's', 0, 0, 's', 0, 0, 0, 0, 0, Mods::ctrl, 0};
  EXPECT_EQ(unicode(0x1E9E, Mods::ctrl | Mods::caps_lock).hash(), Wyhash::hash(sharp_s));
  // A physical key takes four bytes, so this input is 4 + 4 + 2 = 10 bytes long.
  const std::uint8_t escape[] = {0, 0, 0, 0, 120, 0, 0, 0, Mods::super, 0};
  EXPECT_EQ(physical(Key::escape, Mods::super).hash(), Wyhash::hash(escape));
  // catch_all adds no key bytes; the modifiers follow the kind directly.
  const std::uint8_t catch_all[] = {2, 0, 0, 0, Mods::shift, 0};
  EXPECT_EQ(catchAll(Mods::shift).hash(), Wyhash::hash(catch_all));
  // The longest input, 15 bytes: U+0390 folds to U+03B9, U+0308 and U+0301, each written low byte
  // first.
  const std::uint8_t three[] = {1, 0, 0, 0, 0xB9, 0x03, 0, 0x08, 0x03, 0, 0x01, 0x03, 0, 0, 0};
  EXPECT_EQ(unicode(0x390).hash(), Wyhash::hash(three));
}

}  // namespace
}  // namespace nimbrel::input::Binding
