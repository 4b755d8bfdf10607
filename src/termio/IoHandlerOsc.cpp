// OSC commands the io stream carries out its own way: window titles,
// clipboard requests, prompt marks, colours, pointer shapes, notifications
// and progress reach the surface too. The others (hyperlinks) are the
// terminal-only stream's.

#include <algorithm>
#include <variant>

#include "platform/log/Log.h"
#include "terminal/MouseShapeNames.h"
#include "terminal/StreamWarnings.h"
#include "terminal/osc/Command.h"
#include "termio/IoHandler.h"
#include "termio/ShowableText.h"

namespace nimbrel::termio {
namespace {

namespace osc = terminal::osc;

constexpr Scope osc_scope = "io_handler";

Clipboard clipboardOf(char letter) {
  if (letter == 's') return Clipboard::selection;
  if (letter == 'p') return Clipboard::primary;
  return Clipboard::standard;
}

}  // namespace

void IoHandler::oscDispatch(const osc::Command& command) noexcept {
  // The check logs what it refuses: a title that is not UTF-8, an unknown
  // pointer shape.
  if (!terminal::acceptOsc(command)) return;
  const auto& variant = static_cast<const osc::CommandVariant&>(command);
  // A replay leaves the title and folder to the child that runs now.
  if (replaying && (std::holds_alternative<osc::ChangeWindowTitle>(variant) ||
                    std::holds_alternative<osc::ReportPwd>(variant))) {
    return;
  }
  if (const auto* title = std::get_if<osc::ChangeWindowTitle>(&variant)) {
    changeWindowTitle(title->value.view());
  } else if (const auto* pwd = std::get_if<osc::ReportPwd>(&variant)) {
    reportPwd(pwd->value.view());
  } else if (const auto* clipboard = std::get_if<osc::ClipboardContents>(&variant)) {
    clipboardContents(clipboard->kind, clipboard->data.view());
  } else if (const auto* prompt = std::get_if<osc::SemanticPrompt>(&variant)) {
    semanticPrompt(*prompt);
  } else if (const auto* colors = std::get_if<osc::ColorOperation>(&variant)) {
    colorOperation(*colors);
  } else if (const auto* kitty_colors = std::get_if<osc::KittyColorProtocol>(&variant)) {
    kittyColorReport(*kitty_colors);
  } else if (const auto* shape = std::get_if<osc::MouseShape>(&variant)) {
    mouseShape(*terminal::mouseShapeFromName(shape->value.view()));
  } else if (const auto* notification = std::get_if<osc::ShowDesktopNotification>(&variant)) {
    showDesktopNotification(notification->title.view(), notification->body.view());
  } else if (const auto* progress = std::get_if<osc::ConemuProgressReport>(&variant)) {
    conemuProgressReport(*progress);
  } else {
    StreamHandler::oscDispatch(command);
  }
}

void IoHandler::changeWindowTitle(std::string_view title) noexcept {
  SurfaceMessage message{.payload = {.set_title = {}}, .tag = SurfaceMessage::Tag::set_title};
  std::array<char, 256>& shown = message.payload.set_title;
  if (title.size() >= shown.size()) {
    return log(Level::warning, osc_scope, "change title requested larger than our buffer size, ignoring");
  }
  if (const Result<void> stored = terminal.setTitle(title); !stored) {
    log(Level::warning, osc_scope, "error setting title in terminal state: {}", stored.error());
  }
  if (!title.empty()) {
    std::ranges::copy(title, shown.begin());
    seen_title = true;
    return sendSurface(message);
  }
  // No title of the program's own: the working directory stands in, when it
  // fits and is safe to show.
  if (const std::string_view pwd = terminal.pwd(); pwd.size() < shown.size() && isShowableText(pwd)) {
    std::ranges::copy(pwd, shown.begin());
  }
  sendSurface(message);
  seen_title = false;
}

void IoHandler::clipboardContents(char kind, std::string_view data) noexcept {
  const Clipboard clipboard = clipboardOf(kind);
  if (data == "?") {
    return sendSurface({.payload = {.clipboard_read = clipboard}, .tag = SurfaceMessage::Tag::clipboard_read});
  }
  // Decoded and applied by the surface.
  const Result<WriteRequest> request = WriteRequest::init(*allocator, bytesOf(data));
  if (!request) return report("clipboard_contents", fail(request.error()));
  sendSurface({.payload = {.clipboard_write = {.data = *request, .kind = clipboard}},
               .tag = SurfaceMessage::Tag::clipboard_write});
}

}  // namespace nimbrel::termio
