#include "terminal/tmux/ControlDriver.h"

#include "base/TextBuffer.h"
#include "platform/log/Log.h"

namespace nimbrel::terminal::tmux {

namespace {

// Logs `prefix` and the text form of a notification or an action; the form
// is made only when a log destination is on, and a line without memory for
// it is left out.
template <class T>
void logForm(std::string_view prefix, const T& value) noexcept {
  if (!logDestinations().any()) return;
  TextBuffer form(heapAllocator());
  if (value.format(form)) log(Level::info, "io_handler", "{}{}", prefix, form.text());
}

bool startsControlMode(const Parser::DcsRecord& dcs) noexcept {
  return dcs.intermediates.empty() && dcs.final == 'p' && dcs.params.size() == 1 && dcs.params[0] == 1000;
}

}  // namespace

void ControlDriver::hook(const Parser::DcsRecord& dcs) noexcept {
  parser_.reset();
  if (!startsControlMode(dcs)) return;
  Result<control::StreamParser> parser = control::StreamParser::init(alloc_, max_bytes_);
  if (!parser) {
    log(Level::info, "terminal_dcs", "error initializing DCS hook, will ignore hook err={}", parser.error());
    return;
  }
  parser_.emplace(std::move(*parser));
  command({control::Enter{}});
}

void ControlDriver::put(std::uint8_t byte) noexcept {
  if (!parser_) return;
  const Result<std::optional<control::Notification>> put = parser_->put(byte);
  if (!put) {
    log(Level::info, "terminal_dcs", "error putting byte into DCS handler err={}", put.error());
    parser_.reset();
    viewer_.reset();  // no exit will come for it
    return;
  }
  if (*put) command(**put);
}

void ControlDriver::unhook() noexcept {
  if (!parser_) return;
  parser_.reset();
  command({control::Exit{}});
}

void ControlDriver::dispatch(const Parser::Action& action) noexcept {
  using Tag = Parser::Action::Tag;
  if (action.tag == Tag::dcs_hook) hook(action.dcs);
  if (action.tag == Tag::dcs_put) put(action.byte);
  if (action.tag == Tag::dcs_unhook) unhook();
}

void ControlDriver::command(const control::Notification& notification) noexcept {
  logForm("tmux control mode event cmd=", notification);
  if (std::holds_alternative<control::Enter>(notification.payload)) {
    viewer_.reset();
    Result<viewer::ViewerPtr> created = viewer::Viewer::create(alloc_);
    if (!created) {
      log(Level::warning, "io_handler", "error handling VT action action=.dcs_hook err={}", created.error());
      return;
    }
    viewer_ = std::move(*created);
    return;
  }
  if (std::holds_alternative<control::Exit>(notification.payload)) {
    viewer_.reset();
    return;
  }
  if (!viewer_) {
    logForm("received tmux control mode command without viewer: ", notification);
    return;
  }
  for (const viewer::Action& action : viewer_->next(notification)) {
    logForm("tmux viewer action=", action);
    if (const auto* written = std::get_if<viewer::Action::Command>(&action.payload)) sink_.writeCommand(written->text);
  }
}

}  // namespace nimbrel::terminal::tmux
