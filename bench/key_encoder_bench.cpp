// Nanoseconds per key: the encoder's legacy and kitty encodings into the
// surface's 38-byte buffer, beside libvterm's encoder for the same keys in
// the same run.

#include <benchmark/benchmark.h>
#include <vterm.h>

#include <array>
#include <string_view>
#include <vector>

#include "base/Writer.h"
#include "input/KeyEncoder.h"

namespace {

using namespace nimbrel::input;

// One key in the two forms the encoders take, so that every benchmark here walks the same list in
// the same order and the times per key compare like with like.
struct Stroke {
  KeyEvent event;
  // The same key for libvterm: a code point, or a key.
  std::uint32_t unichar;
  // VTERM_KEY_NONE marks a stroke sent as `unichar`; with another key `unichar` is 0 and not read.
  VTermKey key;
  VTermModifier mods;
};

KeyEvent press(Key key, std::string_view text = {}, std::uint16_t mods = 0, std::uint32_t unshifted = 0) {
  KeyEvent event;
  event.key = key;
  event.text = text;
  event.mods.bits = mods;
  event.unshifted_codepoint = unshifted;
  return event;
}

// A mix of typing: letters, ctrl and alt with letters, arrows, a function key.
const std::vector<Stroke>& strokes() {
  // Built on the first call and kept, so later calls inside the timed loops only return the
  // reference.
  static const std::vector<Stroke> list = {
      {press(Key::key_a, "a", 0, 'a'), 'a', VTERM_KEY_NONE, VTERM_MOD_NONE},
      {press(Key::key_c, "c", Mods::ctrl, 'c'), 'c', VTERM_KEY_NONE, VTERM_MOD_CTRL},
      {press(Key::key_b, "b", Mods::alt, 'b'), 'b', VTERM_KEY_NONE, VTERM_MOD_ALT},
      {press(Key::arrow_up), 0, VTERM_KEY_UP, VTERM_MOD_NONE},
      {press(Key::arrow_left, {}, Mods::ctrl), 0, VTERM_KEY_LEFT, VTERM_MOD_CTRL},
      {press(Key::f5, {}, Mods::shift), 0, VTermKey(VTERM_KEY_FUNCTION(5)), VTERM_MOD_SHIFT},
      {press(Key::enter, "\r"), 0, VTERM_KEY_ENTER, VTERM_MOD_NONE},
  };
  return list;
}

void encode(benchmark::State& state, std::uint8_t kitty_flags) {
  const KeyEncoder::Options options{.option_as_alt = KeyEncoder::OptionAsAlt::true_, .alt_esc_prefix = true,
                                    .kitty_flags = kitty_flags};
  std::array<char, 38> buffer;
  std::size_t keys = 0;
  for (auto _ : state) {
    for (const Stroke& stroke : strokes()) {
      // A new writer for each key starts again at the front of the buffer, so the 38 bytes need to
      // hold one encoding, not the whole list.
      SpanWriter out(buffer);
      benchmark::DoNotOptimize(KeyEncoder::encode(out, stroke.event, options));
      benchmark::DoNotOptimize(out.written().data());
    }
    keys += strokes().size();
  }
  // A rate is keys over seconds, and inverting it gives seconds per key: 7,000 keys in 350
  // microseconds give 5e-8, which is 50 ns.
  state.counters["ns/key"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Legacy(benchmark::State& state) { encode(state, 0); }
void BM_Kitty(benchmark::State& state) { encode(state, KeyEncoder::disambiguate | KeyEncoder::report_events); }

void BM_Libvterm(benchmark::State& state) {
  VTerm* const vt = vterm_new(24, 80);
  vterm_set_utf8(vt, 1);
  vterm_state_reset(vterm_obtain_state(vt), 1);
  char buffer[64];
  std::size_t keys = 0;
  for (auto _ : state) {
    for (const Stroke& stroke : strokes()) {
      // libvterm has separate entry points for text and for named keys, so the stroke's form picks
      // the call.
      if (stroke.key == VTERM_KEY_NONE) {
        vterm_keyboard_unichar(vt, stroke.unichar, stroke.mods);
      } else {
        vterm_keyboard_key(vt, stroke.key, stroke.mods);
      }
      // Takes the encoded bytes out after each key; left there, they would pile up in libvterm's
      // output buffer over the iterations until it was full.
      benchmark::DoNotOptimize(vterm_output_read(vt, buffer, sizeof buffer));
    }
    keys += strokes().size();
  }
  state.counters["ns/key"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  vterm_free(vt);
}

BENCHMARK(BM_Legacy);
BENCHMARK(BM_Kitty);
BENCHMARK(BM_Libvterm);

}  // namespace
