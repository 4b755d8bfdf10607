// The whole record written as a configuration file: what show-config prints,
// with each key's documentation or only what the user changed.

#include <memory>

#include "config/ConfigFormat.h"
#include "config/KeyDocs.h"

namespace nimbrel::config {

namespace {

// Every line of the text as a comment, empty ones as "# " alone.
Result<void> writeComments(std::string_view text, input::Writer& out) noexcept {
  while (true) {
    const std::size_t end = text.find('\n');
    TRY(formatCommentLine(out, text.substr(0, end)));
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
}

}  // namespace

Result<void> formatAll(const FormatAllRequest& request, input::Writer& out) noexcept {
  std::unique_ptr<Config> defaults;
  if (request.changes_only) defaults = TRY(Config::makeDefault(request.allocator));
  for (std::size_t i = 0; i < key_count; ++i) {
    const Key key = Key(i);
    if (defaults && !Config::changed(*defaults, request.config, key)) continue;
    const std::optional<std::string_view> doc = request.docs ? keyDoc(key) : std::nullopt;
    if (doc) TRY(writeComments(*doc, out));
    TRY(formatKey(request.config, key, out));
    if (doc) TRY(out.write("\n"));
  }
  return {};
}

}  // namespace nimbrel::config
