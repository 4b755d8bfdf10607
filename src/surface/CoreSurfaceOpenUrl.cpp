#include "platform/log/Log.h"
#include "surface/CoreSurface.h"
#include "surface/EmbeddedApp.h"
#include "surface/RuntimeSenders.h"
#include "surface/SystemOpener.h"

namespace nimbrel::surface {

Result<void> CoreSurface::openUrl(std::string_view url, OpenUrl::Kind kind) noexcept {
  if (raise<RuntimeActionTag::open_url>(*this, {.url = url, .kind = kind})) return {};
  log(Level::warning, "surface", "apprt did not handle open URL action, falling back to default opener");
  // The opener picks a handler by the file's name and type, so a plain-text
  // file is handed over by its path like any other.
  if (!systemOpenerMayOpen(url)) {
    log(Level::warning, "os-open", "not opening url={}: only web and mail URLs and plain files are opened", url);
    return {};
  }
  return startSystemOpener(allocator, url, app.environment->variable("PATH"));
}

}  // namespace nimbrel::surface
