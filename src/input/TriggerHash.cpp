/*
 * Case-insensitive equality and hashing of triggers, for use as keys in a hashed binding set. Both
 * operations send code points through the same masking and folding, so triggers equal by eql share
 * a hash. The hash lays out kind, key and modifiers as bytes and passes them to Wyhash.
 */
#include <array>
#include <cstdint>
#include <utility>

#include "base/Wyhash.h"
#include "input/CaseFolding.h"
#include "input/Trigger.h"

namespace nimbrel::input::Binding {

namespace {

// eql compares the whole of mods, so bits left out here only add collisions: ctrl+a with and
// without caps_lock hash alike but stay unequal.
constexpr std::uint16_t binding_modifiers = Mods::shift | Mods::ctrl | Mods::alt | Mods::super;
constexpr char32_t codepoint_mask = 0x1FFFFF;

FoldedCodepoint folded(char32_t codepoint) { return foldCase(codepoint & codepoint_mask); }

// The hashed bytes, little-endian: at most 4 (kind) + 9 (key) + 2 (mods).
class HashInput {
 public:
  void put(std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) bytes_[length_++] = std::uint8_t(value >> (8 * i));
  }
  std::uint64_t hash() const { return Wyhash::hash({bytes_.data(), length_}); }

 private:
  std::array<std::uint8_t, 15> bytes_{};
  std::size_t length_ = 0;
};

}  // namespace

bool Trigger::eql(const Trigger& other) const noexcept {
  // The kinds must match before std::get below, which throws on another kind and would end the
  // program inside noexcept.
  if (mods != other.mods || key.index() != other.key.index()) return false;
  if (const auto* codepoint = std::get_if<char32_t>(&key)) {
    return folded(*codepoint) == folded(std::get<char32_t>(other.key));
  }
  return key == other.key;
}

std::uint64_t Trigger::hash() const noexcept {
  HashInput bytes;
  bytes.put(std::uint32_t(key.index()), 4);
  if (const auto* physical = std::get_if<input::Key>(&key)) bytes.put(std::to_underlying(*physical), 4);
  if (const auto* codepoint = std::get_if<char32_t>(&key)) {
    for (const char32_t part : folded(*codepoint)) bytes.put(part, 3);
  }
  bytes.put(mods.bits & binding_modifiers, 2);
  return bytes.hash();
}

}  // namespace nimbrel::input::Binding
