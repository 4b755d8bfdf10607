/*
 * Feeds the bytes of a DCS to a control-stream parser and hands the resulting notifications to a
 * viewer, whose commands are written to the sink. The hook makes the parser and issues an Enter,
 * and the unhook issues an Exit; these and the parsed notifications all pass through one function
 * that creates, feeds or drops the viewer. Whether a parser is present decides if bytes and
 * unhooks are acted on or ignored.
 */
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

void logFailure(std::string_view action, const Error& error) noexcept {
  log(Level::warning, "io_handler", "error handling VT action action=.{} err={}", action, error);
}

}  // namespace

bool ControlDriver::startsControlMode(const Parser::DcsRecord& dcs) noexcept {
  return dcs.intermediates.empty() && dcs.final == 'p' && dcs.params.size() == 1 && dcs.params[0] == 1000;
}

void ControlDriver::hook(const Parser::DcsRecord& dcs, CommandSink& sink) noexcept {
  // Comes before the check so that the bytes of an unrelated DCS cannot reach a parser left from
  // an earlier hook.
  parser_.reset();
  if (!startsControlMode(dcs)) return;
  Result<control::StreamParser> parser = control::StreamParser::init(alloc_, max_bytes_);
  if (!parser) {
    log(Level::info, "terminal_dcs", "error initializing DCS hook, will ignore hook err={}", parser.error());
    return;
  }
  parser_.emplace(std::move(*parser));
  command({control::Enter{}}, "dcs_hook", sink);
}

void ControlDriver::put(std::uint8_t byte, CommandSink& sink) noexcept {
  if (!parser_) return;
  const Result<std::optional<control::Notification>> put = parser_->put(byte);
  if (!put) {
    log(Level::info, "terminal_dcs", "error putting byte into DCS handler err={}", put.error());
    // With the parser gone, the remaining bytes of this DCS and its unhook return early.
    parser_.reset();
    viewer_.reset();  // no exit will come for it
    return;
  }
  if (*put) command(**put, "dcs_put", sink);
}

void ControlDriver::unhook(CommandSink& sink) noexcept {
  if (!parser_) return;
  parser_.reset();
  command({control::Exit{}}, "dcs_unhook", sink);
}

void ControlDriver::dispatch(const Parser::Action& action, CommandSink& sink) noexcept {
  using Tag = Parser::Action::Tag;
  if (action.tag == Tag::dcs_hook) hook(action.dcs, sink);
  if (action.tag == Tag::dcs_put) put(action.byte, sink);
  if (action.tag == Tag::dcs_unhook) unhook(sink);
}

void ControlDriver::command(const control::Notification& notification, std::string_view action,
                            CommandSink& sink) noexcept {
  logForm("tmux control mode event cmd=", notification);
  if (std::holds_alternative<control::Enter>(notification.payload)) {
    viewer_.reset();
    Result<viewer::ViewerPtr> created = viewer::Viewer::create(alloc_, image_storage_limit_);
    // The old viewer is already gone and the parser stays, so after a failure here later
    // notifications are parsed but only logged.
    if (!created) return logFailure(action, created.error());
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
  for (const viewer::Action& next : viewer_->next(notification)) {
    logForm("tmux viewer action=", next);
    const auto* written = std::get_if<viewer::Action::Command>(&next.payload);
    // Actions other than commands have no effect here beyond the log line.
    if (written == nullptr) continue;
    // A failed write drops the remaining actions of this notification but keeps parser and viewer,
    // so the next notification is handled as usual.
    if (const Result<void> sent = sink.writeCommand(written->text); !sent) return logFailure(action, sent.error());
  }
}

}  // namespace nimbrel::terminal::tmux
