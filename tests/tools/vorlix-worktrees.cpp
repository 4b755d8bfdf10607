// vorlix-worktrees: the worktree runner's operations from the command line,
// one JSON value on standard output, for tests and reviewers.
//
//   vorlix-worktrees validate NAME                   the broken rule's text, or null
//   vorlix-worktrees describe JSON-RESULT [LABEL]    a git run's failure text
//   vorlix-worktrees glob PATTERN TEXT               whether the pattern matches
//   vorlix-worktrees matches PATH GLOB...            whether any glob takes the path
//   vorlix-worktrees parse                           the worktrees of porcelain on stdin
//   vorlix-worktrees list REPO                       the repository's worktrees, or null
//   vorlix-worktrees create JSON                     makes a worktree; prints the outcome
//   vorlix-worktrees rollback REPO OUTCOME-JSON      undoes a creation
//   vorlix-worktrees remove REPO FOLDER              removes a worktree and its folder
//   vorlix-worktrees delete-branch REPO [--force] BRANCH   null, or why not
//   vorlix-worktrees uncommitted DIR                 whether it has changes, or null
//   vorlix-worktrees branches REPO                   the branches, newest first
//   vorlix-worktrees rename REPO OLD NEW             whether git renamed it
//   vorlix-worktrees fetch DIR                       null, or why not
//   vorlix-worktrees current DIR | default REPO      a branch, or null
//   vorlix-worktrees changed DIR                     porcelain status lines, or null
//   vorlix-worktrees commit DIR MESSAGE              the new commit's hash
//   vorlix-worktrees push DIR                        the push's result
//
// A thrown error prints {"error":CASE,"text":DESCRIPTION} and exits 1; a bad
// command line exits 2.

#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "projects/GitWorktreeRunner.h"

namespace {

using nlohmann::json;
using vorlix::GitWorktreeRunner;
using vorlix::WorktreeRunner;
using Arguments = std::vector<std::string>;
using PushKind = WorktreeRunner::PushResult::Kind;

// Keeps "no answer" apart from an empty or false one: a present false prints false, and only a
// missing value prints null.
template <class T>
json orNull(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// The keys depend on the kind: "remote" comes with pushed and failed, "message" with failed alone.
// outcomeFrom reads this form back.
json pushJSON(const WorktreeRunner::PushResult& push) {
  switch (push.kind) {
    case PushKind::pushed: return {{"kind", "pushed"}, {"remote", push.remote}};
    case PushKind::failed: return {{"kind", "failed"}, {"remote", push.remote}, {"message", push.message}};
    case PushKind::notRequested: return {{"kind", "notRequested"}};
    case PushKind::noRemote: return {{"kind", "noRemote"}};
  }
  // Reached only when kind holds none of the values above.
  return nullptr;
}

// Reads the names pushJSON writes. An unknown name makes at() throw std::out_of_range, which main
// turns into exit 2.
PushKind pushKindNamed(const std::string& name) {
  static const std::map<std::string, PushKind> kinds{{"pushed", PushKind::pushed},
                                                      {"failed", PushKind::failed},
                                                      {"notRequested", PushKind::notRequested},
                                                      {"noRemote", PushKind::noRemote}};
  return kinds.at(name);
}

// Uses the same keys as outcomeFrom, so what create prints can be handed to rollback as it stands.
// A field added here must be added there too, or rollback will not see it.
json outcomeJSON(const WorktreeRunner::CreateOutcome& outcome) {
  return {{"folderPath", outcome.folderPath},       {"branch", outcome.branch},
          {"copiedFiles", outcome.copiedFiles},     {"nonClonefileCount", outcome.nonClonefileCount},
          {"failedCopies", outcome.failedCopies},   {"createdBranch", outcome.createdBranch},
          {"pushResult", pushJSON(outcome.pushResult)}};
}

// Each absent key takes an empty, zero or false value, so {} is accepted and means no folder, no
// branch and nothing created. A value of the wrong type throws instead.
WorktreeRunner::CreateOutcome outcomeFrom(const json& value) {
  WorktreeRunner::CreateOutcome outcome;
  outcome.folderPath = value.value("folderPath", "");
  outcome.branch = value.value("branch", "");
  outcome.copiedFiles = value.value("copiedFiles", std::vector<std::string>{});
  outcome.nonClonefileCount = value.value("nonClonefileCount", 0);
  outcome.failedCopies = value.value("failedCopies", std::vector<std::string>{});
  outcome.createdBranch = value.value("createdBranch", false);
  // The push result may be left out, but when present it must have a "kind". The other two keys
  // fall back to empty text, since pushJSON omits them for some kinds.
  if (value.contains("pushResult")) {
    const json& push = value.at("pushResult");
    outcome.pushResult = {pushKindNamed(push.at("kind")), push.value("remote", ""), push.value("message", "")};
  }
  return outcome;
}

// The two folders and the branch name are required: at() throws when one is missing, so nothing is
// created from half an input. The remaining keys are optional.
WorktreeRunner::CreateInput inputFrom(const json& value) {
  WorktreeRunner::CreateInput input;
  input.sourceFolder = value.at("sourceFolder");
  input.targetFolder = value.at("targetFolder");
  input.branchName = value.at("branchName");
  // An explicit null counts as no base; converting it to text would throw.
  if (value.contains("baseRef") && !value.at("baseRef").is_null()) input.baseRef = value.at("baseRef");
  input.envCopyGlobs = value.value("envCopyGlobs", std::vector<std::string>{});
  input.pushToRemote = value.value("pushToRemote", false);
  return input;
}

// A worktree without a branch is listed with a null branch, and no worktrees at all give [].
json worktreesJSON(const std::vector<WorktreeRunner::WorktreeInfo>& worktrees) {
  json list = json::array();
  for (const auto& worktree : worktrees) {
    list.push_back({{"path", worktree.path}, {"branch", orNull(worktree.branch)}, {"isMain", worktree.isMain}});
  }
  return list;
}

// Builds a run's result by hand, so failure texts can be checked without running git. The exit
// code defaults to -1, not 0: an input that names only "stderrOutput" does not pass for a
// successful exit.
vorlix::ProcessRunner::Result resultFrom(const json& value) {
  vorlix::ProcessRunner::Result run;
  run.output = value.value("output", "");
  run.stderrOutput = value.value("stderrOutput", "");
  run.exitCode = value.value("exitCode", -1);
  run.timedOut = value.value("timedOut", false);
  run.startFailed = value.value("startFailed", false);
  run.truncated = value.value("truncated", false);
  run.canceled = value.value("canceled", false);
  return run;
}

// Every kind that can be thrown needs an entry. main calls this inside a catch handler, where an
// exception from at() is not caught by the handlers that follow and would end the program.
const char* caseOf(WorktreeRunner::RunnerError::Kind kind) {
  using Kind = WorktreeRunner::RunnerError::Kind;
  static const std::map<Kind, const char*> names{
      {Kind::sourceNotFound, "sourceNotFound"},       {Kind::sourceNotARepo, "sourceNotARepo"},
      {Kind::targetAlreadyExists, "targetAlreadyExists"}, {Kind::branchAlreadyExists, "branchAlreadyExists"},
      {Kind::invalidBranchName, "invalidBranchName"}, {Kind::gitFailed, "gitFailed"},
      {Kind::clonefileFailed, "clonefileFailed"},     {Kind::gitNotFound, "gitNotFound"}};
  return names.at(kind);
}

// The same rule as for RunnerError above: a new kind must be added here before it is thrown.
const char* caseOf(WorktreeRunner::PRError::Kind kind) {
  using Kind = WorktreeRunner::PRError::Kind;
  static const std::map<Kind, const char*> names{
      {Kind::folderMissing, "folderMissing"},   {Kind::pushFailed, "pushFailed"},
      {Kind::createFailed, "createFailed"},     {Kind::mergeFailed, "mergeFailed"},
      {Kind::viewFailed, "viewFailed"},         {Kind::unparseableOutput, "unparseableOutput"},
      {Kind::ghNotFound, "ghNotFound"},         {Kind::noBranch, "noBranch"},
      {Kind::noRemote, "noRemote"}};
  return names.at(kind);
}

// Reads to the end of input, byte for byte. Stream buffer iterators do not skip white space, so
// the blank lines that separate the records of git's porcelain list are kept.
std::string standardInput() {
  return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
}

// The limits count the arguments after the command's name. main checks them before calling run,
// which is why the functions in the table index their arguments without a test of their own. They
// report failure by throwing.
struct Command {
  std::size_t fewest;
  // SIZE_MAX: any number from `fewest` on.
  std::size_t most;
  std::function<json(const Arguments&)> run;
};

// Both statics are made at the first call and shared by later ones. The functions can therefore
// use the runner without capturing it, and main may compare iterators it got from separate calls.
const std::map<std::string, Command>& commands() {
  static GitWorktreeRunner runner;
  static const std::map<std::string, Command> table{
      {"validate", {1, 1, [](const Arguments& a) { return orNull(WorktreeRunner::brokenBranchRule(a[0])); }}},
      {"describe", {1, 2, [](const Arguments& a) {
         // The label comes second on the command line but first in the call, and is empty when
         // left out.
         return json(WorktreeRunner::describeFailure(a.size() > 1 ? a[1] : "", resultFrom(json::parse(a[0]))));
       }}},
      {"glob", {2, 2, [](const Arguments& a) { return json(WorktreeRunner::globMatches(a[0], a[1])); }}},
      {"matches", {1, SIZE_MAX, [](const Arguments& a) {
         // Everything after the path is a glob; with the path alone the list is empty.
         return json(WorktreeRunner::pathMatchesAnyGlob(a[0], Arguments(a.begin() + 1, a.end())));
       }}},
      {"parse", {0, 0, [](const Arguments&) { return worktreesJSON(WorktreeRunner::parseWorktreeList(standardInput())); }}},
      {"list", {1, 1, [](const Arguments& a) {
         // Null means the runner gave no list, which differs from an empty one.
         const auto listed = runner.listWorktrees(a[0]);
         return listed ? worktreesJSON(*listed) : json(nullptr);
       }}},
      {"create", {1, 1, [](const Arguments& a) { return outcomeJSON(runner.createBlocking(inputFrom(json::parse(a[0])))); }}},
      {"rollback", {2, 2, [](const Arguments& a) {
         // There is no result to show, so a rollback that returns without throwing prints null.
         runner.rollbackCreate(a[0], outcomeFrom(json::parse(a[1])));
         return json(nullptr);
       }}},
      {"remove", {2, 2, [](const Arguments& a) {
         runner.removeWorktree(a[0], a[1]);
         return json(nullptr);
       }}},
      {"delete-branch", {2, 3, [](const Arguments& a) {
         // The count decides: two arguments are REPO BRANCH, three are REPO --force BRANCH. The
         // branch is the last one in both forms, hence a.back() below.
         const bool force = a.size() == 3;
         // Thrown before the runner is called, so three arguments with something else in the
         // middle delete nothing and end with exit 2.
         if (force && a[1] != "--force") throw std::invalid_argument("expected --force");
         return orNull(runner.deleteBranch(a[0], force, a.back()));
       }}},
      {"uncommitted", {1, 1, [](const Arguments& a) { return orNull(runner.hasUncommittedChanges(a[0])); }}},
      {"branches", {1, 1, [](const Arguments& a) { return json(runner.listBranches(a[0])); }}},
      {"rename", {3, 3, [](const Arguments& a) { return json(runner.renameBranchBlocking(a[0], a[1], a[2])); }}},
      {"fetch", {1, 1, [](const Arguments& a) { return orNull(runner.fetch(a[0])); }}},
      {"current", {1, 1, [](const Arguments& a) { return orNull(runner.currentBranch(a[0])); }}},
      {"default", {1, 1, [](const Arguments& a) { return orNull(runner.defaultBranch(a[0])); }}},
      {"changed", {1, 1, [](const Arguments& a) { return orNull(runner.changedFiles(a[0])); }}},
      {"commit", {2, 2, [](const Arguments& a) { return json(runner.commitAll(a[0], a[1])); }}},
      {"push", {1, 1, [](const Arguments& a) { return pushJSON(runner.pushCurrentBranch(a[0])); }}},
  };
  return table;
}

// Hands the status back so that callers can print and return in one statement.
int printed(const json& value, int status) {
  std::printf("%s\n", value.dump().c_str());
  return status;
}

int thrown(const char* errorCase, const std::string& text) { return printed({{"error", errorCase}, {"text", text}}, 1); }

}  // namespace

int main(int argc, char** argv) {
  const Arguments all(argv + 1, argv + argc);
  // Without arguments this is end(), just as for an unknown name, so one test below handles both.
  const auto command = all.empty() ? commands().end() : commands().find(all.front());
  const Arguments arguments = all.empty() ? Arguments{} : Arguments(all.begin() + 1, all.end());
  // The test for end() must stay first, because the limits are read through the iterator.
  if (command == commands().end() || arguments.size() < command->second.fewest ||
      arguments.size() > command->second.most) {
    std::fputs("usage: vorlix-worktrees COMMAND ARGUMENT... (see the tool's source for the commands)\n", stderr);
    return 2;
  }
  try {
    // Printing is inside the try as well, since dump() throws on text that is not valid UTF-8.
    return printed(command->second.run(arguments), 0);
  } catch (const WorktreeRunner::RunnerError& error) {
    return thrown(caseOf(error.kind()), error.description());
  } catch (const WorktreeRunner::PRError& error) {
    return thrown(caseOf(error.kind()), error.description());
  } catch (const std::filesystem::filesystem_error& error) {
    // filesystem_error derives from std::exception, so its handler must come before the general
    // one, or these failures would lose their JSON form and exit 1.
    return thrown("fileSystem", error.what());
  } catch (const std::exception& error) {
    // Malformed JSON, a missing key, an unknown push kind and a wrong flag arrive here: the
    // message goes to standard error, and standard output stays empty.
    std::fprintf(stderr, "vorlix-worktrees: %s\n", error.what());
    return 2;
  }
}
