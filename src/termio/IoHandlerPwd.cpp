// OSC 7: the working directory a shell reports, as a file or kitty-shell-cwd
// URL. Only a directory on this machine is taken: the host must be
// "localhost" or this machine's name, read afresh for every report.

#include <array>

#include "base/Arena.h"
#include "platform/log/Log.h"
#include "termio/IoHandler.h"
#include "termio/PwdUrl.h"
#include "termio/ShowableText.h"

namespace nimbrel::termio {
namespace {

constexpr Scope pwd_scope = "io_handler";
// Its path is taken verbatim: no decoding, query and fragment included.
constexpr std::string_view raw_path_prefix = "kitty-shell-cwd://";
constexpr std::size_t max_host = 255;
// Paths up to this long are decoded on the stack.
constexpr std::size_t stack_path = 1024;

// Whether the host names this machine; logs why not.
bool isLocalHost(std::string_view host, Result<std::string_view> (*host_name)(std::span<char, 72>) noexcept) {
  if (host == "localhost") return true;
  std::array<char, 72> buffer;
  const Result<std::string_view> name = host_name(buffer);
  if (!name) {
    log(Level::warning, pwd_scope, "failed to get hostname for OSC 7 validation: {}", name.error());
    return false;
  }
  if (host == *name) return true;
  log(Level::warning, pwd_scope, "OSC 7 host ({}) must be local", host);
  return false;
}

}  // namespace

void IoHandler::reportPwd(std::string_view text) noexcept {
  if (text.empty()) {
    report("report_pwd", terminal.setPwd({}));
    if (!seen_title) changeWindowTitle({});
    return sendSurface({.payload = {.pwd_change = WriteRequest::initStable({})}, .tag = SurfaceMessage::Tag::pwd_change});
  }
  const bool raw_path = text.starts_with(raw_path_prefix);
  const Result<Url> url = parseUrl(text);
  if (!url) return log(Level::warning, pwd_scope, "invalid url in OSC 7: {}", url.error());
  if (url->scheme != "file" && url->scheme != "kitty-shell-cwd") {
    return log(Level::warning, pwd_scope, "OSC 7 scheme must be file or kitty-shell-cwd, got: {}", url->scheme);
  }
  if (!url->host) {
    return log(Level::warning, pwd_scope, "OSC 7 uri must contain a hostname: {}", Error::UriMissingHost);
  }
  std::string_view host = *url->host;
  std::array<char, max_host> decoded_host;
  if (host.contains('%')) {
    const Result<std::string_view> decoded = percentDecode(host, decoded_host);
    if (!decoded) {
      return log(Level::warning, pwd_scope, "failed to get full hostname for OSC 7 validation: {}",
                 Error::UriHostTooLong);
    }
    host = *decoded;
  }
  if (!isLocalHost(host, host_name)) return;

  std::string_view path = raw_path ? url->after_authority : url->path;
  std::array<char, stack_path> stack_scratch;
  // Dropped in one piece when the report is done.
  config::Arena arena(*allocator);
  if (!raw_path && path.contains('%')) {
    std::span<char> scratch = stack_scratch;
    if (path.size() > scratch.size()) {
      const Result<std::span<char>> spilled = arena.allocArray<char>(path.size());
      if (!spilled) return report("report_pwd", fail(spilled.error()));
      scratch = *spilled;
    }
    // Decoding never lengthens: this cannot run out of room.
    path = *percentDecode(path, scratch);
  }
  // The surface hands the path on as a C string: a NUL would make it
  // another directory there than here.
  if (path.contains('\0')) {
    return log(Level::warning, pwd_scope, "invalid url in OSC 7: {}", Error::InvalidFormat);
  }
  report("report_pwd", applyPwd(path));
}

Result<void> IoHandler::applyPwd(std::string_view path) noexcept {
  TRY(terminal.setPwd(path));
  if (const Result<WriteRequest> request = WriteRequest::init(*allocator, bytesOf(path)); !request) {
    log(Level::warning, pwd_scope, "error notifying surface of pwd change err={}", request.error());
  } else {
    sendSurface({.payload = {.pwd_change = *request}, .tag = SurfaceMessage::Tag::pwd_change});
  }
  // A directory with control characters or broken UTF-8 is kept and
  // reported, but never shown as the title.
  if (!seen_title && isShowableText(path)) {
    changeWindowTitle(path);
    // The title stays the directory's: the next report moves it too.
    seen_title = false;
  }
  return {};
}

}  // namespace nimbrel::termio
