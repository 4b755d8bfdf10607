/*
 * Gives a verdict on one parser action and logs the reason when it refuses. checkStreamAction
 * chooses the check by the action's tag; a C1 control is turned into its ESC form and ends in the
 * same check as a real ESC sequence, and an OSC command goes to the OscCheck overload for its
 * type. Nothing is kept between calls, so the log line is the one lasting effect.
 */
#include "terminal/StreamWarnings.h"

#include <string_view>
#include <variant>

#include "platform/log/Log.h"
#include "terminal/MouseShapeNames.h"
#include "terminal/UTF8Decoder.h"
#include "terminal/osc/Command.h"

namespace nimbrel::terminal {
namespace {

constexpr Scope stream_scope = "stream";
constexpr bool isHandledC0(std::uint8_t byte) { return byte < 0x10 && byte != 0x03 && byte != 0x04 && byte != 0x06; }

bool isValidUtf8(std::string_view bytes) {
  std::uint8_t state = UTF8Decoder::accept;
  for (const char byte : bytes) {
    // The cast matters where char is signed: byte 0xC3 would otherwise be a negative index.
    state = UTF8Decoder::transitions[state + UTF8Decoder::byte_class[std::uint8_t(byte)]];
    if (state == UTF8Decoder::reject) return false;
  }
  // A string cut inside a sequence, such as one ending in 0xC3, stops between accept and reject
  // and is refused here. An empty string never leaves accept and is valid.
  return state == UTF8Decoder::accept;
}

// Whether an OSC command may be carried out.
struct OscCheck {
  bool operator()(const osc::Invalid&) const {
    log(Level::warning, stream_scope, "invalid OSC, should never happen");
    return false;
  }
  bool operator()(const osc::ChangeWindowTitle& title) const {
    if (isValidUtf8(title.value.view())) return true;
    log(Level::warning, stream_scope, "change title request: invalid utf-8, ignoring request");
    return false;
  }
  bool operator()(const osc::ChangeWindowIcon& icon) const {
    log(Level::info, stream_scope, "OSC 1 (change icon) received and ignored icon={}", icon.value.view());
    return false;
  }
  bool operator()(const osc::MouseShape& shape) const {
    if (mouseShapeFromName(shape.value.view())) return true;
    log(Level::warning, stream_scope, "unknown cursor shape: {}", shape.value.view());
    return false;
  }
  // The overloads above win for their own types; a command type added to the variant lands here
  // and passes until it gets its own.
  template <class Other>
  bool operator()(const Other&) const {
    return true;
  }
};

}  // namespace

bool acceptC0(std::uint8_t byte) noexcept {
  if (isHandledC0(byte)) return true;
  log(Level::warning, stream_scope, "invalid C0 character, ignoring: 0x{:x}", byte);
  return false;
}

bool acceptC1(std::uint8_t byte, ControlCall& call) noexcept {
  const auto final = std::uint8_t(byte - 0x40);
  // Logged before the check, so a refused control leaves this line first and the reason after it.
  log(Level::info, stream_scope, "executing C1 0x{:x} as ESC {}", byte, char(final));
  return acceptEsc({"", final}, call);
}

bool acceptOsc(const osc::Command& command) noexcept {
  return std::visit(OscCheck{}, static_cast<const osc::CommandVariant&>(command));
}

StreamVerdict checkStreamAction(const Parser::Action& action) noexcept {
  using Tag = Parser::Action::Tag;
  const auto verdict = [](bool accepted) { return accepted ? StreamVerdict::dispatch : StreamVerdict::drop; };
  // Filled in by the checks and then discarded: the caller gets the verdict alone.
  ControlCall call{};
  switch (action.tag) {
    case Tag::execute:
      return verdict(action.byte >= 0x80 ? acceptC1(action.byte, call) : acceptC0(action.byte));
    case Tag::csi_dispatch:
      return verdict(acceptCsi(action.csi, call));
    case Tag::esc_dispatch:
      return verdict(acceptEsc(action.esc, call));
    case Tag::osc_dispatch:
      return verdict(acceptOsc(*action.osc));
    case Tag::print:
    case Tag::dcs_hook:
    case Tag::dcs_put:
    case Tag::dcs_unhook:
    case Tag::apc_start:
    case Tag::apc_put:
    case Tag::apc_end:
      return StreamVerdict::dispatch;
  }
  return StreamVerdict::dispatch;
}

}  // namespace nimbrel::terminal
