/*
 * Turns what the process table reports into child maps, descendant lists and samples of single
 * processes. A child map comes either from one whole listing or from a walk below given roots, and
 * the descendant walk takes either kind. A sample joins the task's figures with the parsed
 * argument area when that is asked for, and the same parser serves callers who want the arguments
 * alone.
 */
#include "terminal/runtime/ProcessSampler.h"

#include <algorithm>
#include <unordered_set>

#include "base/Utf8.h"

namespace vorlix {
namespace {

bool isKeptVariable(std::string_view name) {
  return std::find(ProcessSampler::environmentKeys.begin(), ProcessSampler::environmentKeys.end(), name) !=
         ProcessSampler::environmentKeys.end();
}

std::optional<std::string> argumentText(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string& program = arguments.front();
  const std::size_t slash = program.rfind('/');
  std::string text = slash == std::string::npos ? program : program.substr(slash + 1);
  // Each later argument brings its own blank, so an empty one still shows as two blanks in a row.
  for (std::size_t i = 1; i < arguments.size(); ++i) (text += ' ') += arguments[i];
  // The limit counts characters while resize takes bytes, so the prefix length is worked out first
  // and no UTF-8 sequence is cut in half.
  text.resize(utf8PrefixLength(text, ProcessSampler::argumentTextLimit));
  return text;
}

}  // namespace

ProcessSampler::ChildrenMap ProcessSampler::childrenByParent(const ProcessList& processes) {
  ChildrenMap children;
  for (const ProcessPair& process : processes) children[process.ppid].push_back(process.pid);
  return children;
}

ProcessSampler::ChildrenMap ProcessSampler::childrenBelow(const std::vector<std::int32_t>& roots) const {
  ChildrenMap children;
  std::vector<std::int32_t> todo = roots;
  while (!todo.empty()) {
    const std::int32_t pid = todo.back();
    todo.pop_back();
    // A pid already in the map was read before; skipping it ends the walk when parents form a loop
    // or one root lies under another.
    if (pid < 1 || children.contains(pid)) continue;
    std::optional<std::vector<std::int32_t>> below = table_.children(pid);
    // One pid whose children cannot be told drops the partial map for one of the whole table,
    // which may hold parents outside the roots.
    if (!below) return childrenByParent(listProcesses());
    // The children are copied to the work list before the next line moves them into the map.
    todo.insert(todo.end(), below->begin(), below->end());
    children.emplace(pid, std::move(*below));
  }
  return children;
}

std::vector<std::int32_t> ProcessSampler::descendants(std::int32_t root, const ChildrenMap& children) {
  std::vector<std::int32_t> found;
  if (root < 1) return found;
  // The root counts as visited from the start, so a loop leading back to it does not list it as
  // its own descendant.
  std::unordered_set<std::int32_t> visited{root};
  std::vector<std::int32_t> stack{root};
  while (!stack.empty()) {
    const std::int32_t pid = stack.back();
    stack.pop_back();
    const auto entry = children.find(pid);
    if (entry == children.end()) continue;
    for (const std::int32_t child : entry->second) {
      if (!visited.insert(child).second) continue;
      found.push_back(child);
      stack.push_back(child);
    }
  }
  return found;
}

std::optional<ProcessSampler::Sample> ProcessSampler::sample(std::int32_t pid, bool includeArguments) const {
  // One handle for both queries, so that they read the same process.
  const std::unique_ptr<ProcessTable::Process> process = table_.open(pid);
  if (!process) return std::nullopt;
  std::optional<TaskInfo> task = process->taskInfo();
  if (!task) return std::nullopt;
  Sample sample{.pid = pid,
                .ppid = task->ppid,
                .cpuTimeNs = task->cpuTimeNs,
                .rss = task->residentBytes,
                .command = std::move(task->command),
                .argvString = std::nullopt,
                .environment = {},
                .startTime = static_cast<double>(task->startTime)};
  if (includeArguments) {
    // A process whose argument area cannot be read still gives a sample, with no text and an empty
    // environment.
    if (const std::optional<ArgumentArea> area = process->argumentArea()) {
      ArgumentsAndEnvironment parsed = parseArgumentArea(*area);
      sample.argvString = std::move(parsed.argvString);
      sample.environment = std::move(parsed.environment);
    }
  }
  return sample;
}

ProcessSampler::ArgumentsAndEnvironment ProcessSampler::argumentsAndEnvironment(std::int32_t pid) const {
  const std::unique_ptr<ProcessTable::Process> process = table_.open(pid);
  const std::optional<ArgumentArea> area = process ? process->argumentArea() : std::nullopt;
  return area ? parseArgumentArea(*area) : ArgumentsAndEnvironment{};
}

ProcessSampler::ArgumentsAndEnvironment ProcessSampler::parseArgumentArea(const ArgumentArea& area) {
  ArgumentsAndEnvironment parsed{.argvString = argumentText(area.arguments), .environment = {}};
  for (const std::string& variable : area.environment) {
    const std::size_t equals = variable.find('=');
    if (equals == std::string::npos) continue;
    std::string name = variable.substr(0, equals);
    // Assigning over an existing entry is what lets a later duplicate win; a plain insert would
    // keep the first.
    if (isKeptVariable(name)) parsed.environment.insert_or_assign(std::move(name), variable.substr(equals + 1));
  }
  return parsed;
}

}  // namespace vorlix
