/*
 * Hashes an action by feeding its tag and then its parameter to one running Wyhash. The visitor
 * turns each parameter type into a fixed byte sequence, and compound parameters reuse the
 * overloads of their parts in order. Equal actions must feed identical bytes, so any change here
 * has to stay in line with the equality operator.
 */
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "base/Wyhash.h"
#include "input/Action.h"

namespace nimbrel::input::Binding {

namespace {

// Feeds a parameter's bytes, integers little-endian, to the hash.
class ParamBytes {
 public:
  explicit ParamBytes(Wyhash& hash) : hash_(hash) {}

  void operator()(Nothing) const {}
  void operator()(Text text) const {
    hash_.update({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // Without the length, the key pairs "ab", "c" and "a", "bc" would both feed just "abc".
    integer(std::uint64_t(text.size()), 8);
  }
  // 0 and -0 are equal as numbers, so they hash alike.
  void operator()(float value) const { integer(std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value), 4); }
  void operator()(std::uint64_t value) const { integer(value, 8); }
  void operator()(std::int64_t value) const { integer(std::uint64_t(value), 8); }
  // Going through the unsigned type of the same width keeps the sign extension out: -1 becomes
  // 0xFFFF and feeds FF FF.
  void operator()(std::int16_t value) const { integer(std::uint16_t(value), 2); }
  template <class E>
    requires std::is_enum_v<E>
  void operator()(E value) const {
    integer(std::to_underlying(value), 1);
  }
  void operator()(WriteFile file) const {
    (*this)(file.action);
    (*this)(file.emit);
  }
  void operator()(SplitResize resize) const {
    (*this)(resize.direction);
    integer(resize.amount, 2);
  }
  void operator()(CursorKey keys) const {
    (*this)(keys.normal);
    (*this)(keys.application);
  }

 private:
  void integer(std::uint64_t value, std::size_t bytes) const {
    std::uint8_t little_endian[8];
    // Shifting rather than copying memory gives the same bytes on any host: 300 in two bytes is 2C
    // 01. The buffer limits a value to eight bytes.
    for (std::size_t i = 0; i < bytes; ++i) little_endian[i] = std::uint8_t(value >> (8 * i));
    hash_.update({little_endian, bytes});
  }

  Wyhash& hash_;
};

}  // namespace

std::uint64_t Action::hash() const noexcept {
  Wyhash hash;
  const std::uint8_t tag = std::to_underlying(tag_);
  // The tag keeps actions with the same parameter apart, such as "csi:A" and "esc:A".
  hash.update({&tag, 1});
  std::visit(ParamBytes(hash), param_);
  return hash.final();
}

}  // namespace nimbrel::input::Binding
