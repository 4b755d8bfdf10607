/*
 * Turns a window-decoration value into its enumerator, trying the exact names before the boolean
 * words.
 */
#include "config/WindowDecoration.h"

#include "base/BooleanWords.h"

namespace nimbrel::config {

Result<WindowDecoration> parseWindowDecoration(std::optional<std::string_view> text) noexcept {
  if (!text) return WindowDecoration::auto_;
  if (const std::optional<WindowDecoration> named = input::enumFromName<WindowDecoration>(*text)) return *named;
  const Result<bool> on = parseBooleanWord(*text);
  // Whatever error the boolean parser gives, the caller sees InvalidValue.
  if (!on) return fail(Error::InvalidValue);
  return *on ? WindowDecoration::auto_ : WindowDecoration::none;
}

}  // namespace nimbrel::config
