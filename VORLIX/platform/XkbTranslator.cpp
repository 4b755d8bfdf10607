#include "platform/XkbTranslator.h"

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon.h>

namespace vorlix {

void XkbTranslator::Deleter::operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
void XkbTranslator::Deleter::operator()(xkb_state* state) const { xkb_state_unref(state); }

XkbTranslator::XkbTranslator(XkbLayoutNames names, std::unique_ptr<xkb_keymap, Deleter> keymap,
                             std::unique_ptr<xkb_state, Deleter> state)
    : names_(std::move(names)), keymap_(std::move(keymap)), state_(std::move(state)) {}

std::optional<XkbTranslator> XkbTranslator::fromNames(const XkbLayoutNames& names) {
  // The names are the whole request: xkb's own reading of XKB_DEFAULT_*
  // would make the keymap differ from the names it is reported by.
  xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  if (!context) return std::nullopt;
  const xkb_rule_names rules{names.rules.c_str(), names.model.c_str(), names.layout.c_str(), names.variant.c_str(),
                             names.options.c_str()};
  // The keymap keeps its own reference to the context.
  std::unique_ptr<xkb_keymap, Deleter> keymap(xkb_keymap_new_from_names(context, &rules, XKB_KEYMAP_COMPILE_NO_FLAGS));
  xkb_context_unref(context);
  if (!keymap) return std::nullopt;
  std::unique_ptr<xkb_state, Deleter> state(xkb_state_new(keymap.get()));
  if (!state) return std::nullopt;
  return XkbTranslator(names, std::move(keymap), std::move(state));
}

KeyTexts XkbTranslator::texts(std::uint32_t keycode, const KeyModifiers& modifiers) const {
  KeyModifiers withoutControl = modifiers;
  withoutControl.control = false;
  return {text(keycode, modifiers), text(keycode, withoutControl)};
}

std::string XkbTranslator::text(std::uint32_t keycode, const KeyModifiers& modifiers) const {
  const std::array<std::pair<bool, const char*>, 5> held = {{
      {modifiers.shift, XKB_MOD_NAME_SHIFT},
      {modifiers.capsLock, XKB_MOD_NAME_CAPS},
      {modifiers.control, XKB_MOD_NAME_CTRL},
      {modifiers.option, XKB_MOD_NAME_ALT},
      {modifiers.command, XKB_MOD_NAME_LOGO},
  }};
  xkb_mod_mask_t mask = 0;
  for (const auto& [isHeld, name] : held) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_.get(), name);
    if (isHeld && index != XKB_MOD_INVALID) mask |= xkb_mod_mask_t{1} << index;
  }
  xkb_state_update_mask(state_.get(), mask, 0, 0, 0, 0, activeGroup_);
  const int length = xkb_state_key_get_utf8(state_.get(), keycode, nullptr, 0);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length) + 1, '\0');
  xkb_state_key_get_utf8(state_.get(), keycode, utf8.data(), utf8.size());
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

std::uint32_t XkbTranslator::groupCount() const { return xkb_keymap_num_layouts(keymap_.get()); }

void XkbTranslator::setActiveGroup(std::uint32_t group) {
  if (group < groupCount()) activeGroup_ = group;
}

}  // namespace vorlix
