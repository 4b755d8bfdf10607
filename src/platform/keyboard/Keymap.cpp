/*
 * Turns layout and variant names into an xkbcommon keymap and owns the resulting reference.
 * compile() copies the names into fixed arrays, builds the keymap in a short-lived context and
 * gives the result out by move; the destructor and move assignment drop the reference.
 */
#include "platform/keyboard/Keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdarg>
#include <utility>

namespace nimbrel::platform {

namespace {

bool copyName(std::string_view name, std::array<char, Keymap::max_name + 1>& out) {
  // An embedded NUL is refused because xkbcommon reads C strings and would see a shortened name. A
  // 63-byte name still fits, with its terminator in the last of 64 bytes.
  if (name.size() > Keymap::max_name || name.find('\0') != std::string_view::npos) return false;
  out[name.copy(out.data(), name.size())] = '\0';
  return true;
}

// xkbcommon's own messages stay out of the terminal's output; a failure is
// reported by the caller.
void discardLog(xkb_context*, xkb_log_level, const char*, va_list) {}

}  // namespace

Result<Keymap> Keymap::compile(std::string_view layout, std::string_view variant) noexcept {
  Keymap keymap;
  if (!copyName(layout, keymap.layout_) || !copyName(variant, keymap.variant_)) {
    return fail(Error::GetInputSourceFailed);
  }
  // The names are the embedder's, never the process environment's.
  xkb_context* const context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  if (context == nullptr) return fail(Error::GetInputSourceFailed);
  xkb_context_set_log_fn(context, discardLog);
  const xkb_rule_names names{
      .rules = nullptr, .model = nullptr, .layout = keymap.layout_.data(), .variant = keymap.variant_.data(),
      .options = nullptr};
  keymap.keymap_ = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // The keymap holds its own reference to the context, so ours can go here, on success and failure
  // alike.
  xkb_context_unref(context);
  if (keymap.keymap_ == nullptr) return fail(Error::GetInputSourceFailed);
  return keymap;
}

// The source keeps its names but has a null keymap afterwards.
Keymap::Keymap(Keymap&& other) noexcept
    : keymap_(std::exchange(other.keymap_, nullptr)), layout_(other.layout_), variant_(other.variant_) {}

Keymap& Keymap::operator=(Keymap&& other) noexcept {
  if (this != &other) {
    // xkbcommon ignores a null keymap here, so assigning to a moved-from object is fine.
    xkb_keymap_unref(keymap_);
    keymap_ = std::exchange(other.keymap_, nullptr);
    layout_ = other.layout_;
    variant_ = other.variant_;
  }
  return *this;
}

Keymap::~Keymap() { xkb_keymap_unref(keymap_); }

}  // namespace nimbrel::platform
