// Key triggers, binding actions and configuration values from arbitrary
// bytes. The first byte picks the parser. Nothing may crash; what parses must
// write a text that reads back the same; a parser that fails leaves its
// target as it was; decoding never needs more room than the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Escapes.h"
#include "base/FieldList.h"
#include "base/QuotedString.h"
#include "base/TestWriters.h"
#include "config/BackgroundBlur.h"
#include "config/Color.h"
#include "config/Duration.h"
#include "config/FlagSets.h"
#include "config/MetricModifier.h"
#include "config/MouseScrollMultiplier.h"
#include "config/Palette.h"
#include "config/Theme.h"
#include "input/Action.h"
#include "input/LegacyKeyNames.h"
#include "input/SidedModifier.h"
#include "input/Trigger.h"

namespace {

using namespace nimbrel;
using input::testing::formatted;

// Traps instead of using assert, so a broken property stops the process even in a build that
// defines NDEBUG.
void check(bool holds) {
  if (!holds) __builtin_trap();
}

void trigger(std::string_view text) {
  const auto parsed = input::Binding::Trigger::parse(text);
  if (!parsed) return;
  // The lock modifiers are not written.
  input::Binding::Trigger written = *parsed;
  // Cleared in the expected value only: the text cannot carry these bits, so the reparsed trigger
  // comes back without them.
  written.mods.bits &= ~(input::Mods::caps_lock | input::Mods::num_lock);
  check(input::Binding::Trigger::parse(formatted(*parsed)) == written);
}

void action(std::string_view text) {
  const auto parsed = input::Binding::Action::parse(text);
  // Actions holding a Text are parsed but left out of the round trip.
  if (!parsed || std::holds_alternative<input::Binding::Text>(parsed->param())) return;
  // Texts compared, as NaN parameters are never equal.
  const std::string written = formatted(*parsed);
  const auto again = input::Binding::Action::parse(written);
  check(again && formatted(*again) == written);
}

void duration(std::string_view text) {
  const auto parsed = config::Duration::parse(text);
  // A zero duration is accepted without a round trip. Both sides of the comparison are parse
  // results, so the second parse must succeed as well as give the same value.
  if (parsed && parsed->nanoseconds != 0) check(config::Duration::parse(formatted(*parsed)) == parsed);
}

void escapes(std::string_view text) {
  // Exactly as long as the input, so running out of room would mean that decoding had grown the
  // text. Other errors are allowed.
  std::vector<char> buffer(text.size());
  const auto decoded = config::escapes::decodeInto(buffer, text);
  check(decoded || decoded.error() != Error::OutOfMemory);

  input::testing::StringWriter out;
  (void)config::QuotedString::decode(out, text);
  // Checked even when decoding fails, so output written before the error counts too.
  check(out.text.size() <= text.size());

  config::FieldList fields(text);
  std::size_t total = 0;
  // Bounds the walk in case the reader never reports its end. A text of 2 bytes gets four calls:
  // room for three fields and the call that ends the list.
  for (std::size_t count = 0; count <= text.size() + 1; ++count) {
    const auto field = fields.next();
    if (!field || !*field) return;
    total += (*field)->size();
    check(total <= text.size());
  }
  check(false);  // more fields than bytes
}

void palette(std::string_view text) {
  config::Palette value;
  value.colors[7] = {{1, 2, 3}};
  const config::Palette before = value;
  // Compares the whole palette, so a failed entry may not disturb any color, including the one set
  // above.
  if (!value.parseEntry(text)) check(value == before);
}

void mouseScrollMultiplier(std::string_view text) {
  // Both fields are set beforehand, so a parse that changes one and then fails on the other is
  // caught.
  config::MouseScrollMultiplier value{.precision = 0.25, .discrete = 9};
  const config::MouseScrollMultiplier before = value;
  if (!value.parse(text)) check(value == before);
}

void values(std::string_view text) {
  (void)config::Color::parse(text);
  (void)config::TerminalColor::parse(text);
  (void)config::MetricModifier::parse(text);
  (void)config::BackgroundBlur::parse(text);
  (void)config::FontSyntheticStyle::parse(text);
  (void)config::FreetypeLoadFlags::parse(text);
  (void)input::SidedModifier::parse(text);
  (void)input::keyFromW3C(text);
  (void)input::keyFromLegacyName(text);
  // Declared outside the if, so it is still alive when the theme's strings are read.
  config::Arena arena;
  if (const auto theme = config::Theme::parse(text, arena)) {
    // Reads one byte past each view on purpose: both names must be followed by a terminator that
    // their size does not count.
    check(theme->light.data()[theme->light.size()] == '\0' && theme->dark.data()[theme->dark.size()] == '\0');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without a first byte there is no parser to pick, and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // A first byte of 9 gives 9 % 7 = 2, a duration. A new case needs a larger modulus, which
  // changes the parser that existing inputs reach.
  switch (data[0] % 7) {
    case 0:
      trigger(text);
      break;
    case 1:
      action(text);
      break;
    case 2:
      duration(text);
      break;
    case 3:
      escapes(text);
      break;
    case 4:
      palette(text);
      break;
    case 5:
      mouseScrollMultiplier(text);
      break;
    case 6:
      values(text);
      break;
  }
  return 0;
}
