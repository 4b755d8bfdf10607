/*
 * Hashes and compares hyperlinks by the content of their strings, each read through the base of
 * its own page, so offsets do not count. Both methods look only at the id that the tag selects,
 * which keeps equal entries hashing alike wherever they are stored.
 */
#include "terminal/HyperlinkEntry.h"

#include <algorithm>
#include <array>

#include "base/Wyhash.h"

namespace nimbrel::terminal {

namespace {

template <class Integer>
std::array<std::uint8_t, sizeof(Integer)> littleEndian(Integer value) {
  std::array<std::uint8_t, sizeof(Integer)> bytes;
  for (auto& byte : bytes) {
    byte = std::uint8_t(value);
    // Low byte first on any host: 0x01020304 gives 04, 03, 02, 01.
    value = Integer(value >> 8);
  }
  return bytes;
}

// A string is hashed as its bytes followed by its length.
void feed(Wyhash& hasher, std::span<const std::uint8_t> bytes) {
  hasher.update(bytes);
  // The length marks where a string ends. Without it, id "ab" with URI "c" would feed the same
  // bytes as "a" with "bc".
  hasher.update(littleEndian(std::uint64_t{bytes.size()}));
}

}  // namespace

std::uint64_t HyperlinkEntry::hash(const std::byte* base) const {
  Wyhash hasher;
  hasher.update(littleEndian(std::uint8_t(id_tag)));
  switch (id_tag) {
    case IdTag::explicit_:
      feed(hasher, explicit_id.bytesIn(base));
      break;
    case IdTag::implicit:
      hasher.update(littleEndian(implicit_id));
      break;
  }
  feed(hasher, uri.bytesIn(base));
  return hasher.final();
}

bool HyperlinkEntry::equal(const std::byte* base, const HyperlinkEntry& other,
                           const std::byte* other_base) const {
  if (id_tag != other.id_tag) return false;
  switch (id_tag) {
    case IdTag::explicit_:
      if (!std::ranges::equal(explicit_id.bytesIn(base), other.explicit_id.bytesIn(other_base))) return false;
      break;
    case IdTag::implicit:
      if (implicit_id != other.implicit_id) return false;
      break;
  }
  return std::ranges::equal(uri.bytesIn(base), other.uri.bytesIn(other_base));
}

}  // namespace nimbrel::terminal
