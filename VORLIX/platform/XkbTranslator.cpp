#include "platform/XkbTranslator.h"

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon.h>

namespace vorlix {

namespace {

// Each modifier of KeyModifiers and its xkb name.
constexpr std::array<std::pair<bool KeyModifiers::*, const char*>, 5> modifierNames = {{
    {&KeyModifiers::shift, XKB_MOD_NAME_SHIFT},
    {&KeyModifiers::capsLock, XKB_MOD_NAME_CAPS},
    {&KeyModifiers::control, XKB_MOD_NAME_CTRL},
    {&KeyModifiers::option, XKB_MOD_NAME_ALT},
    {&KeyModifiers::command, XKB_MOD_NAME_LOGO},
}};

constexpr std::array<std::pair<xkb_keysym_t, bool RightHandModifiers::*>, 4> rightHandKeys = {{
    {XKB_KEY_Shift_R, &RightHandModifiers::shift},
    {XKB_KEY_Control_R, &RightHandModifiers::control},
    {XKB_KEY_Alt_R, &RightHandModifiers::alt},
    {XKB_KEY_Super_R, &RightHandModifiers::super},
}};

xkb_mod_mask_t maskOf(xkb_keymap* keymap, const KeyModifiers& modifiers) {
  xkb_mod_mask_t mask = 0;
  for (const auto& [held, name] : modifierNames) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    if (modifiers.*held && index != XKB_MOD_INVALID) mask |= xkb_mod_mask_t{1} << index;
  }
  return mask;
}

KeyModifiers modifiersOf(xkb_keymap* keymap, xkb_mod_mask_t mask) {
  KeyModifiers modifiers;
  for (const auto& [held, name] : modifierNames) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    if (index != XKB_MOD_INVALID && (mask & (xkb_mod_mask_t{1} << index)) != 0) modifiers.*held = true;
  }
  return modifiers;
}

}  // namespace

void XkbTranslator::Deleter::operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
void XkbTranslator::Deleter::operator()(xkb_state* state) const { xkb_state_unref(state); }

XkbTranslator::XkbTranslator(XkbLayoutNames names, std::unique_ptr<xkb_keymap, Deleter> keymap)
    : names_(std::move(names)), keymap_(std::move(keymap)), state_(xkb_state_new(keymap_.get())) {}

std::optional<XkbTranslator> XkbTranslator::fromNames(const XkbLayoutNames& names) {
  // The names are the whole request: xkb's own reading of XKB_DEFAULT_*
  // would make the keymap differ from the names it is reported by.
  xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  if (!context) return std::nullopt;
  const xkb_rule_names rules{names.rules.c_str(), names.model.c_str(), names.layout.c_str(), names.variant.c_str(),
                             names.options.c_str()};
  // The keymap keeps its own reference to the context.
  xkb_keymap* const keymap = xkb_keymap_new_from_names(context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS);
  xkb_context_unref(context);
  std::optional<XkbTranslator> translator = fromKeymap(keymap, names);
  if (keymap) xkb_keymap_unref(keymap);
  return translator;
}

std::optional<XkbTranslator> XkbTranslator::fromKeymap(xkb_keymap* keymap, XkbLayoutNames names) {
  if (!keymap) return std::nullopt;
  XkbTranslator translator(std::move(names), std::unique_ptr<xkb_keymap, Deleter>(xkb_keymap_ref(keymap)));
  if (!translator.state_) return std::nullopt;
  return translator;
}

xkb_state* XkbTranslator::stateWith(const KeyModifiers& modifiers) const {
  xkb_state_update_mask(state_.get(), maskOf(keymap_.get(), modifiers) | levelThree_, 0, 0, 0, 0, activeGroup_);
  return state_.get();
}

KeyTexts XkbTranslator::texts(std::uint32_t keycode, const KeyModifiers& modifiers) const {
  KeyModifiers withoutControl = modifiers;
  withoutControl.control = false;
  return {text(keycode, modifiers), text(keycode, withoutControl)};
}

KeyTranslation XkbTranslator::translate(std::uint32_t keycode, const KeyModifiers& modifiers) const {
  KeyTranslation translation;
  translation.texts = texts(keycode, modifiers);
  const xkb_mod_mask_t consumed =
      xkb_state_key_get_consumed_mods2(stateWith(modifiers), keycode, XKB_CONSUMED_MODE_XKB);
  translation.consumed = modifiersOf(keymap_.get(), consumed & maskOf(keymap_.get(), modifiers));
  translation.unshifted = xkb_keysym_to_utf32(levelZeroKeysym(keycode, activeGroup_));
  translation.characters = surfaceCharacters(translation.texts);
  return translation;
}

std::string XkbTranslator::text(std::uint32_t keycode, const KeyModifiers& modifiers) const {
  xkb_state* const state = stateWith(modifiers);
  const int length = xkb_state_key_get_utf8(state, keycode, nullptr, 0);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length) + 1, '\0');
  xkb_state_key_get_utf8(state, keycode, utf8.data(), utf8.size());
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

std::uint32_t XkbTranslator::levelZeroKeysym(std::uint32_t keycode, std::uint32_t group) const {
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_.get(), keycode);
  if (layouts == 0) return XKB_KEY_NoSymbol;
  // A key with fewer groups than the keymap wraps, as xkb's default does.
  const xkb_keysym_t* syms = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, group % layouts, 0, &syms);
  return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

std::uint32_t XkbTranslator::groupCount() const { return xkb_keymap_num_layouts(keymap_.get()); }

void XkbTranslator::setActiveGroup(std::uint32_t group) {
  if (group < groupCount()) activeGroup_ = group;
}

std::optional<std::uint32_t> XkbTranslator::groupTyping(std::uint32_t keycode, std::uint32_t keysym) const {
  const auto types = [&](std::uint32_t group) {
    if (group >= xkb_keymap_num_layouts_for_key(keymap_.get(), keycode)) return false;
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_.get(), keycode, group);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, group, level, &syms);
      for (int at = 0; at < count; ++at) {
        if (syms[at] == keysym) return true;
      }
    }
    return false;
  };
  if (types(activeGroup_)) return activeGroup_;
  for (std::uint32_t group = 0; group < groupCount(); ++group) {
    if (types(group)) return group;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> XkbTranslator::groupLockedByPress(std::uint32_t keycode,
                                                             const KeyModifiers& modifiers) const {
  xkb_state* const state = stateWith(modifiers);
  xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
  const xkb_layout_index_t locked = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_LOCKED) % groupCount();
  // Released again, so that the next press is no repeat of this one.
  xkb_state_update_key(state, keycode, XKB_KEY_UP);
  if (locked == activeGroup_) return std::nullopt;
  return locked;
}

std::optional<std::uint32_t> XkbTranslator::keycodeOf(std::uint32_t keysym) const {
  if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
  for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap_.get()); keycode <= xkb_keymap_max_keycode(keymap_.get());
       ++keycode) {
    if (levelZeroKeysym(keycode, activeGroup_) == keysym) return keycode;
  }
  return std::nullopt;
}

std::optional<std::uint32_t> XkbTranslator::keycodeOfCodePoint(char32_t codePoint) const {
  const xkb_keysym_t keysym = xkb_utf32_to_keysym(codePoint);
  if (const std::optional<std::uint32_t> keycode = keycodeOf(keysym)) return keycode;
  return keycodeOf(xkb_keysym_to_lower(keysym));
}

void XkbTranslator::noteKey(std::uint32_t keycode, bool pressed) {
  const xkb_keysym_t keysym = levelZeroKeysym(keycode, activeGroup_);
  for (const auto& [rightHandKey, held] : rightHandKeys) {
    if (keysym == rightHandKey) rightHand_.*held = pressed;
  }
  if (keysym != XKB_KEY_ISO_Level3_Shift) return;
  levelThree_ = 0;
  if (!pressed) return;
  // The modifiers the key sets, as its press makes them.
  const std::unique_ptr<xkb_state, Deleter> pressing(xkb_state_new(keymap_.get()));
  if (!pressing) return;
  xkb_state_update_key(pressing.get(), keycode, XKB_KEY_DOWN);
  levelThree_ = xkb_state_serialize_mods(pressing.get(), XKB_STATE_MODS_DEPRESSED);
}

}  // namespace vorlix
