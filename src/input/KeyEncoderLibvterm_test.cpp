// libvterm's keyboard encoder as an independent peer: over the cursor and
// editing keys, F1-F12 and the keypad with every mix of shift, alt and ctrl,
// in both cursor-key and both keypad modes, and ctrl and alt with every
// letter, the two encoders send the same bytes except where listed below.

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

#include "input/KeyEncoder.h"
#include "input/TestKeys.h"

namespace nimbrel::input::KeyEncoder {
namespace {

using namespace nimbrel::input::testing;
using enum Key;

// vterm_new hands out a C handle that must go back through vterm_free; the default deleter of
// unique_ptr would call delete on it instead.
struct VtermFree {
  void operator()(VTerm* vt) const { vterm_free(vt); }
};

// A libvterm terminal in the given keyboard modes.
class Peer {
 public:
  // Sets the modes the way a program does, by writing the control sequences for application cursor
  // keys and application keypad into the terminal. The reset has to come first, because it returns
  // both modes to off. With both arguments false nothing is written and the reset state stands.
  Peer(bool cursor_application, bool keypad_application) : vt_(vterm_new(24, 80)) {
    vterm_set_utf8(vt_.get(), 1);
    vterm_state_reset(vterm_obtain_state(vt_.get()), 1);
    std::string modes;
    if (cursor_application) modes += "\x1b[?1h";
    if (keypad_application) modes += "\x1b=";
    vterm_input_write(vt_.get(), modes.data(), modes.size());
  }

  // libvterm queues the bytes of a key in its output buffer. Reading them at once leaves the queue
  // empty, so one Peer serves many keys and each result holds one key's bytes.
  std::string key(VTermKey key, VTermModifier mods) {
    vterm_keyboard_key(vt_.get(), key, mods);
    return read();
  }
  std::string unichar(std::uint32_t c, VTermModifier mods) {
    vterm_keyboard_unichar(vt_.get(), c, mods);
    return read();
  }

 private:
  // The length goes into the string because libvterm does not terminate the bytes. Output beyond
  // 64 bytes would stay queued and turn up in front of the next key's result.
  std::string read() {
    char buffer[64];
    const std::size_t length = vterm_output_read(vt_.get(), buffer, sizeof buffer);
    return {buffer, length};
  }

  std::unique_ptr<VTerm, VtermFree> vt_;
};

// Translates each modifier by name, so the bit numbers of the two libraries need not agree.
std::uint16_t ourMods(int vterm_mods) {
  return std::uint16_t(((vterm_mods & VTERM_MOD_SHIFT) != 0 ? shift : 0) |
                       ((vterm_mods & VTERM_MOD_ALT) != 0 ? alt : 0) |
                       ((vterm_mods & VTERM_MOD_CTRL) != 0 ? ctrl : 0));
}

struct Pair {
  Key ours;
  VTermKey theirs;
  const char* text;  // what the platform makes of the key without modifiers
};

// Built once, on the first call: 16 listed rows, ten keypad digits and twelve function keys make
// 38 pairs.
const std::vector<Pair>& keyPairs() {
  static const std::vector<Pair> pairs = [] {
    std::vector<Pair> list = {
        {arrow_up, VTERM_KEY_UP, ""},         {arrow_down, VTERM_KEY_DOWN, ""},
        {arrow_left, VTERM_KEY_LEFT, ""},     {arrow_right, VTERM_KEY_RIGHT, ""},
        {home, VTERM_KEY_HOME, ""},           {end, VTERM_KEY_END, ""},
        {insert, VTERM_KEY_INS, ""},          {delete_, VTERM_KEY_DEL, ""},
        {page_up, VTERM_KEY_PAGEUP, ""},      {page_down, VTERM_KEY_PAGEDOWN, ""},
        {numpad_multiply, VTERM_KEY_KP_MULT, "*"}, {numpad_add, VTERM_KEY_KP_PLUS, "+"},
        {numpad_subtract, VTERM_KEY_KP_MINUS, "-"}, {numpad_decimal, VTERM_KEY_KP_PERIOD, "."},
        {numpad_divide, VTERM_KEY_KP_DIVIDE, "/"}, {numpad_enter, VTERM_KEY_KP_ENTER, "\r"},
    };
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int n = 0; n < 10; ++n) {
      // Counts on numpad_0 to numpad_9 being consecutive, as VTERM_KEY_KP_0 to 9 are.
      list.push_back({Key(std::size_t(numpad_0) + n), VTermKey(VTERM_KEY_KP_0 + n), digits[n]});
    }
    // f1 is itself the first key, hence the less one, while VTERM_KEY_FUNCTION takes the F number:
    // n = 12 pairs f12 with VTERM_KEY_FUNCTION(12).
    for (int n = 1; n <= 12; ++n) list.push_back({Key(std::size_t(f1) + n - 1), VTermKey(VTERM_KEY_FUNCTION(n)), ""});
    return list;
  }();
  return pairs;
}

// Where the two knowingly differ, and why.
const char* knownDifference(Key key, int vterm_mods, bool keypad_application) {
  // A null result means the two must agree, and a reason means they must differ. The first rule
  // that matches gives the reason.
  const bool ctrl_held = (vterm_mods & VTERM_MOD_CTRL) != 0;
  const bool keypad_digit = key >= numpad_0 && key <= numpad_9;
  const bool keypad_operator = key == numpad_multiply || key == numpad_add || key == numpad_subtract ||
                               key == numpad_decimal || key == numpad_divide;
  if (key == f3 && vterm_mods != 0) return "modified F3 is CSI 13 ; m ~ here, CSI 1 ; m R there";
  if ((keypad_digit || keypad_operator || key == numpad_enter) && keypad_application && vterm_mods != 0) {
    return "a modified keypad key in keypad application mode is SS3 m X here, SS3 X there";
  }
  // Holds with no modifiers too, unlike the rule above, which leaves plain keypad keys in
  // application mode to match.
  if (key == numpad_enter && !keypad_application) {
    return "keypad enter in numeric keypad mode is CR here, as enter is, and LF there";
  }
  // Covers shift alone and shift with alt. Alt alone is not listed, so there the encoders must
  // agree; with ctrl the next rule decides.
  if ((keypad_digit || keypad_operator) && !keypad_application && (vterm_mods & VTERM_MOD_SHIFT) != 0 &&
      !ctrl_held) {
    return "shift with a keypad key in numeric mode sends its text here (after ESC with alt), CSI u there";
  }
  // Of the keypad operators only the slash has a control byte in KeyTables. Ctrl with *, +, - or .
  // is therefore not listed and has to match.
  if ((keypad_digit || key == numpad_divide) && !keypad_application && ctrl_held) {
    return "ctrl with a keypad digit or slash in numeric mode is that character's C0 byte here, CSI u there";
  }
  return nullptr;
}

// Compares 38 keys with 8 modifier sets in 4 mode combinations, 1216 cases. The Peer is made anew
// for each combination because its modes are set only in its constructor.
TEST(KeyEncoderLibvterm, FunctionAndKeypadKeys) {
  for (const bool cursor_application : {false, true}) {
    for (const bool keypad_application : {false, true}) {
      Peer peer(cursor_application, keypad_application);
      const Options options{.option_as_alt = OptionAsAlt::true_,
                            .cursor_key_application = cursor_application,
                            .keypad_key_application = keypad_application,
                            .alt_esc_prefix = true};
      for (const Pair& pair : keyPairs()) {
        // The numbers 0 to 7 are all the sums of libvterm's shift 1, alt 2 and ctrl 4.
        for (int mods = 0; mods < 8; ++mods) {
          const std::string theirs = peer.key(pair.theirs, VTermModifier(mods));
          // The keypad texts are one byte, so that byte is the code point: numpad_5 gives 0x35.
          // Keys without text get 0, which means none.
          const std::uint32_t unshifted = pair.text[0] != '\0' ? std::uint8_t(pair.text[0]) : 0;
          const std::string ours = encoded(press(pair.ours, pair.text, ourMods(mods), unshifted), options);
          const char* const known = knownDifference(pair.ours, mods, keypad_application);
          if (known != nullptr) {
            // A listed difference that has gone away fails as well, so the list cannot outlive its
            // reasons.
            EXPECT_NE(readable(ours), readable(theirs)) << "listed but equal: " << known << ": " << enumName(pair.ours) << " mods " << mods;
            continue;
          }
          EXPECT_EQ(readable(ours), readable(theirs))
              << enumName(pair.ours) << " mods " << mods << " cursor application " << cursor_application
              << " keypad application " << keypad_application;
        }
      }
    }
  }
}

// Shift is left out: each letter is tried with ctrl, with alt and with both, in the default cursor
// and keypad modes.
TEST(KeyEncoderLibvterm, CtrlAndAltWithLetters) {
  Peer peer(false, false);
  const Options options{.option_as_alt = OptionAsAlt::true_, .alt_esc_prefix = true};
  for (char c = 'a'; c <= 'z'; ++c) {
    const Key key = Key(std::size_t(key_a) + (c - 'a'));
    const std::string text(1, c);
    for (const int mods : {int(VTERM_MOD_CTRL), int(VTERM_MOD_ALT), VTERM_MOD_CTRL | VTERM_MOD_ALT}) {
      const std::string theirs = peer.unichar(std::uint32_t(c), VTermModifier(mods));
      const std::string ours = encoded(press(key, text, ourMods(mods)), options);
      // The expected bytes are spelled out, since the peer cannot vouch for them: j is the tenth
      // letter, so its control byte is 10, LF, with ESC before it when alt is held. Ctrl+i and
      // ctrl+m have no such exception and must match.
      if (c == 'j' && (mods & VTERM_MOD_CTRL) != 0) {
        // Listed: ctrl+j is LF here, as C0 makes it, and CSI 106 ; 5 u there.
        EXPECT_EQ(readable(ours), readable((mods & VTERM_MOD_ALT) != 0 ? "\x1b\n" : "\n"));
        EXPECT_NE(readable(ours), readable(theirs));
        continue;
      }
      EXPECT_EQ(readable(ours), readable(theirs)) << c << " mods " << mods;
    }
  }
}

}  // namespace
}  // namespace nimbrel::input::KeyEncoder
