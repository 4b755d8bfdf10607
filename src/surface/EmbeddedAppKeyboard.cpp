/*
 * Chooses the keyboard layout names, compiles them into a keymap and keeps the result. Setting
 * names only stores them; keyboardChanged puts them to use, and it replaces the keymap and the
 * layout kind together or not at all.
 */
#include <cstring>

#include "platform/log/ErrorMessages.h"
#include "surface/EmbeddedApp.h"

namespace nimbrel::surface {

namespace {

// The buffer has one byte more than the longest name, so the terminator fits even at exactly
// max_name.
bool copyName(std::string_view name, std::array<char, platform::Keymap::max_name + 1>& out) {
  if (name.size() > platform::Keymap::max_name) return false;
  std::memcpy(out.data(), name.data(), name.size());
  out[name.size()] = '\0';
  return true;
}

}  // namespace

std::optional<KeyboardLayout> keyboardLayoutOf(std::string_view layout, std::string_view variant) noexcept {
  if (layout != "us") return std::nullopt;
  if (variant.empty()) return KeyboardLayout::us_standard;
  if (variant == "intl") return KeyboardLayout::us_international;
  return std::nullopt;
}

bool EmbeddedApp::setKeyboardLayout(std::string_view layout, std::string_view variant) noexcept {
  if (layout.empty()) {
    keyboard_names_.reset();
    return true;
  }
  // Filled apart from the member, so a variant that is too long cannot leave a new layout beside
  // an old variant.
  KeyboardNames names;
  if (!copyName(layout, names.layout) || !copyName(variant, names.variant)) return false;
  keyboard_names_ = names;
  return true;
}

void EmbeddedApp::keyboardChanged() noexcept {
  std::string_view layout = "us";
  std::string_view variant;
  if (keyboard_names_) {
    layout = keyboard_names_->layout.data();
    variant = keyboard_names_->variant.data();
  } else if (const auto named = environment->variable("XKB_DEFAULT_LAYOUT"); named && !named->empty()) {
    layout = *named;
    // Read only along with a layout from the environment; a variant set alone has no effect on
    // "us".
    variant = environment->variable("XKB_DEFAULT_VARIANT").value_or("");
  }
  Result<platform::Keymap> compiled = platform::Keymap::compile(layout, variant);
  if (!compiled) {
    error_log::keyboardMapReloadFailed(compiled.error());
    return;
  }
  // Read from the compiled keymap before the next line moves it away.
  keyboard_layout = keyboardLayoutOf(compiled->layout(), compiled->variant());
  keymap = std::move(*compiled);
}

}  // namespace nimbrel::surface
