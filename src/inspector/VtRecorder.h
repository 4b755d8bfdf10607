#pragma once

// The handler of the inspector's recording stream, which reads every byte of
// a child's output just before the io stream does. It turns each parser
// action into an event of the inspector's ring and never touches the
// terminal: text and the controls in it are dropped, and a recorded action
// goes only through the checks every stream makes, so their log lines are
// written once more for the actions the inspector shows.
//
// Every action offered while the recorder is linked takes one sequence
// number, recorded or not, so the inspector shows the gaps: paused,
// excluded, filtered out, DCS and APC payload bytes, and actions lost for
// want of memory.

#include <cstdint>
#include <optional>

#include "base/Allocator.h"
#include "base/Error.h"
#include "inspector/ActionTagSet.h"
#include "inspector/VtEventRing.h"
#include "terminal/Parser.h"
#include "terminal/Terminal.h"
#include "terminal/TerminalStream.h"

struct ImGuiTextFilter;

namespace nimbrel::inspector {

class VtRecorder {
 public:
  // What the recorder works with, linked by the feed for one byte only: it
  // holds nothing of the surface between bytes.
  struct Links {
    // The parent of each event's arena.
    Allocator& allocator;
    // Whose cursor and scrolling region the events copy.
    const terminal::Terminal& terminal;
    VtEventRing& events;
    // The inspector's settings.
    const ImGuiTextFilter& text_filter;
    const ActionTagSet& excluded_kinds;
    const bool& paused;
    // The number the next action offered takes.
    std::uint64_t& next_seq;
  };

  // Set while a byte is recorded: the recorder is active.
  std::optional<Links> links;

  // Records the action as an event unless it is left out. True when it was
  // stored, and the stream's checks are to run for it; OutOfMemory when the
  // event could not be built or kept.
  [[nodiscard]] Result<bool> recordAction(const terminal::Parser::Action& action) noexcept;

  // -- What the stream hands over --

  void dispatch(const terminal::Parser::Action& action) noexcept;
  // A C0 control met in text: only the warning for those no stream carries out.
  void execute(std::uint8_t byte) noexcept;
  void print(char32_t) noexcept {}
  void horizontalTab(std::uint16_t) noexcept {}
  void linefeed() noexcept {}
  void carriageReturn() noexcept {}

 private:
  [[nodiscard]] Result<VtEventPtr> buildEvent(const terminal::Parser::Action& action, std::uint64_t seq) noexcept;
  // Whether the text filter passes the event's text, or else one of its
  // metadata keys or values.
  bool passes(const VtEvent& event) const noexcept;
};

using VtStream = terminal::TerminalStream<VtRecorder>;

// One byte of child output through the recording stream, taken as the io
// stream will take it next.
void recordByte(VtStream& stream, std::uint8_t byte) noexcept;

}  // namespace nimbrel::inspector
