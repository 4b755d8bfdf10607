/*
 * Checks the two questions that can be asked of a key without handling it: keyBindingFlags, which
 * finds the binding a press would run and gives its flags, and keyTranslationMods, which gives the
 * modifiers to translate the key with. Three tables drive it: lookups in sequences, key tables and
 * the root set; remapped modifiers, bit by bit; and alt under different settings and keyboard
 * layouts. State that a lookup needs is set up through real key presses and binding actions; after
 * that, asking must raise no action and move no sequence or table.
 */
#include <gtest/gtest.h>

#include <nimbrel/nimbrel.h>

#include <optional>
#include <string_view>
#include <vector>

#include "input/TestKeys.h"
#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

using input::Key;
using input::KeyAction;
using input::KeyEvent;
using input::Mods;
using input::testing::alt;
using input::testing::ctrl;
using input::testing::press;
using input::testing::shift;
using input::testing::super;
using input::testing::with;
using Flags = input::Binding::Flags;

// The side bit alone tells right from left, so a plain ctrl, alt or super below is the left key.
constexpr std::uint16_t right_ctrl = ctrl | Mods::ctrl_side;
constexpr std::uint16_t right_alt = alt | Mods::alt_side;
constexpr std::uint16_t right_super = super | Mods::super_side;

constexpr Flags consumed{};
constexpr Flags unconsumed{.consumed = false};

const KeyEvent ctrl_a = press(Key::key_a, "a", ctrl);

// A row asks once about event, after setup if there is one; no flags means that no binding would
// take the key.
struct BindingCase {
  const char* name;
  std::vector<std::string_view> arguments;
  KeyEvent event;
  std::optional<Flags> flags;
  void (*setup)(TestSurface&) = nullptr;
};

// Needs a row whose bindings make ctrl+a a leader: pressing it leaves pending_sequence set, and
// the next question is answered from that set alone.
void startSequence(TestSurface& s) { ASSERT_EQ(*s.surface->keyCallback(ctrl_a), InputEffect::consumed); }

// Puts the table on top of the stack, so the last one activated is searched first.
void activate(TestSurface& s, std::string_view table) {
  using Tag = input::Binding::ActionTag;
  ASSERT_TRUE(s.surface->performBindingAction(input::Binding::Action::make<Tag::activate_key_table>(table)));
}

// clang-format off
const std::vector<BindingCase> binding_cases = {
  {"a bound press", {"--keybind=ctrl+a=scroll_to_top"}, ctrl_a, consumed},
  {"a bound repeat", {"--keybind=ctrl+a=scroll_to_top"}, with(ctrl_a, KeyAction::repeat), consumed},
  {"a release is never a binding", {"--keybind=ctrl+a=scroll_to_top"}, with(ctrl_a, KeyAction::release), std::nullopt},
  {"an unbound key", {"--keybind=ctrl+a=scroll_to_top"}, press(Key::key_b, "b", ctrl), std::nullopt},
  {"the binding's own prefixes", {"--keybind=unconsumed:performable:ctrl+a=scroll_to_top"}, ctrl_a,
   Flags{.consumed = false, .performable = true}},
  {"all and global", {"--keybind=all:global:ctrl+a=scroll_to_top"}, ctrl_a, Flags{.all = true, .global = true}},
  {"a chain has its first binding's flags", {"--keybind=unconsumed:ctrl+a=scroll_to_top", "--keybind=chain=clear_screen"},
   ctrl_a, unconsumed},
  {"a leader is consumed alone, whatever follows it", {"--keybind=unconsumed:performable:ctrl+a>n=new_window"}, ctrl_a, consumed},
  {"in a sequence, its continuation", {"--keybind=unconsumed:ctrl+a>n=new_window"}, press(Key::key_n, "n"), unconsumed,
   startSequence},
  {"in a sequence, the root bindings are not looked at", {"--keybind=ctrl+a>n=new_window", "--keybind=ctrl+b=scroll_to_top"},
   press(Key::key_b, "b", ctrl), std::nullopt, startSequence},
  {"in a sequence, nor the key tables", {"--keybind=ctrl+a>n=new_window", "--keybind=vim/j=scroll_to_top"},
   press(Key::key_j, "j"), std::nullopt, [](TestSurface& s) { activate(s, "vim"); startSequence(s); }},
  {"a key table before the root bindings", {"--keybind=vim/unconsumed:j=scroll_to_top", "--keybind=j=scroll_to_bottom"},
   press(Key::key_j, "j"), unconsumed, [](TestSurface& s) { activate(s, "vim"); }},
  {"the newest key table first", {"--keybind=vim/unconsumed:j=scroll_to_top", "--keybind=less/j=scroll_to_bottom"},
   press(Key::key_j, "j"), consumed, [](TestSurface& s) { activate(s, "vim"); activate(s, "less"); }},
  {"the older key table when the newest lacks the key", {"--keybind=vim/unconsumed:j=scroll_to_top",
   "--keybind=less/k=scroll_to_bottom"}, press(Key::key_j, "j"), unconsumed,
   [](TestSurface& s) { activate(s, "vim"); activate(s, "less"); }},
  {"the root bindings below the key tables", {"--keybind=vim/k=scroll_to_top", "--keybind=unconsumed:j=scroll_to_bottom"},
   press(Key::key_j, "j"), unconsumed, [](TestSurface& s) { activate(s, "vim"); }},
  {"an inactive key table is not looked at", {"--keybind=vim/j=scroll_to_top"}, press(Key::key_j, "j"), std::nullopt},
};
// clang-format on

TEST(KeyIsBinding, FindsTheBindingThatWouldRunAndItsFlags) {
  for (const BindingCase& c : binding_cases) {
    SCOPED_TRACE(c.name);
    TestSurface s(20, 5, c.arguments);
    if (c.setup != nullptr) c.setup(s);
    // Counted after the setup, whose own key or table activation may raise actions.
    const std::size_t actions = s.runtime.actions.size();
    EXPECT_EQ(s.surface->keyBindingFlags(c.event), c.flags);
    EXPECT_EQ(s.runtime.actions.size(), actions) << "nothing is performed";
  }
}

// A real press of j would pop the once table and a real ctrl+a would begin the sequence; the
// questions use the same lookup but leave both steps out.
TEST(KeyIsBinding, AskingLeavesTheSequenceAndTheOnceTableAsTheyWere) {
  TestSurface s(20, 5, {"--keybind=ctrl+a>n=new_window", "--keybind=vim/j=scroll_to_top"});
  ASSERT_TRUE(s.surface->performBindingAction(
      input::Binding::Action::make<input::Binding::ActionTag::activate_key_table_once>("vim")));
  EXPECT_EQ(s.surface->keyBindingFlags(press(Key::key_j, "j")), consumed);
  EXPECT_EQ(s.surface->key_tables.entries().size(), 1u);
  EXPECT_EQ(s.surface->keyBindingFlags(ctrl_a), consumed);
  EXPECT_EQ(s.surface->pending_sequence, nullptr);
}

// held goes into the remap and remapped must come out, side bits included; super_c_bound then says
// whether c with the held modifiers finds super+c. The binding ignores the side, so right_super
// matches, but an added modifier such as shift does not.
struct RemapCase {
  std::vector<std::string_view> remaps;
  std::uint16_t held;
  std::uint16_t remapped;  // all 16 bits
  bool super_c_bound;      // the binding super+c
};

// clang-format off
const std::vector<RemapCase> remap_cases = {
  {{"--key-remap=ctrl=super"}, ctrl, super, true},
  {{"--key-remap=ctrl=super"}, right_ctrl, super, true},
  {{"--key-remap=ctrl=super"}, alt, alt, false},
  {{"--key-remap=left_ctrl=super"}, ctrl, super, true},
  {{"--key-remap=left_ctrl=super"}, right_ctrl, right_ctrl, false},
  {{"--key-remap=right_ctrl=super"}, ctrl, ctrl, false},
  {{"--key-remap=right_ctrl=super"}, right_ctrl, super, true},
  {{"--key-remap=ctrl=right_super"}, ctrl, right_super, true},
  {{"--key-remap=right_alt=super"}, right_alt, super, true},
  {{"--key-remap=right_alt=super"}, alt, alt, false},
  // The other modifiers and caps lock stay; one remap at most.
  {{"--key-remap=ctrl=super"}, shift | ctrl | Mods::caps_lock, shift | super | Mods::caps_lock, false},
  {{"--key-remap=ctrl=super", "--key-remap=super=alt"}, ctrl, super, true},
  {{"--key-remap=ctrl=super", "--key-remap=super=alt"}, super, alt, false},
  // Held on the side a remap has: the first remap of that side applies.
  {{"--key-remap=left_ctrl=alt", "--key-remap=right_alt=super"}, ctrl | right_alt, alt | Mods::alt_side, false},
  {{"--key-remap=right_alt=super", "--key-remap=left_ctrl=alt"}, ctrl | right_alt, ctrl | super, false},
  {{"--key-remap=left_ctrl=alt"}, right_ctrl | alt, right_ctrl | alt, false},
};
// clang-format on

TEST(KeyIsBinding, AppliesKeyRemapOnTheSideTheModifierIsHeld) {
  // Two rows differ just in the order of their remaps, with left ctrl and right alt held. With
  // left_ctrl=alt first, ctrl turns into alt and the held alt keeps its side bit: alt | alt_side.
  // With right_alt=super first, alt turns into super and ctrl stays: ctrl | super.
  for (const RemapCase& c : remap_cases) {
    std::vector<std::string_view> arguments = c.remaps;
    SCOPED_TRACE(::testing::Message() << arguments.front() << " held " << c.held);
    arguments.push_back("--keybind=super+c=scroll_to_top");
    TestSurface s(20, 5, arguments);
    // Checked on the remap itself and through a lookup, so that a wrong bit shows even where the
    // binding would match all the same.
    EXPECT_EQ(s.surface->config.key_remap.apply(Mods{c.held}).bits, c.remapped);
    EXPECT_EQ(s.surface->keyBindingFlags(press(Key::key_c, "c", c.held)).has_value(), c.super_c_bound);
  }
}

// translated is mods less the alt bit where alt acts as alt, and mods unchanged elsewhere. The
// side bit stays: right_alt | shift gives alt_side | shift. With no option_as_alt the layout
// decides: in the rows, us and its intl variant drop alt, while de and dvorak keep it.
struct TranslationCase {
  const char* option_as_alt;  // the setting, or none
  const char* layout;
  const char* variant;
  std::uint16_t mods;
  std::uint16_t translated;
};

// clang-format off
const std::vector<TranslationCase> translation_cases = {
  {nullptr, "us", "", alt, 0},
  {nullptr, "us", "", right_alt, Mods::alt_side},
  {nullptr, "us", "intl", alt, 0},
  {nullptr, "us", "intl", right_alt | shift, Mods::alt_side | shift},
  {nullptr, "de", "", alt, alt},
  {nullptr, "us", "dvorak", right_alt, right_alt},
  {"false", "us", "", alt, alt},
  {"false", "us", "", right_alt, right_alt},
  {"true", "de", "", alt, 0},
  {"true", "de", "", right_alt | ctrl | Mods::caps_lock, Mods::alt_side | ctrl | Mods::caps_lock},
  {"left", "de", "", alt, 0},
  {"left", "de", "", right_alt, right_alt},
  {"right", "de", "", alt, alt},
  {"right", "de", "", right_alt, Mods::alt_side},
  {"right", "us", "", shift, shift},
};
// clang-format on

TEST(KeyTranslationMods, DropAltWhereAltActsAsAlt) {
  for (const TranslationCase& c : translation_cases) {
    SCOPED_TRACE(::testing::Message() << (c.option_as_alt != nullptr ? c.option_as_alt : "unset") << " " << c.layout
                                      << "(" << c.variant << ") mods " << c.mods);
    std::vector<std::string_view> arguments;
    // Owns the text that arguments views, so it is declared outside the if. An unset option adds
    // no argument at all, as the layout then decides.
    const std::string setting = std::string("--macos-option-as-alt=") + (c.option_as_alt ? c.option_as_alt : "");
    if (c.option_as_alt != nullptr) arguments.push_back(setting);
    TestSurface s(20, 5, arguments);
    const nimbrel_app_t app = s.surface->app.handle();
    // keyTranslationMods reads the layout from the app, so it is set there, through the C
    // interface, before the question.
    ASSERT_TRUE(nimbrel_app_set_keyboard_layout(app, c.layout, c.variant));
    nimbrel_app_keyboard_changed(app);
    EXPECT_EQ(s.surface->keyTranslationMods(Mods{c.mods}).bits, c.translated);
  }
}

}  // namespace
}  // namespace nimbrel::surface
