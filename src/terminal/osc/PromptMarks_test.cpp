// OSC 133 (prompt marks) and OSC 3008 (context signals).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using Action = SemanticPrompt::Action;

TEST(SemanticPromptTest, Marks) {
  const std::pair<std::string_view, std::optional<Command>> cases[] = {
      {"A", SemanticPrompt{Action::fresh_line_new_prompt, ""}},
      {"D;0", SemanticPrompt{Action::end_command, "0"}},
      {"L", SemanticPrompt{Action::fresh_line, ""}},
      {"N", SemanticPrompt{Action::new_command, ""}},
      {"P;k=s", SemanticPrompt{Action::prompt_start, "k=s"}},
      {"B", SemanticPrompt{Action::end_prompt_start_input, ""}},
      {"I", SemanticPrompt{Action::end_prompt_start_input_terminate_eol, ""}},
      {"C;", SemanticPrompt{Action::end_input_start_output, ""}},
      {"L;x", std::nullopt},
      {"Ax", std::nullopt},
      {"Z", std::nullopt},
      {"a", std::nullopt},
      {"", std::nullopt},
  };
  Parser parser;
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(parsedCommand(parser, "133;" + std::string(text)), expected) << text;
    if (!expected) {
      EXPECT_EQ(parser.state(), State::invalid) << text;
    }
  }
  EXPECT_EQ(parseString(parser, "133"), nullptr);
}

TEST(ContextSignalTest, Signals) {
  const std::string id64(64, 'i');
  const std::string id65(65, 'i');
  struct Case {
    std::string text;
    std::optional<Command> expected;
    std::string warning;  // written in scope osc_context_signal
  };
  const Case cases[] = {
      {"start=abc", ContextSignal{ContextSignal::Action::start, "abc", ""}, ""},
      {"end=abc;exit=0", ContextSignal{ContextSignal::Action::end, "abc", "exit=0"}, ""},
      {"start=" + id64, ContextSignal{ContextSignal::Action::start, id64, ""}, ""},
      {"start=~ !;", ContextSignal{ContextSignal::Action::start, "~ !", ""}, ""},
      {"start=", std::nullopt, "OSC 3008: missing context ID"},
      {"start=;x", std::nullopt, "OSC 3008: context ID length 0 out of range (1-64)"},
      {"start=" + id65, std::nullopt, "OSC 3008: context ID length 65 out of range (1-64)"},
      {"start=a\tb", std::nullopt, "OSC 3008: invalid character 0x9 in context ID"},
      {"start=a\x7f", std::nullopt, "OSC 3008: invalid character 0x7f in context ID"},
      {"begin=1", std::nullopt, "OSC 3008: expected 'start=' or 'end=' prefix, got: begin=1"},
      {"begin=123456", std::nullopt, "OSC 3008: expected 'start=' or 'end=' prefix, got: begin=1234"},
      {"START=a", std::nullopt, "OSC 3008: expected 'start=' or 'end=' prefix, got: START=a"},
      {"", std::nullopt, ""},
  };
  nimbrel::testing::LogCapture log;
  Parser parser;
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(parsedCommand(parser, "3008;" + c.text), c.expected) << c.text;
    const std::vector<std::string> expected_log =
        c.warning.empty() ? std::vector<std::string>{}
                          : std::vector{"warning(osc_context_signal): " + c.warning};
    EXPECT_EQ(log.lines(), expected_log) << c.text;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::osc
