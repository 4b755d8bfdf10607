// A left release over a link opens it: a hyperlink's URI, or a configured
// link's text. A relative path that names something in the shell's working
// directory opens as that path, since the opener runs elsewhere. What opens
// goes to openUrl as a single argument, never through a shell.

#include <unistd.h>

#include <mutex>

#include "base/Arena.h"
#include "config/PathJoin.h"
#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "terminal/PageListNode.h"

namespace nimbrel::surface {

namespace {

// `text` resolved against `directory` when it is a relative path to
// something there; else `text` itself. OutOfMemory.
Result<AllocatedText> openablePath(Allocator& allocator, AllocatedText text, std::string_view directory) noexcept {
  if (text.view().starts_with('/') || directory.empty()) return text;
  config::Arena arena(allocator);
  const std::string_view path = TRY(config::joinLexically(directory, text.view(), arena));
  if (::access(path.data(), F_OK) != 0) return text;
  return AllocatedText::copy(allocator, path);
}

}  // namespace

Result<bool> CoreSurface::openClickedLink() noexcept {
  std::optional<AllocatedText> target;
  {
    const std::lock_guard lock(renderer_state_mutex);
    const std::optional<PointLink> link = TRY(linkAtPoint(float(mouse.position.x), float(mouse.position.y)));
    if (!link) return false;
    const terminal::Pin& start = link->selection.start();
    if (link->kind == PointLink::Kind::hyperlink) {
      const std::optional<std::string_view> uri = hyperlinkUri(start.node->page, start.cell());
      if (!uri) {
        log(Level::warning, "surface", "failed to get URI for OSC8 hyperlink");
        return false;
      }
      target = TRY(AllocatedText::copy(allocator, *uri));
    } else {
      AllocatedText text = TRY(terminal.screen().selectionString(allocator, {.selection = link->selection}));
      target = TRY(openablePath(allocator, std::move(text), terminal.pwd()));
    }
  }
  // The application may call back into the surface while it opens the link.
  TRY(openUrl(target->view(), OpenUrl::Kind::unknown));
  return true;
}

}  // namespace nimbrel::surface
