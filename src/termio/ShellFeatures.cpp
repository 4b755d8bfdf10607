/*
 * Writes the enabled features once, in the constructor, into a buffer inside the object.
 */
#include "termio/ShellFeatures.h"

namespace nimbrel::termio {

ShellFeatures::ShellFeatures(config::ShellIntegrationFeatures features, std::optional<bool> cursor_blink) noexcept {
  using Features = config::ShellIntegrationFeatures;
  // An unset optional does not equal false, so it gives blink.
  const std::string_view cursor = cursor_blink == false ? "cursor:steady" : "cursor:blink";
  const struct {
    std::uint8_t flag;
    std::string_view text;
  } words[] = {
      {Features::flag("cursor"), cursor},     {Features::flag("path"), "path"},
      {Features::flag("ssh-env"), "ssh-env"}, {Features::flag("ssh-terminfo"), "ssh-terminfo"},
      {Features::flag("sudo"), "sudo"},       {Features::flag("title"), "title"},
  };
  for (const auto& word : words) {
    if (!features.has(word.flag)) continue;
    // The words' 13+4+7+12+4+5 bytes and five commas fill the 50 bytes exactly.
    if (length_ != 0) bytes_[length_++] = ',';
    length_ += word.text.copy(bytes_.data() + length_, word.text.size());
  }
}

}  // namespace nimbrel::termio
