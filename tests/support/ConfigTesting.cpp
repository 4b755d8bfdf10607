#include "support/ConfigTesting.h"

#include <array>

#include "input/TestWriters.h"

namespace nimbrel::testing {

std::vector<std::string> diagnosticLines(const config::Config& config) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < config._diagnostics.size(); ++i) lines.emplace_back(config._diagnostics.text(i));
  return lines;
}

namespace {

std::string conditionText(const config::Condition& condition) {
  return std::string(input::enumName(condition.key)) + (condition.op == config::Condition::Op::eq ? "=" : "!=") +
         std::string(condition.value);
}

struct StepText {
  std::string operator()(const config::Replay::Arg& step) const { return std::string(step.arg); }
  std::string operator()(const config::Replay::Expand& step) const { return "expand:" + std::string(step.base); }
  std::string operator()(const config::Replay::ConditionalArg& step) const {
    std::string text = "if";
    for (const config::Condition& condition : step.conditions) text += " " + conditionText(condition);
    return text + ":" + std::string(step.arg);
  }
  std::string operator()(const config::Replay::DiagnosticStep& step) const {
    input::testing::StringWriter out;
    (void)step.diagnostic.format(out);
    return "diagnostic:" + out.text;
  }
  std::string operator()(const config::Replay::CommandMarker&) const { return "-e"; }
};

}  // namespace

std::vector<std::string> stepTexts(const config::Config& config) {
  std::vector<std::string> texts;
  for (const config::Replay::Step& step : config._replay_steps.items()) texts.push_back(std::visit(StepText{}, step));
  return texts;
}

}  // namespace nimbrel::testing
