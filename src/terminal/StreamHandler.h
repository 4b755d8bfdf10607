#pragma once

// The receiving end of the terminal-only stream: applies each parser action
// to one terminal, answers the queries it can through optional callbacks and
// drops the rest. With no callbacks at all it is a pure screen updater:
// nothing is written back and the bell is silent.
//
// Every callback gets the handler itself, so an owner that derives from it
// reaches its own state. Bytes a callback returns are read only during the
// call that asked for them.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "terminal/ControlFunctions.h"
#include "terminal/CursorShape.h"
#include "terminal/Modes.h"
#include "platform/Environment.h"
#include "platform/log/Log.h"
#include "terminal/Parser.h"
#include "terminal/Terminal.h"
#include "terminal/kitty/ApcHandler.h"

namespace nimbrel::terminal::osc {
struct Command;
struct ColorOperation;
struct SemanticPrompt;
}  // namespace nimbrel::terminal::osc
namespace nimbrel::terminal::kitty::color {
struct OSC;
}

namespace nimbrel::terminal {

// The values of the device attributes replies.
struct DeviceAttributes {
  struct Primary {
    std::uint16_t conformance_level = 0;
    std::span<const std::uint16_t> features;  // borrowed from the owner
  };
  struct Secondary {
    std::uint16_t device_type = 0;
    std::uint16_t firmware_version = 0;
    std::uint16_t rom_cartridge = 0;
  };
  struct Tertiary {
    std::uint32_t unit_id = 0;
  };

  Primary primary;
  Secondary secondary;
  Tertiary tertiary;
};

// The size the size reports give.
struct SizeReportSize {
  std::uint32_t cell_width = 0;  // pixels of one cell
  std::uint32_t cell_height = 0;
  std::uint16_t rows = 0;  // cells
  std::uint16_t columns = 0;
};

class StreamHandler {
 public:
  enum class DeviceAttributesRequest : std::uint8_t { primary, secondary, tertiary };
  enum class SizeReport : std::uint8_t { text_area_pixels, cell_size, text_area_cells, title };
  // A device status request: the number, with this bit for the "?" form.
  static constexpr std::uint16_t dec_status = 0x8000;

  explicit StreamHandler(Terminal& terminal) noexcept : terminal(terminal) {}

  Terminal& terminal;
  void (*write_pty)(StreamHandler&, std::string_view bytes) = nullptr;
  void (*bell)(StreamHandler&) = nullptr;
  // True for dark, false for light, none when unknown.
  std::optional<bool> (*color_scheme)(StreamHandler&) = nullptr;
  DeviceAttributes (*device_attributes)(StreamHandler&) = nullptr;
  std::string_view (*enquiry)(StreamHandler&) = nullptr;
  std::optional<SizeReportSize> (*size)(StreamHandler&) = nullptr;
  void (*title_changed)(StreamHandler&) = nullptr;
  std::string_view (*xtversion)(StreamHandler&) = nullptr;
  // Recognises and parses the APC strings; its graphics commands run on the
  // active screen, whose storage reads no medium but the payload itself.
  apc::Handler apc;
  // Where a graphics command would look for a temporary folder.
  const platform::Environment* environment = &platform::processEnvironment();

  // -- What the stream hands over --

  // A code point of text.
  void print(char32_t codepoint) noexcept;
  // Code points of text, each U+0020 to U+00FF, printed as print would
  // print them one by one.
  void printRun(std::span<const char32_t> run) noexcept;
  // Code points of text, each above U+00FF, printed as print would print
  // them one by one.
  void printWideRun(std::span<const char32_t> run) noexcept;
  // A C0 control met in text or inside a sequence, or a C1 control
  // (StreamDispatch.h, which a handler deriving from this one instantiates
  // for itself, so that its own operations are the ones called).
  void execute(std::uint8_t byte) noexcept;
  // Any action of the parser: checked, then carried out.
  void dispatch(const Parser::Action& action) noexcept;
  // An SGR sequence of the common plain form at the start of `bytes` (from
  // its ESC), carried out as dispatch would carry it out: its length, or 0
  // when the bytes are for the parser (sgr/PlainSequence.h).
  std::size_t plainSgr(std::span<const std::uint8_t> bytes) noexcept;
  // SGR: the attributes of one sequence on the cursor's style; unknown ones
  // change nothing.
  void setAttributes(std::span<const std::uint16_t> params, SgrIterator::Separators separators) noexcept {
    terminal.screen().setAttributes(params, separators, attribute_failed);
  }

  // -- Operations with behaviour of their own (StreamHandler.cpp) --

  // Prints the last printed character `count` times, at least once; the work
  // is bounded by the screen's size, and by a row or two of prints on a
  // screen that shows the character already (StreamPrintRepeat.cpp).
  void printRepeat(std::uint16_t count) noexcept;
  void linefeed() noexcept;
  void carriageReturn() noexcept { terminal.carriageReturn(); }
  void index() noexcept;
  void nextLine() noexcept;
  void scrollUp(std::uint16_t count) noexcept;
  // ED 2: the whole screen, protected cells kept when `protected_`.
  void eraseDisplayComplete(bool protected_) noexcept { terminal.eraseDisplay(EraseDisplay::complete, protected_); }
  void decaln() noexcept;
  void ringBell() noexcept {
    if (bell != nullptr) bell(*this);
  }
  // RIS.
  void fullReset() noexcept { terminal.fullReset(); }
  void horizontalTab(std::uint16_t count) noexcept;
  void horizontalTabBack(std::uint16_t count) noexcept;
  void clearAllTabstops() noexcept;
  void setMode(Mode mode) noexcept;
  void resetMode(Mode mode) noexcept;
  void restoreMode(Mode mode) noexcept;
  [[nodiscard]] Result<void> applyMode(Mode mode, bool on) noexcept;
  // Stores a title of UTF-8 bytes, cut to max_title_length at a character
  // boundary, and tells title_changed.
  void setTitle(std::string_view title) noexcept;
  // The active screen's cursor shape and the cursor_blinking mode, as
  // DECSCUSR's style number (0 to 6) gives them.
  void setCursorStyle(std::uint16_t style) noexcept;
  // -- OSC commands (StreamOsc.cpp) --

  // A finished OSC command, once the stream's check accepts it.
  void oscDispatch(const osc::Command& command) noexcept;
  void semanticPrompt(const osc::SemanticPrompt& command) noexcept;
  void startHyperlink(std::string_view uri, std::optional<std::string_view> id) noexcept;
  // Palette and dynamic colour changes, OSC 4, 10 to 12, 104 and 110 to 112.
  void colorOperation(const osc::ColorOperation& operation) noexcept;
  // The kitty colour protocol, OSC 21: its sets and resets.
  void kittyColorReport(const kitty::color::OSC& list) noexcept;

  // DCS strings are consumed and dropped here; the io stream answers the
  // requests they carry.
  void dcsHook(const Parser::DcsRecord&) noexcept {}
  void dcsPut(std::uint8_t) noexcept {}
  void dcsUnhook() noexcept {}

  // An APC string begins; one left unterminated is dropped.
  void apcStart() noexcept { apc.start(); }
  // The APC string has ended: a graphics command in it runs, and its reply
  // goes back to the client (StreamApc.cpp).
  void apcEnd() noexcept;
  // Runs the graphics command of the APC string that has ended, if there is
  // one, and writes its reply into `buffer`: empty when there is nothing to
  // answer; the writer's error when the reply does not fit.
  [[nodiscard]] Result<std::string_view> runGraphicsCommand(std::span<char> buffer) noexcept;

  // -- Replies (StreamReplies.cpp) --

  void enquiryReply() noexcept;
  void deviceAttributes(DeviceAttributesRequest request) noexcept;
  void deviceStatus(std::uint16_t request) noexcept;
  void xtversionReply() noexcept;
  void requestMode(Mode mode) noexcept;
  void requestModeUnknown(std::uint16_t number, bool ansi) noexcept;
  void sizeReport(SizeReport kind) noexcept;
  void kittyKeyboardQuery() noexcept;

 protected:
  // The scope of the handler's own log lines.
  Scope log_scope = "stream_terminal";
  // Told of an SGR attribute whose style could not be registered; none
  // drops the failure, the cursor keeping the style it fell back to.
  Screen::AttributeFailed attribute_failed = nullptr;

  // A failed terminal operation is logged and goes no further: the stream
  // carries on with the next byte.
  void report(std::string_view action, const Result<void>& result) const noexcept;

 private:
  void titleReport() noexcept;
  void reply(std::string_view bytes) noexcept {
    if (write_pty != nullptr) write_pty(*this, bytes);
  }
};

}  // namespace nimbrel::terminal
