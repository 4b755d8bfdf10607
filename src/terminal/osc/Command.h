#pragma once

// The commands OSC strings yield. Their strings are pieces of the parser's
// capture buffer: they stay valid until the parser is reset or destroyed, and
// a consumer that keeps one longer copies it. The lists of the colour
// commands are the parser's too, freed when it is reset: a command moves but
// never copies.

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "terminal/osc/ColorOperation.h"
#include "terminal/osc/KittyColor.h"
#include "terminal/osc/TerminatedString.h"
#include "terminal/osc/Terminator.h"

namespace nimbrel::terminal::osc {

// The state after a reset; never returned by the parser.
struct Invalid {
  bool operator==(const Invalid&) const = default;
};

// OSC 0 and 2.
struct ChangeWindowTitle {
  TerminatedString value;

  bool operator==(const ChangeWindowTitle&) const = default;
};

// OSC 1.
struct ChangeWindowIcon {
  TerminatedString value;

  bool operator==(const ChangeWindowIcon&) const = default;
};

// OSC 133, and OSC 9 with 12.
struct SemanticPrompt {
  enum class Action : std::uint8_t {
    fresh_line,                            // L
    fresh_line_new_prompt,                 // A
    new_command,                           // N
    prompt_start,                          // P
    end_prompt_start_input,                // B
    end_prompt_start_input_terminate_eol,  // I
    end_input_start_output,                // C
    end_command,                           // D
  };

  // What the prompt is, by the option "k".
  enum class Kind : std::uint8_t {
    initial,       // i
    right,         // r
    continuation,  // c
    secondary,     // s
  };

  Action action;
  std::string_view options_unvalidated;

  // The kind the first "k" option names; none when there is no such option
  // or it is not "k=" and one known letter (SemanticPromptOptions.cpp).
  static std::optional<Kind> promptKind(std::string_view options) noexcept;
  // The value of the first "key=value" option with `key`; options without
  // "=" are passed over.
  static std::optional<std::string_view> option(std::string_view options, std::string_view key) noexcept;

  bool operator==(const SemanticPrompt&) const = default;
};

// OSC 52, and OSC 1337 Copy.
struct ClipboardContents {
  char kind;              // the clipboard's letter, "c" when none was given
  TerminatedString data;  // still encoded; "?" asks for the contents

  bool operator==(const ClipboardContents&) const = default;
};

// OSC 7, OSC 9 with 9, and OSC 1337 CurrentDir.
struct ReportPwd {
  TerminatedString value;

  bool operator==(const ReportPwd&) const = default;
};

// OSC 22: a pointer shape name.
struct MouseShape {
  TerminatedString value;

  bool operator==(const MouseShape&) const = default;
};

// OSC 21.
using KittyColorProtocol = kitty::color::OSC;

// OSC 9 and OSC 777 notify.
struct ShowDesktopNotification {
  TerminatedString title;
  TerminatedString body;

  bool operator==(const ShowDesktopNotification&) const = default;
};

// OSC 8 with a URI.
struct HyperlinkStart {
  std::optional<TerminatedString> id;  // none: the link has no explicit id
  TerminatedString uri;

  bool operator==(const HyperlinkStart&) const = default;
};

// OSC 8 with neither URI nor id.
struct HyperlinkEnd {
  bool operator==(const HyperlinkEnd&) const = default;
};

// The ConEmu extensions of OSC 9, by their sub-command numbers.
struct ConemuSleep {  // 1
  std::uint16_t duration_ms;

  bool operator==(const ConemuSleep&) const = default;
};

struct ConemuShowMessageBox {  // 2
  TerminatedString value;

  bool operator==(const ConemuShowMessageBox&) const = default;
};

struct ConemuChangeTabTitle {             // 3
  std::optional<TerminatedString> value;  // none: back to the default title

  bool operator==(const ConemuChangeTabTitle&) const = default;
};

struct ConemuProgressReport {  // 4
  enum class State : std::uint8_t { remove, set, error, indeterminate, pause };

  State state;
  std::optional<std::uint8_t> progress;  // a percentage, 0 to 100

  bool operator==(const ConemuProgressReport&) const = default;
};

struct ConemuWaitInput {  // 5
  bool operator==(const ConemuWaitInput&) const = default;
};

struct ConemuGuimacro {  // 6
  TerminatedString value;

  bool operator==(const ConemuGuimacro&) const = default;
};

struct ConemuRunProcess {  // 7
  TerminatedString value;

  bool operator==(const ConemuRunProcess&) const = default;
};

struct ConemuOutputEnvironmentVariable {  // 8
  TerminatedString value;

  bool operator==(const ConemuOutputEnvironmentVariable&) const = default;
};

struct ConemuXtermEmulation {  // 10
  std::optional<bool> keyboard;
  std::optional<bool> output;

  bool operator==(const ConemuXtermEmulation&) const = default;
};

struct ConemuComment {  // 11
  TerminatedString value;

  bool operator==(const ConemuComment&) const = default;
};

// OSC 66: kitty's text sizing protocol.
struct KittyTextSizing {
  enum class VAlign : std::uint8_t { top, bottom, center };
  enum class HAlign : std::uint8_t { left, right, center };

  static constexpr std::size_t max_payload_bytes = 4096;

  std::uint8_t scale = 1;        // 1 to 7
  std::uint8_t width = 0;        // 0 to 7
  std::uint8_t numerator = 0;    // 0 to 15
  std::uint8_t denominator = 0;  // 0 to 15
  VAlign valign = VAlign::top;
  HAlign halign = HAlign::left;
  TerminatedString text;

  bool operator==(const KittyTextSizing&) const = default;
};

// OSC 5522: kitty's clipboard protocol.
struct KittyClipboardProtocol {
  std::string_view metadata;
  std::optional<std::string_view> payload;
  Terminator terminator;

  bool operator==(const KittyClipboardProtocol&) const = default;
};

// OSC 3008.
struct ContextSignal {
  enum class Action : std::uint8_t { start, end };

  static constexpr std::size_t max_id_bytes = 64;

  Action action;
  std::string_view id;  // 1 to 64 printable ASCII bytes
  std::string_view metadata;

  bool operator==(const ContextSignal&) const = default;
};

// The alternatives are in the order of the command tags, so index() is the tag.
using CommandVariant =
    std::variant<Invalid, ChangeWindowTitle, ChangeWindowIcon, SemanticPrompt, ClipboardContents, ReportPwd,
                 MouseShape, ColorOperation, KittyColorProtocol, ShowDesktopNotification, HyperlinkStart,
                 HyperlinkEnd, ConemuSleep, ConemuShowMessageBox, ConemuChangeTabTitle, ConemuProgressReport,
                 ConemuWaitInput, ConemuGuimacro, ConemuRunProcess, ConemuOutputEnvironmentVariable,
                 ConemuXtermEmulation, ConemuComment, KittyTextSizing, KittyClipboardProtocol, ContextSignal>;

static_assert(std::variant_size_v<CommandVariant> == 25);

// A struct rather than an alias, so that other headers can declare it ahead.
struct Command : CommandVariant {
  using CommandVariant::CommandVariant;
};

}  // namespace nimbrel::terminal::osc
