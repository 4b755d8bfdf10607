/*
 * Routes the bytes of a DCS string either to a request being collected in dcs_request_ or to the
 * tmux control-mode driver, and queues the answer for the child. The header seen by dcsHook
 * decides the path, dcsPut then follows the request kind it left behind, and dcsUnhook turns a
 * finished request into a reply. Unknown, refused or failed requests leave the kind inactive, so
 * their remaining bytes fall through to tmux_.
 */
#include "termio/IoHandler.h"

#include <array>
#include <ranges>

#include "platform/log/Log.h"
#include "terminal/SettingReport.h"
#include "terminal/TextForms.h"
#include "terminal/XtgettcapTable.h"

namespace nimbrel::termio {
namespace {

using terminal::DcsRequest;

constexpr Scope dcs_scope = "terminal_dcs";

}  // namespace

// The viewer's commands reach tmux as replies to the child do.
struct IoHandler::TmuxCommands final : terminal::tmux::ControlDriver::CommandSink {
  explicit TmuxCommands(IoHandler& handler) noexcept : handler(handler) {}
  Result<void> writeCommand(std::string_view text) noexcept override { return handler.queueWrite(bytesOf(text)); }
  IoHandler& handler;
};

void IoHandler::dcsHook(const terminal::Parser::DcsRecord& header) noexcept {
  dcs_request_.reset();
  TmuxCommands commands(*this);
  // The panes of a mirror share this surface's room for images.
  tmux_.setImageStorageLimit(terminal.screens.primary->kitty_images.total_limit);
  // Every hook ends a control mode left unfinished; this one may begin one.
  tmux_.hook(header, commands);
  // Tests the header, not whether the driver started, so a control-mode header is not logged as an
  // unknown hook even when tmux_ stayed inactive for lack of memory.
  if (terminal::tmux::ControlDriver::startsControlMode(header)) return;
  const DcsRequest::Kind kind = DcsRequest::kindOf(header);
  if (kind == DcsRequest::Kind::inactive) return log(Level::info, dcs_scope, "unknown DCS hook: {}", header);
  if (const Result<void> begun = dcs_request_.hook(kind); !begun) {
    log(Level::info, dcs_scope, "error initializing DCS hook, will ignore hook err={}", begun.error());
  }
}

void IoHandler::dcsPut(std::uint8_t byte) noexcept {
  if (dcs_request_.kind() == DcsRequest::Kind::inactive) {
    TmuxCommands commands(*this);
    return tmux_.put(byte, commands);
  }
  if (const Result<void> put = dcs_request_.put(byte); !put) {
    log(Level::info, dcs_scope, "error putting byte into DCS handler err={}", put.error());
    // Dropping the request here makes dcsUnhook find no command, so a request cut short gets no
    // reply and its failure is logged once.
    dcs_request_.reset();
  }
}

void IoHandler::dcsUnhook() noexcept {
  TmuxCommands commands(*this);
  tmux_.unhook(commands);
  if (const std::optional<terminal::DcsCommand> command = dcs_request_.unhook()) {
    report("dcs_unhook", dcsCommand(*command));
  }
  dcs_request_.reset();
}

Result<void> IoHandler::dcsCommand(const terminal::DcsCommand& command) noexcept {
  if (const auto* request = std::get_if<terminal::XtgettcapCommand>(&command)) {
    // Only the names the table knows are answered, each once, in the order
    // asked.
    for (const auto name : std::views::split(request->names, ';')) {
      if (const auto reply = terminal::capabilityReply({name.begin(), name.end()})) queueStable(*reply);
    }
    return {};
  }
  // The reply is built in this stack frame, so it goes through queueWrite; queueStable is for
  // bytes that outlive the call, such as the capability table's.
  std::array<char, terminal::setting_report_capacity> buffer;
  const std::string_view reply =
      TRY(terminal::settingReport(terminal, std::get<terminal::DecrqssSetting>(command), buffer));
  return queueWrite(bytesOf(reply));
}

IoHandler::DcsState IoHandler::dcsState() const noexcept {
  switch (dcs_request_.kind()) {
    case DcsRequest::Kind::xtgettcap:
      return DcsState::xtgettcap;
    case DcsRequest::Kind::decrqss:
      return DcsState::decrqss;
    case DcsRequest::Kind::inactive:
      break;
  }
  return tmux_.active() ? DcsState::tmux : DcsState::inactive;
}

}  // namespace nimbrel::termio
