// Reads its input as one key event and the encoder's options: byte 0 the
// key, 1 the action, 2-3 the modifiers and 4-5 the consumed ones (low byte
// first), 6-8 the unshifted code point, 9 the kitty flags, 10 the modes
// (cursor keys, keypad keys, backarrow, ignore keypad with numlock, alt esc
// prefix, modifyOtherKeys 2, composing, one bit each) and 11 option as alt;
// the rest is the text. Encoding never fails into a growing writer, gives
// the same bytes every time, fits the surface's 38-byte buffer exactly when
// it is that short, and follows the rules every encoding keeps.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Writer.h"
#include "input/KeyEncoder.h"

namespace nimbrel::input {
namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "key_encoder_fuzz: %s\n", what);
  std::abort();
}

class StringWriter final : public Writer {
 public:
  Result<void> write(std::string_view bytes) noexcept override {
    text.append(bytes);
    return {};
  }
  std::string text;
};

constexpr std::size_t header = 12;

std::string encoded(const KeyEvent& event, const KeyEncoder::Options& options) {
  StringWriter out;
  require(KeyEncoder::encode(out, event, options).has_value(), "encoding into a growing writer failed");
  return out.text;
}

}  // namespace
}  // namespace nimbrel::input

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel::input;
  if (size < header) return 0;
  KeyEvent event;
  event.key = Key(data[0] % enum_count<Key>);
  event.action = KeyAction(data[1] % 3);
  event.mods.bits = std::uint16_t((data[2] | data[3] << 8) & 0x3FF);
  event.consumed_mods.bits = std::uint16_t((data[4] | data[5] << 8) & 0x3FF);
  event.unshifted_codepoint = std::uint32_t(data[6] | data[7] << 8 | data[8] << 16) % 0x200000;
  KeyEncoder::Options options;
  options.kitty_flags = data[9] & 31;
  options.cursor_key_application = (data[10] & 1) != 0;
  options.keypad_key_application = (data[10] & 2) != 0;
  options.backarrow = (data[10] & 4) != 0;
  options.ignore_keypad_with_numlock = (data[10] & 8) != 0;
  options.alt_esc_prefix = (data[10] & 16) != 0;
  options.modify_other_keys_state_2 = (data[10] & 32) != 0;
  event.composing = (data[10] & 64) != 0;
  options.option_as_alt = KeyEncoder::OptionAsAlt(data[11] % 4);
  event.text = std::string_view(reinterpret_cast<const char*>(data + header), size - header);

  const std::string bytes = encoded(event, options);
  require(bytes == encoded(event, options), "two encodings of one event differ");

  std::array<char, 38> small;
  SpanWriter fixed(small);
  const bool fits = KeyEncoder::encode(fixed, event, options).has_value();
  require(fits == (bytes.size() <= small.size()), "the small buffer overflowed with a short encoding, or not with a long one");
  if (fits) require(fixed.written() == bytes, "the small buffer holds other bytes");

  if (options.kitty_flags == 0) {
    require(event.action != KeyAction::release || bytes.empty(), "a legacy release sends bytes");
    require(!event.composing || bytes.empty(), "composing text is sent");
  } else if (bytes.starts_with("\x1b[") && bytes.size() > 2 && bytes != event.text) {
    const char final = bytes.back();
    require(final == 'u' || final == '~' || (final >= 'A' && final <= 'Z'), "a kitty sequence with another final");
    for (const char c : std::string_view(bytes).substr(2, bytes.size() - 3)) {
      require((c >= '0' && c <= '9') || c == ';' || c == ':', "a kitty sequence with another parameter byte");
    }
  }
  return 0;
}
