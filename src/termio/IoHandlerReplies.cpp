// The io stream's answers to status queries: the shared encodings, queued
// for the io thread inline when they fit a message.

#include <array>

#include "platform/log/ErrorMessages.h"
#include "terminal/Reports.h"
#include "terminal/Screen.h"
#include "termio/IoHandler.h"

namespace nimbrel::termio {
namespace {

// Every reply but the version report fits a small write.
using ReplyBuffer = std::array<char, IoMessage::max_small_write>;
using XtversionBuffer = std::array<char, 288>;

}  // namespace

void IoHandler::queueReply(std::string_view action, const Result<std::string_view>& reply) noexcept {
  if (!reply) return report(action, fail(reply.error()));
  report(action, queueWrite(bytesOf(*reply)));
}

void IoHandler::deviceStatus(std::uint16_t request) noexcept {
  if (request == (dec_status | 996)) {
    // The io thread knows the colour scheme.
    return sendIo(IoMessage{.color_scheme_report = {.force = true}});
  }
  if (request == 6) {
    ReplyBuffer buffer;
    return queueReply("device_status", terminal::encodeCursorPosition(buffer, terminal));
  }
  queueStable(terminal::operating_status_report);
}

void IoHandler::xtversionReply() noexcept {
  XtversionBuffer buffer;
  queueReply("xtversion", terminal::encodeXtversion(buffer, "nimbrel", version));
}

void IoHandler::requestMode(terminal::Mode mode) noexcept {
  const terminal::ModeEntry& entry = terminal::entryOf(mode);
  requestModeUnknown(entry.number, entry.kind == terminal::ModeKind::ansi);
}

void IoHandler::requestModeUnknown(std::uint16_t number, bool ansi) noexcept {
  // Looked up again with the ANSI flag: a number may name modes of both kinds.
  const terminal::ModeReportState state =
      terminal::modeReportState(terminal, terminal::modes::modeFromInt(number, ansi));
  ReplyBuffer buffer;
  const Result<std::string_view> reply = terminal::encodeModeReport(buffer, number, ansi, state);
  if (!reply) return error_log::modeReportEncodeFailed(reply.error());
  // A reply this short travels inline: queueing it cannot fail.
  (void)queueWrite(bytesOf(*reply));
}

void IoHandler::kittyKeyboardQuery() noexcept {
  ReplyBuffer buffer;
  queueReply("kitty_keyboard_query",
             terminal::encodeKittyKeyboardFlags(buffer, terminal.screen().kitty_keyboard.current()));
}

}  // namespace nimbrel::termio
