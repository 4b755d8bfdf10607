#include "terminal/osc/Parser.h"

#include <utility>

#include "platform/log/Log.h"
#include "terminal/osc/CommandParsers.h"

namespace nimbrel::terminal::osc {

namespace {

// What a ";" after the number does.
enum class OnSemicolon : std::uint8_t {
  refuse,              // the number is no command: the string is invalid
  fixed,               // capture into the fixed buffer
  fixed_if_allocator,  // the same, but the command needs an allocator
  growable,            // capture into the growable buffer when there is an allocator
};

struct FamilyTraits {
  OnSemicolon on_semicolon;
  bool needs_capture;  // without a ";" the string fails
  bool terminated;     // the command's strings need a 0 byte after the text
};

constexpr FamilyTraits traitsOf(Family family) {
  switch (family) {
    case Family::none:
      return {OnSemicolon::refuse, false, false};
    case Family::window_title:
    case Family::window_icon:
    case Family::report_pwd:
    case Family::hyperlink:
    case Family::mouse_shape:
    case Family::rxvt_extension:
    case Family::iterm2:
      return {OnSemicolon::fixed, true, true};
    case Family::conemu:
    case Family::semantic_prompt:
    case Family::context_signal:
      return {OnSemicolon::fixed, true, false};
    case Family::color_operation:
      return {OnSemicolon::fixed_if_allocator, false, false};
    case Family::kitty_color:
      return {OnSemicolon::fixed_if_allocator, true, false};
    case Family::clipboard:
    case Family::text_sizing:
      return {OnSemicolon::growable, true, true};
    case Family::kitty_clipboard:
      return {OnSemicolon::growable, true, false};
  }
  return {OnSemicolon::refuse, false, false};
}

}  // namespace

Parser::~Parser() {
  releaseCommand();
  capture_.release();
}

void Parser::reset() {
  releaseCommand();
  capture_.release();
  state_ = State::start;
}

void Parser::next(std::uint8_t byte) {
  if (state_ == State::invalid) return;
  if (capture_.sink() != Capture::Sink::none) {
    if (!capture_.append(char(byte))) state_ = State::invalid;
  } else if (byte == ';') {
    startCapture();
  } else if (byte >= '0' && byte <= '9') {
    state_ = afterDigit(state_, char(byte));
  } else {
    state_ = State::invalid;
  }
}

void Parser::startCapture() {
  switch (traitsOf(stateFamily(state_)).on_semicolon) {
    case OnSemicolon::refuse:
      state_ = State::invalid;
      return;
    case OnSemicolon::fixed:
      capture_.useFixed();
      return;
    case OnSemicolon::fixed_if_allocator:
      if (alloc_ != nullptr) {
        capture_.useFixed();
        return;
      }
      log(Level::warning, "osc", "An allocator is required to process OSC {} but none was provided.",
          stateName(state_));
      state_ = State::invalid;
      return;
    case OnSemicolon::growable:
      capture_.useGrowable(alloc_, stateName(state_));
      return;
  }
}

const Command* Parser::end(std::optional<std::uint8_t> terminator) {
  std::optional<Command> built = build(terminator == 0x07 ? Terminator::bel : Terminator::st);
  if (!built) {
    state_ = State::invalid;
    return nullptr;
  }
  command_ = std::move(*built);
  return std::holds_alternative<Invalid>(command_) ? nullptr : &command_;
}

std::optional<Command> Parser::build(Terminator terminator) {
  const Family family = stateFamily(state_);
  const FamilyTraits traits = traitsOf(family);
  if (traits.on_semicolon == OnSemicolon::fixed_if_allocator && alloc_ == nullptr) return std::nullopt;
  if (traits.needs_capture && capture_.sink() == Capture::Sink::none) return std::nullopt;
  if (traits.terminated && !capture_.terminate()) return std::nullopt;
  return buildFromCapture(family, terminator);
}

std::optional<Command> Parser::buildFromCapture(Family family, Terminator terminator) {
  const std::span<char> text = capture_.text();
  const TerminatedString whole(asView(text));
  switch (family) {
    case Family::none:
      return Invalid{};
    case Family::window_title:
      return ChangeWindowTitle{whole};
    case Family::window_icon:
      return ChangeWindowIcon{whole};
    case Family::report_pwd:
      return ReportPwd{whole};
    case Family::mouse_shape:
      return MouseShape{whole};
    case Family::color_operation:
      return parseColorOperation(*alloc_, state_, asView(text), terminator);
    case Family::kitty_color:
      return parseKittyColorProtocol(*alloc_, asView(text), terminator);
    case Family::hyperlink:
      return parseHyperlink(text);
    case Family::conemu:
      return parseConEmu(capture_);
    case Family::clipboard:
      return parseClipboard(asView(text));
    case Family::text_sizing:
      return parseTextSizing(asView(text));
    case Family::semantic_prompt:
      return parseSemanticPrompt(asView(text));
    case Family::rxvt_extension:
      return parseRxvtExtension(text);
    case Family::iterm2:
      return parseITerm2(text);
    case Family::context_signal:
      return parseContextSignal(asView(text));
    case Family::kitty_clipboard:
      return parseKittyClipboard(asView(text), terminator);
  }
  return Invalid{};
}

void Parser::releaseCommand() {
  if (alloc_ != nullptr) {
    if (auto* operation = std::get_if<ColorOperation>(&command_)) operation->requests.release(*alloc_);
    if (auto* kitty = std::get_if<KittyColorProtocol>(&command_)) kitty->list.release(*alloc_);
  }
  command_ = Invalid{};
}

}  // namespace nimbrel::terminal::osc
