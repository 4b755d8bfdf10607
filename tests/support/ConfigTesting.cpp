/*
 * Turns a configuration record into plain values a test can compare, and builds such a record from
 * a list of arguments. The readers walk the keys, diagnostics or replay steps in order and return
 * one string or view per entry found. Going the other way, the list is fed through the argument
 * parser by a small source adapter, so the record it fills can be handed to the readers.
 */
#include "support/ConfigTesting.h"

#include <array>

#include "base/TestWriters.h"
#include "config/Args.h"

namespace nimbrel::testing {

std::vector<std::string_view> changedKeys(const config::Config& reference, const config::Config& candidate) {
  std::vector<std::string_view> changed;
  for (std::size_t i = 0; i < config::key_count; ++i) {
    // The views refer to the entries of config::key_names, not to either record.
    if (config::Config::changed(reference, candidate, config::Key(i))) changed.push_back(config::key_names[i]);
  }
  return changed;
}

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

// Visitor for one replay step. A step type added to the variant needs its own overload here, or
// std::visit does not compile.
struct StepText {
  std::string operator()(const config::Replay::Arg& step) const { return std::string(step.arg); }
  std::string operator()(const config::Replay::Expand& step) const { return "expand:" + std::string(step.base); }
  std::string operator()(const config::Replay::ConditionalArg& step) const {
    // Conditions a=b and c!=d with the argument --k=v give "if a=b c!=d:--k=v".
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

namespace {

class ArgumentList final : public cli::args::Source {
 public:
  // Owns the list of views but not their characters, which must stay alive while the parser reads
  // them.
  explicit ArgumentList(std::vector<std::string_view> arguments) : arguments_(std::move(arguments)) {}

  std::optional<std::string_view> next() noexcept override {
    if (next_ == arguments_.size()) return std::nullopt;
    return arguments_[next_++];
  }
  config::Diagnostic::Location location() const noexcept override { return config::Diagnostic::None{}; }

 private:
  std::vector<std::string_view> arguments_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<config::Config> configFromArgs(std::vector<std::string_view> arguments, Allocator& backing) {
  Result<std::unique_ptr<config::Config>> made = config::Config::makeDefault(backing);
  if (!made) return nullptr;
  std::unique_ptr<config::Config> config = std::move(*made);
  ArgumentList source(std::move(arguments));
  // A failed parse drops the partly filled record, so a caller gets a complete one or null.
  if (!cli::args::parse(*config, source)) return nullptr;
  return config;
}

}  // namespace nimbrel::testing
