#include "terminal/StreamWarnings.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <variant>

#include "platform/log/Log.h"
#include "terminal/Modes.h"
#include "terminal/MouseShapeNames.h"
#include "terminal/TabClear.h"
#include "terminal/TextForms.h"
#include "terminal/UTF8Decoder.h"
#include "terminal/osc/Command.h"

namespace nimbrel::terminal {
namespace {

using Csi = Parser::CsiRecord;
using Esc = Parser::EscRecord;

constexpr Scope stream_scope = "stream";
constexpr StreamVerdict dispatch = StreamVerdict::dispatch;
constexpr StreamVerdict drop = StreamVerdict::drop;

// Logs `message` followed by `argument` at level warning.
template <class Argument>
StreamVerdict refuse(std::string_view message, const Argument& argument) {
  log(Level::warning, stream_scope, "{}{}", message, argument);
  return drop;
}

template <class Argument>
StreamVerdict ignoreIntermediates(std::uint8_t final, const Argument& argument) {
  log(Level::warning, stream_scope, "ignoring unimplemented CSI {} with intermediates: {}", char(final), argument);
  return drop;
}

// CSI r, s and u with intermediates they have no form for.
StreamVerdict unexpectedIntermediates(const Csi& csi) {
  if (csi.intermediates.size() > 1) return ignoreIntermediates(csi.final, csi);
  log(Level::warning, stream_scope, "unknown CSI {} with intermediate: {}", char(csi.final), csi);
  return drop;
}

// ESC ---------------------------------------------------------------------

// Final bytes whose sequence takes no intermediates, with the line for one
// that has some.
struct EscForm {
  char final;
  std::string_view with_intermediates;
};

constexpr std::array<EscForm, 18> esc_forms = {{
    {'7', "invalid command: "},
    {'=', "unimplemented setMode: "},
    {'>', "unimplemented setMode: "},
    {'D', "invalid index command: "},
    {'E', "invalid next line command: "},
    {'H', "invalid tab set command: "},
    {'M', "invalid reverse index command: "},
    {'N', "invalid single shift 2 command: "},
    {'O', "invalid single shift 3 command: "},
    {'V', "unimplemented ESC callback: "},
    {'W', "unimplemented ESC callback: "},
    {'Z', "unimplemented ESC callback: "},
    {'c', "invalid full reset command: "},
    {'n', "invalid locking shift 2 command: "},
    {'o', "invalid locking shift 3 command: "},
    {'~', "invalid locking shift 1 right command: "},
    {'}', "invalid locking shift 2 right command: "},
    {'|', "invalid locking shift 3 right command: "},
}};

StreamVerdict checkEsc(const Esc& esc) {
  const std::string_view intermediates = esc.intermediates;
  switch (esc.final) {
    case '0':
    case 'A':
    case 'B':  // designate a charset to G0-G3
      if (intermediates.size() == 1 && std::string_view("()*+").contains(intermediates[0])) return dispatch;
      return refuse("invalid charset intermediate: ", ByteList{intermediates});
    case '8':  // restore cursor, or DECALN with "#"
      if (intermediates.empty() || intermediates == "#") return dispatch;
      return refuse("unimplemented ESC action: ", esc);
    case '\\':  // the second byte of a string terminator
      return dispatch;
  }
  const auto* form = std::ranges::find(esc_forms, char(esc.final), &EscForm::final);
  if (form == esc_forms.end()) return refuse("unimplemented ESC action: ", esc);
  return intermediates.empty() ? dispatch : refuse(form->with_intermediates, esc);
}

// Controls ----------------------------------------------------------------

constexpr bool isHandledC0(std::uint8_t byte) { return byte < 0x10 && byte != 0x03 && byte != 0x04 && byte != 0x06; }

StreamVerdict checkExecute(std::uint8_t byte) {
  if (byte >= 0x80) {
    const auto final = std::uint8_t(byte - 0x40);
    log(Level::info, stream_scope, "executing C1 0x{:x} as ESC {}", byte, char(final));
    return checkEsc({"", final});
  }
  if (isHandledC0(byte)) return dispatch;
  log(Level::warning, stream_scope, "invalid C0 character, ignoring: 0x{:x}", byte);
  return drop;
}

// CSI ---------------------------------------------------------------------

// Sequences that take a count or a position: no intermediates and at most
// `max_params` parameters. `named` is the final byte whose handling a
// sequence shares, and names it in the line.
struct CountedForm {
  char final;
  char named;
  std::uint8_t max_params;
  std::string_view too_many;
};

constexpr std::array<CountedForm, 25> counted_forms = {{
    {'@', '@', 1, "invalid ICH command: "},
    {'A', 'A', 1, "invalid cursor up command: "},
    {'k', 'A', 1, "invalid cursor up command: "},
    {'B', 'B', 1, "invalid cursor down command: "},
    {'C', 'C', 1, "invalid cursor right command: "},
    {'D', 'D', 1, "invalid cursor left command: "},
    {'j', 'D', 1, "invalid cursor left command: "},
    {'E', 'E', 1, "invalid cursor down command: "},
    {'F', 'F', 1, "invalid cursor up command: "},
    {'G', 'G', 1, "invalid HPA command: "},
    {'`', 'G', 1, "invalid HPA command: "},
    {'H', 'H', 2, "invalid CUP command: "},
    {'f', 'H', 2, "invalid CUP command: "},
    {'I', 'I', 1, "invalid horizontal tab command: "},
    {'L', 'L', 1, "invalid IL command: "},
    {'M', 'M', 1, "invalid DL command: "},
    {'P', 'P', 1, "invalid delete characters command: "},
    {'S', 'S', 1, "invalid scroll up command: "},
    {'T', 'T', 1, "invalid scroll down command: "},
    {'X', 'X', 1, "invalid erase characters command: "},
    {'Z', 'Z', 1, "invalid horizontal tab back command: "},
    {'a', 'a', 1, "invalid HPR command: "},
    {'b', 'b', 1, "invalid print repeat command: "},
    {'d', 'd', 1, "invalid VPA command: "},
    {'e', 'e', 1, "invalid VPR command: "},
}};

// The entry of counted_forms for each final byte, or none.
constexpr std::uint8_t no_form = 0xFF;
constexpr std::array<std::uint8_t, 128> counted_form_of = [] {
  std::array<std::uint8_t, 128> index{};
  index.fill(no_form);
  for (std::size_t i = 0; i < counted_forms.size(); ++i) index[std::size_t(counted_forms[i].final)] = std::uint8_t(i);
  return index;
}();

StreamVerdict checkCounted(const Csi& csi, const CountedForm& form) {
  if (!csi.intermediates.empty()) {
    if (form.named == '@') return refuse("ignoring unimplemented CSI @: ", csi);
    return ignoreIntermediates(form.named, csi.intermediates);
  }
  return csi.params.size() > form.max_params ? refuse(form.too_many, csi) : dispatch;
}

// True when there is at most one parameter and `known` accepts it.
bool atMostOneOf(std::span<const std::uint16_t> params, bool (*known)(std::uint16_t)) {
  return params.empty() || (params.size() == 1 && known(params[0]));
}

// CSI J and K: "?" asks for a selective erase.
StreamVerdict checkErase(const Csi& csi, std::string_view line, bool (*known)(std::uint16_t)) {
  const bool selective_or_not = csi.intermediates.empty() || csi.intermediates == "?";
  return selective_or_not && atMostOneOf(csi.params, known) ? dispatch : refuse(line, csi);
}

// CSI W: tab stop control, and DECST8C with "?".
StreamVerdict checkTabulationControl(const Csi& csi) {
  constexpr std::string_view line = "invalid cursor tabulation control: ";
  switch (csi.intermediates.size()) {
    case 0:
      return atMostOneOf(csi.params, [](std::uint16_t p) { return p == 0 || p == 2 || p == 5; }) ? dispatch
                                                                                                 : refuse(line, csi);
    case 1:
      return csi.intermediates == "?" && csi.params.size() == 1 && csi.params[0] == 5 ? dispatch : refuse(line, csi);
  }
  return ignoreIntermediates(csi.final, csi.intermediates);
}

StreamVerdict checkTabClear(const Csi& csi) {
  if (!csi.intermediates.empty()) return ignoreIntermediates(csi.final, csi.intermediates);
  if (csi.params.size() != 1) return refuse("invalid tab clear command: ", csi);
  const std::uint16_t mode = csi.params[0];
  if (mode > 255) return refuse("invalid tab clear mode: ", mode);
  if (mode != std::uint8_t(TabClear::current) && mode != std::uint8_t(TabClear::all)) {
    return refuse("unknown tab clear mode: ", TabClear(mode));
  }
  return dispatch;
}

// Logs each parameter that names no ANSI mode (`ansi`) or no DEC private mode.
void warnUnknownModes(std::span<const std::uint16_t> params, bool ansi, std::string_view line) {
  for (const std::uint16_t number : params) {
    if (!modes::modeFromInt(number, ansi)) log(Level::warning, stream_scope, "{}{}", line, number);
  }
}

StreamVerdict checkSetMode(const Csi& csi) {
  const bool ansi = csi.intermediates.empty();
  if (!ansi && csi.intermediates != "?") return refuse("invalid set mode command: ", csi);
  warnUnknownModes(csi.params, ansi, "unimplemented mode: ");
  return dispatch;
}

// CSI m: SGR, or the modify-key format with ">".
StreamVerdict checkSgr(const Csi& csi) {
  const std::string_view intermediates = csi.intermediates;
  if (intermediates.empty()) return dispatch;
  if (intermediates == ">") {
    const auto& params = csi.params;
    const bool bad_format = !params.empty() && (params[0] == 3 || params[0] > 4);
    return bad_format || params.size() > 2 ? refuse("invalid setModifyKeyFormat: ", csi) : dispatch;
  }
  if (intermediates.size() == 1)
    return refuse("unknown CSI m with intermediate: ", unsigned(std::uint8_t(intermediates[0])));
  return ignoreIntermediates(csi.final, intermediates);
}

// CSI n: device status reports; ">" resets the modify-other-keys state.
StreamVerdict checkDeviceStatus(const Csi& csi) {
  constexpr std::string_view line = "invalid device status report command: ";
  const std::string_view intermediates = csi.intermediates;
  const bool one_param = csi.params.size() == 1;
  if (intermediates.empty()) {
    return one_param && (csi.params[0] == 5 || csi.params[0] == 6) ? dispatch : refuse(line, csi);
  }
  if (intermediates[0] == '?') {
    return intermediates.size() == 1 && one_param && csi.params[0] == 996 ? dispatch : refuse(line, csi);
  }
  if (intermediates.size() == 1) {
    return intermediates == ">" ? dispatch
                                : refuse("unknown CSI n with intermediate: ", unsigned(std::uint8_t(intermediates[0])));
  }
  return ignoreIntermediates(csi.final, intermediates);
}

// CSI ? Ps $ p: DECRQM for a DEC private mode.
StreamVerdict checkModeRequest(const Csi& csi) {
  if (csi.intermediates != "?$") return ignoreIntermediates(csi.final, csi.intermediates);
  return csi.params.size() == 1 ? dispatch : refuse("invalid DECRQM command: ", csi);
}

// CSI q: cursor style (space), protection (double quote), XTVERSION (">").
StreamVerdict checkQ(const Csi& csi) {
  const auto& params = csi.params;
  if (csi.intermediates.size() == 1) {
    switch (csi.intermediates[0]) {
      case ' ':
        if (params.size() > 1) return refuse("invalid set cursor style command: ", csi);
        if (params.size() == 1 && params[0] >= 7) return refuse("invalid cursor style value: ", params[0]);
        return dispatch;
      case '"':
        return atMostOneOf(params, [](std::uint16_t p) { return p < 3; })
                   ? dispatch
                   : refuse("invalid set protected mode command: ", csi);
      case '>':
        return dispatch;
    }
  }
  return ignoreIntermediates(csi.final, csi.intermediates);
}

// CSI r: DECSTBM, or restoring DEC private modes with "?".
StreamVerdict checkScrollRegion(const Csi& csi) {
  if (csi.intermediates.empty()) return csi.params.size() > 2 ? refuse("invalid DECSTBM command: ", csi) : dispatch;
  if (csi.intermediates != "?") return unexpectedIntermediates(csi);
  warnUnknownModes(csi.params, false, "unimplemented restore mode: ");
  return dispatch;
}

// CSI s: DECSLRM (or save cursor), XTSHIFTESCAPE with ">", saving DEC private modes with "?".
StreamVerdict checkS(const Csi& csi) {
  const std::string_view intermediates = csi.intermediates;
  if (intermediates.empty()) return csi.params.size() > 2 ? refuse("invalid DECSLRM command: ", csi) : dispatch;
  if (intermediates == ">") {
    return atMostOneOf(csi.params, [](std::uint16_t p) { return p <= 1; })
               ? dispatch
               : refuse("invalid XTSHIFTESCAPE command: ", csi);
  }
  if (intermediates != "?") return unexpectedIntermediates(csi);
  warnUnknownModes(csi.params, false, "unimplemented save mode: ");
  return dispatch;
}

// CSI t: window operations; only the size and title reports are carried out.
StreamVerdict checkWindowOperation(const Csi& csi) {
  const auto& params = csi.params;
  if (!csi.intermediates.empty()) return ignoreIntermediates(csi.final, csi);
  if (params.empty()) {
    log(Level::error, stream_scope, "ignoring CSI t with no parameters: {}", csi);
    return drop;
  }
  switch (params[0]) {
    case 14:
    case 16:
    case 18:
    case 21:
      if (params.size() == 1) return dispatch;
      log(Level::warning, stream_scope, "ignoring CSI {} t with extra parameters: {}", params[0], csi);
      return drop;
    case 22:
    case 23:
      // Pushing and popping titles: accepted, but there is no title stack.
      if ((params.size() == 2 || params.size() == 3) && (params[1] == 0 || params[1] == 2)) return drop;
      return refuse("ignoring CSI 22/23 t with extra parameters: ", csi);
  }
  return refuse("ignoring CSI t with unimplemented parameter: ", csi);
}

// CSI u: restore cursor, and the kitty keyboard flags with "?", ">", "<", "=".
StreamVerdict checkKittyKeyboard(const Csi& csi) {
  const auto& params = csi.params;
  if (csi.intermediates.size() > 1) return refuse("ignoring unimplemented CSI u: ", csi);
  if (csi.intermediates.empty()) return dispatch;
  switch (csi.intermediates[0]) {
    case '>':
      return params.size() == 1 && params[0] > 31 ? refuse("invalid pushKittyKeyboard command: ", csi) : dispatch;
    case '=': {
      const bool bad_flags = !params.empty() && params[0] >= 32;
      const bool bad_how = params.size() >= 2 && (params[1] < 1 || params[1] > 3);
      return bad_flags || bad_how ? refuse("invalid setKittyKeyboard command: ", csi) : dispatch;
    }
    case '?':
    case '<':
      return dispatch;
  }
  return unexpectedIntermediates(csi);
}

// CSI $ }: DECSASD, the status display.
StreamVerdict checkStatusDisplay(const Csi& csi) {
  const bool valid = csi.intermediates == "$" && csi.params.size() == 1 && csi.params[0] <= 1;
  return valid ? dispatch : refuse("unimplemented CSI callback: ", csi);
}

StreamVerdict checkCsi(const Csi& csi) {
  if (csi.final < counted_form_of.size() && counted_form_of[csi.final] != no_form) {
    return checkCounted(csi, counted_forms[counted_form_of[csi.final]]);
  }
  switch (csi.final) {
    case 'J':
      return checkErase(csi, "invalid erase display command: ", [](std::uint16_t p) { return p <= 3 || p == 22; });
    case 'K':
      return checkErase(csi, "invalid erase line command: ", [](std::uint16_t p) { return p <= 2; });
    case 'W':
      return checkTabulationControl(csi);
    case 'c':
      return csi.intermediates.empty() || csi.intermediates == ">" || csi.intermediates == "="
                 ? dispatch
                 : refuse("invalid device attributes command: ", csi);
    case 'g':
      return checkTabClear(csi);
    case 'h':
    case 'l':
      return checkSetMode(csi);
    case 'm':
      return checkSgr(csi);
    case 'n':
      return checkDeviceStatus(csi);
    case 'p':
      return checkModeRequest(csi);
    case 'q':
      return checkQ(csi);
    case 'r':
      return checkScrollRegion(csi);
    case 's':
      return checkS(csi);
    case 't':
      return checkWindowOperation(csi);
    case 'u':
      return checkKittyKeyboard(csi);
    case '}':
      return checkStatusDisplay(csi);
  }
  return refuse("unimplemented CSI action: ", csi);
}

// OSC ---------------------------------------------------------------------

bool isValidUtf8(std::string_view bytes) {
  std::uint8_t state = UTF8Decoder::accept;
  for (const char byte : bytes) {
    state = UTF8Decoder::transitions[state + UTF8Decoder::byte_class[std::uint8_t(byte)]];
    if (state == UTF8Decoder::reject) return false;
  }
  return state == UTF8Decoder::accept;
}

struct OscCheck {
  StreamVerdict operator()(const osc::Invalid&) const {
    log(Level::warning, stream_scope, "invalid OSC, should never happen");
    return drop;
  }
  StreamVerdict operator()(const osc::ChangeWindowTitle& title) const {
    if (isValidUtf8(title.value.view())) return dispatch;
    log(Level::warning, stream_scope, "change title request: invalid utf-8, ignoring request");
    return drop;
  }
  StreamVerdict operator()(const osc::ChangeWindowIcon& icon) const {
    log(Level::info, stream_scope, "OSC 1 (change icon) received and ignored icon={}", icon.value.view());
    return drop;
  }
  StreamVerdict operator()(const osc::MouseShape& shape) const {
    return mouseShapeFromName(shape.value.view()) ? dispatch : refuse("unknown cursor shape: ", shape.value.view());
  }
  template <class Other>
  StreamVerdict operator()(const Other&) const {
    return dispatch;
  }
};

}  // namespace

StreamVerdict checkStreamAction(const Parser::Action& action) noexcept {
  using Tag = Parser::Action::Tag;
  switch (action.tag) {
    case Tag::execute:
      return checkExecute(action.byte);
    case Tag::csi_dispatch:
      return checkCsi(action.csi);
    case Tag::esc_dispatch:
      return checkEsc(action.esc);
    case Tag::osc_dispatch:
      return std::visit(OscCheck{}, static_cast<const osc::CommandVariant&>(*action.osc));
    case Tag::print:
    case Tag::dcs_hook:
    case Tag::dcs_put:
    case Tag::dcs_unhook:
    case Tag::apc_start:
    case Tag::apc_put:
    case Tag::apc_end:
      return dispatch;
  }
  return dispatch;
}

}  // namespace nimbrel::terminal
