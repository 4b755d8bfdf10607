#include "platform/PasteboardHelpers.h"

#include <vector>

#include "base/MainQueue.h"
#include "platform/UriList.h"

namespace vorlix {

namespace {

// Each preceded by a backslash in a pasted path, so that the shell reads the
// path as one word. Backslash comes first: escaping one character after
// another, a backslash already in the path is doubled and the ones added for
// the later characters are left alone, which is what one pass gives.
constexpr std::string_view shell_escaped_characters = "\\ ()[]{}<>\"'`!#$&;|*?\t";

std::string shellEscaped(std::string_view path) {
  std::string escaped;
  escaped.reserve(path.size());
  for (const char c : path) {
    if (shell_escaped_characters.find(c) != std::string_view::npos) escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

}  // namespace

Pasteboard* forClipboard(std::int32_t kind) {
  switch (kind) {
    case 0:
      return &Pasteboards::shared().general();
    case 1:
      return &Pasteboards::shared().selection();
    default:
      return nullptr;
  }
}

std::optional<std::string> stringForPaste(const Pasteboard& pasteboard) {
  const std::vector<std::string> urls = pasteboard.urls();
  if (urls.empty()) return pasteboard.string();
  std::string text;
  for (const std::string& url : urls) {
    if (!text.empty()) text.push_back(' ');
    const std::optional<std::string> path = fileURLPath(url);
    text += path ? shellEscaped(*path) : url;
  }
  return text;
}

void clearIfUnchanged(Pasteboard& pasteboard, std::string_view text) {
  if (pasteboard.string() == text) pasteboard.clear();
}

void copyConcealed(std::string_view text, std::chrono::seconds seconds) {
  Pasteboard& general = Pasteboards::shared().general();
  general.clear();
  general.setString(text);
  general.setData(concealedType, concealedValue);
  if (seconds <= std::chrono::seconds::zero()) return;
  MainQueue::shared().postAfter(seconds, [copied = std::string(text)] {
    // The pasteboards may have gone with the window system by then.
    if (Pasteboards* const pasteboards = Pasteboards::installed()) clearIfUnchanged(pasteboards->general(), copied);
  });
}

}  // namespace vorlix
