// OSC 133: where prompts, input and output are, and how the shell wants its
// prompts treated.

#include <array>
#include <utility>

#include "terminal/Screen.h"
#include "terminal/Terminal.h"
#include "terminal/osc/Command.h"

namespace nimbrel::terminal {
namespace {

using Action = osc::SemanticPrompt::Action;
using Kind = osc::SemanticPrompt::Kind;

// The cursor's kind of content, as cells written take it.
enum class Content : std::uint8_t { output = 0, input = 1, prompt = 2 };

// Changes only the kind of content; semantic_content_clear_eol stays as it was until an
// end-of-prompt action or a line feed sets it anew.
void setContent(Screen& screen, Content content) noexcept {
  screen.cursor.semantic_content = std::uint8_t(content);
}

// Matches the whole name, case included. An unknown name gives no value, and the callers then keep
// the setting they had.
template <class Value, std::size_t N>
std::optional<Value> lookUp(const std::array<std::pair<std::string_view, Value>, N>& choices,
                            std::string_view name) noexcept {
  for (const auto& [known, value] : choices) {
    if (known == name) return value;
  }
  return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, Terminal::PromptRedraw>, 3> redraw_values = {{
    {"1", Terminal::PromptRedraw::redraws},
    {"0", Terminal::PromptRedraw::no_redraw},
    {"last", Terminal::PromptRedraw::last_line},
}};

constexpr std::array<std::pair<std::string_view, Screen::PromptClick>, 4> cl_values = {{
    {"line", Screen::PromptClick::cl_line},
    {"m", Screen::PromptClick::cl_m},
    {"v", Screen::PromptClick::cl_v},
    {"w", Screen::PromptClick::cl_w},
}};

}  // namespace

Result<void> Terminal::semanticPrompt(const osc::SemanticPrompt& command) noexcept {
  Screen& active = screen();
  const std::string_view options = command.options_unvalidated;

  // To the start of a new line unless the cursor stands at one already.
  const auto freshLine = [&]() -> Result<void> {
    // With a left margin of 5, a cursor in column 8 or 3 gets a new line, while one in column 5 or
    // 0 is already at a start. The return precedes index because index scrolls nothing at the
    // bottom margin while the cursor is right of the right margin.
    const std::uint16_t line_start = active.cursor.x >= scrolling_region.left ? scrolling_region.left : 0;
    if (active.cursor.x == line_start) return {};
    carriageReturn();
    return index();
  };
  const auto promptStart = [&] {
    // A missing or unknown kind equals neither of the two tested below, so the row is marked as a
    // first prompt line.
    const std::optional<Kind> kind = osc::SemanticPrompt::promptKind(options);
    setContent(active, Content::prompt);
    active.semantic_prompt_seen = true;
    const bool continued = kind == Kind::continuation || kind == Kind::secondary;
    active.cursor.page_row->setSemanticPrompt(continued ? Row::SemanticPrompt::prompt_continuation
                                                        : Row::SemanticPrompt::prompt);
  };
  const auto promptOptions = [&] {
    if (const auto value = osc::SemanticPrompt::option(options, "redraw")) {
      if (const auto redraw = lookUp(redraw_values, *value)) prompt_redraw = *redraw;
    }
    // click_events=1 wins over cl, which is then not read; any other value falls through to cl.
    if (const auto value = osc::SemanticPrompt::option(options, "click_events"); value == "1") {
      active.prompt_click = Screen::PromptClick::click_events;
      return;
    }
    if (const auto value = osc::SemanticPrompt::option(options, "cl")) {
      if (const auto click = lookUp(cl_values, *value)) active.prompt_click = *click;
    }
  };

  switch (command.action) {
    case Action::fresh_line:
      return freshLine();
    case Action::fresh_line_new_prompt:
    case Action::new_command:
      // Must come first, since promptStart marks the row the cursor is on. If it fails, the error
      // is returned before any prompt state changes.
      TRY(freshLine());
      promptStart();
      promptOptions();
      return {};
    // Starts no new line, and of the options only the prompt kind is used.
    case Action::prompt_start:
      promptStart();
      return {};
    case Action::end_prompt_start_input:
    case Action::end_prompt_start_input_terminate_eol:
      setContent(active, Content::input);
      // Assigned for both actions, so the plain one clears a flag left by the other.
      active.cursor.semantic_content_clear_eol = command.action == Action::end_prompt_start_input_terminate_eol;
      return {};
    case Action::end_input_start_output:
      setContent(active, Content::output);
      // A line feed in a prompt marks the row it enters as a continuation. Output starting in
      // column 0 takes that row over, so the mark goes; further right, the row keeps it.
      if (active.cursor.x == 0 && active.cursor.page_row->semanticPrompt() != Row::SemanticPrompt::none) {
        active.cursor.page_row->setSemanticPrompt(Row::SemanticPrompt::none);
      }
      return {};
    case Action::end_command:
      setContent(active, Content::output);
      return {};
  }
  return {};
}

}  // namespace nimbrel::terminal
