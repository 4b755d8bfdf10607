/*
 * Drives dispatchRole with a fake StartUp whose callbacks append one line per call to a list, so a
 * test compares the whole sequence of steps with the lines it expects. Entries that would end the
 * process throw instead, and run() catches that, which lets one test process go through many
 * launches. The answers for initialisation, lock claims and hand-overs are set on the fake before
 * run(); removed variables and the launch record are kept apart from the list.
 */
#include "main/DispatchRole.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>


namespace vorlix {
namespace {

using ::testing::ElementsAreArray;

// Thrown by the fake's entries that end the process.
struct Ended {
  // run() discards this, since the recorded exit line already shows the status.
  int status;
};

// No words give an empty string, so an empty argument list is recorded as "init " with its
// trailing space.
std::string joined(std::span<const std::string> words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// A StartUp that records each call as a line, in order.
struct RecordingStartUp {
  // The callbacks capture this, so a fake must stay where it was built: a copy would record into
  // the original. The default variable matches the one `lock` is computed from below.
  explicit RecordingStartUp(std::vector<std::string> arguments,
                            std::map<std::string, std::string, std::less<>> variables = {{"XDG_DATA_HOME", "/data"}}) {
    start.arguments = std::move(arguments);
    start.environment.variables = std::move(variables);
    start.workingDirectory = "/work";
    start.setVariableUnlessSet = [this](const char* name, const char* value) {
      record("setenv " + std::string(name) + "=" + value);
    };
    // Kept out of the call list, so the expected sequences need not name the removed variables
    // each time.
    start.unsetVariable = [this](const char* name) { unset.emplace_back(name); };
    start.writeError = [this](std::string_view text) { record("stderr " + std::string(text)); };
    start.logFault = [this](std::string_view message) { record("fault " + std::string(message)); };
    start.initializeCore = [this](const std::vector<std::string>& core) {
      record("init " + joined(core));
      return initStatus;
    };
    start.tryCoreAction = [this] { record("action"); };
    start.claimInstance = [this](const std::filesystem::path& file) -> std::optional<InstanceTaken> {
      record("claim " + file.string());
      if (claims.empty()) return std::nullopt;
      // Copied out first, because the erase below destroys the front element.
      const std::optional<InstanceTaken> answer = claims.front();
      // The last answer stays and repeats: {4242, free} means taken once, then free for good.
      if (claims.size() > 1) claims.erase(claims.begin());
      return answer;
    };
    start.pause = [this](std::chrono::milliseconds pause) { record("pause " + std::to_string(pause.count())); };
    start.handOver = [this](const std::filesystem::path& socket, pid_t pid, const HandoverRequest& request) {
      // The encoded request goes into the line, so comparing the calls also checks what was handed
      // over.
      record("handover " + socket.string() + " " + std::to_string(pid) + " " + encodeHandoverRequest(request));
      // front() needs an element, so a test that replaces this list must leave at least one in it.
      const HandoverOutcome answer = handovers.front();
      if (handovers.size() > 1) handovers.erase(handovers.begin());
      return answer;
    };
    // The throw keeps control from coming back to dispatchRole, which aborts when such an entry
    // returns.
    start.runWatchdog = [this] { end("watchdog"); };
    start.runPaneTool = [this](std::string_view name, std::span<const std::string> arguments, const Environment&) {
      end("pane-tool " + std::string(name) + " " + joined(arguments));
    };
    start.runCodingAgent = [this] { end("coding-agent"); };
    start.exit = [this](int status) { end("exit " + std::to_string(status), status); };
    start.startApplication = [this](const std::vector<std::string>& core, const LaunchRecord& record_) {
      // Copied, because the record is a local of dispatchRole and is gone once the run is over.
      launch = record_;
      record("application " + joined(core));
      return 0;
    };
  }

  void record(std::string line) { calls.push_back(std::move(line)); }
  [[noreturn]] void end(std::string line, int status = 0) {
    // Recorded before the throw, so the step that ended the run is the last line of the list.
    record(std::move(line));
    throw Ended{status};
  }

  // The calls of a run of dispatchRole.
  std::vector<std::string> run() {
    // The application returns normally and the other roles arrive as Ended; both leave their calls
    // in the list. It is not cleared, so a fake serves one run.
    try {
      dispatchRole(start);
    } catch (const Ended&) {
    }
    return calls;
  }

  StartUp start;
  // Any value but 0 makes the core's initialisation fail.
  int initStatus = 0;
  // The answers in turn, the last one for good; none: the lock is free.
  std::vector<std::optional<InstanceTaken>> claims;
  // One answer, used for good: unless a test says otherwise, the first hand-over succeeds.
  std::vector<HandoverOutcome> handovers{{HandoverOutcome::Kind::handedOver}};
  std::vector<std::string> calls;
  std::vector<std::string> unset;
  std::optional<LaunchRecord> launch;
};

// Computed by InstanceLock itself from the fakes' data folder, so the expected claims hold no path
// layout of their own.
const std::string lock = InstanceLock::fileURL([] {
                           Environment environment;
                           environment.variables["XDG_DATA_HOME"] = "/data";
                           return environment;
                         }())
                             .string();

// One recorded call with the whole text; "stderr " is the fake's prefix, not part of the message.
const std::string five_lines =
    "stderr VORLIX failed to initialize! If you're executing VORLIX from the command line\n"
    "then this is usually because an invalid action or multiple actions were specified.\n"
    "Actions start with the `+` character.\n\nView all available actions by running `nimbrel +help`.\n";

// The full list of calls is compared, so a row also proves what did not happen: the watchdog rows
// show no setenv and no init, even under the agent's name, and the pane tool rows never reach the
// core.
TEST(DispatchRole, EachInvocationReachesItsRoleThroughTheStepsInOrder) {
  using Variables = std::map<std::string, std::string, std::less<>>;
  const Variables data{{"XDG_DATA_HOME", "/data"}};
  // The source "app" silences the failure text but does not change the role: "--version" still
  // goes to the pane tool.
  const Variables app{{"XDG_DATA_HOME", "/data"}, {"VORLIX_MAC_LAUNCH_SOURCE", "app"}};
  const struct {
    std::vector<std::string> arguments;
    Variables variables;
    int initStatus;
    std::vector<std::string> calls;
  } cases[] = {
      {{"vorlix", "--lock-failsafe-watchdog"}, data, 0, {"watchdog"}},
      {{"/bin/vorlix-code", "+version", "--lock-failsafe-watchdog"}, data, 0, {"watchdog"}},
      {{"--lock-failsafe-watchdog"}, data, 0, {"watchdog"}},
      {{"vorlix-code", "+version"},
       data,
       0,
       {"setenv NIMBREL_LOG=no-stderr", "init vorlix-code +version", "coding-agent"}},
      {{"vorlix-code", "+version"},
       data,
       1,
       {"setenv NIMBREL_LOG=no-stderr", "init vorlix-code +version", "fault nimbrel_init failed", five_lines,
        "exit 1"}},
      {{"/usr/bin/vorlix", "status"}, data, 0, {"pane-tool vorlix status"}},
      {{"vorlix", "--help"}, data, 0, {"pane-tool vorlix --help"}},
      {{"vorlix", "--version"}, app, 0, {"pane-tool vorlix --version"}},
      {{"vorlix", "--x"}, {}, 0, {"pane-tool vorlix --x"}},
      {{"vorlix", "+version"},
       data,
       0,
       {"init vorlix +version", "action", "claim " + lock, "application vorlix +version"}},
      {{"vorlix", "-psn_0_1"},
       data,
       0,
       {"init vorlix -psn_0_1", "action", "claim " + lock, "application vorlix -psn_0_1"}},
      {{"vorlix", "--font-size=13", "--open", "/tmp"},
       app,
       0,
       {"init vorlix --font-size=13", "action", "claim " + lock, "application vorlix --font-size=13"}},
      {{}, data, 0, {"init ", "action", "claim " + lock, "application "}},
      {{"Vorlix", "+nosuchaction"},
       data,
       1,
       {"init Vorlix +nosuchaction", "fault nimbrel_init failed", five_lines, "exit 1"}},
  };
  for (const auto& row : cases) {
    // A new fake for each row, since calls pile up in it.
    RecordingStartUp fake(row.arguments, row.variables);
    fake.initStatus = row.initStatus;
    EXPECT_THAT(fake.run(), ElementsAreArray(row.calls)) << joined(row.arguments);
  }
}

// An unknown source such as "bogus" is treated like "app" and stays silent, while an unset one
// shows the text.
TEST(DispatchRole, OnlyTheAppLaunchSourceSilencesAFailedInitialization) {
  const struct {
    std::optional<std::string> source;
    bool shown;
  } cases[] = {{std::nullopt, true}, {"cli", true}, {"tool-run", true}, {"app", false}, {"bogus", false}};
  for (const auto& row : cases) {
    RecordingStartUp fake({"vorlix", "+nosuchaction"});
    if (row.source) fake.start.environment.variables["VORLIX_MAC_LAUNCH_SOURCE"] = *row.source;
    fake.initStatus = 1;
    std::vector<std::string> expected{"init vorlix +nosuchaction", "fault nimbrel_init failed", "exit 1"};
    // Index 2 lies between the fault and the exit, which fixes that the text is written before the
    // process ends.
    if (row.shown) expected.insert(expected.begin() + 2, five_lines);
    EXPECT_THAT(fake.run(), ElementsAreArray(expected)) << row.source.value_or("(unset)");
  }
}

// A null `given` leaves the variable unset, so the default must appear; "stderr" must survive.
TEST(DispatchRole, TheCodingAgentKeepsAGivenCoreLogSetting) {
  for (const auto& [given, expected] :
       {std::pair<const char*, const char*>{nullptr, "no-stderr"}, {"stderr", "stderr"}}) {
    RecordingStartUp fake({"/opt/bin/vorlix-code"});
    if (given != nullptr) fake.start.environment.variables["NIMBREL_LOG"] = given;
    // The call is recorded in both cases, because leaving a set variable alone is the callback's
    // job; the environment copy below shows which value won.
    EXPECT_THAT(fake.run(), ::testing::Contains("setenv NIMBREL_LOG=no-stderr"));
    EXPECT_EQ(fake.start.environment.variable("NIMBREL_LOG"), expected);
  }
  // Any other name leaves the variable alone.
  RecordingStartUp fake({"vorlix-code2"});
  EXPECT_THAT(fake.run(), ::testing::Not(::testing::Contains("setenv NIMBREL_LOG=no-stderr")));
  EXPECT_EQ(fake.start.environment.variable("NIMBREL_LOG"), std::nullopt);
}

// Covers both ends of the same start: the words that reach the launch record, and the environment
// left when the application begins.
TEST(DispatchRole, TheApplicationGetsTheLaunchWordsAndAnEnvironmentWithoutTheOutsideAgent) {
  std::map<std::string, std::string, std::less<>> variables{
      {"XDG_DATA_HOME", "/data"}, {"KEEP_ME", "1"}, {"VORLIX_MAC_LAUNCH_SOURCE", "app"}};
  // Each of the variables is set, so one left out of the removal shows up below.
  for (const std::string_view name : outsideAgentVariables) variables.emplace(name, "set");
  // "--open" swallows the "--new-window" after it, so the action stays newTab and that word lands
  // in the open list.
  RecordingStartUp fake({"vorlix", "--safe-mode", "--new-tab", "--open", "/tmp", "--new-window"}, variables);
  fake.run();
  ASSERT_TRUE(fake.launch);
  EXPECT_EQ(*fake.launch,
            (LaunchRecord{LaunchSource::app, true, {"/tmp", "--new-window"}, LaunchAction::newTab, "/work"}));
  // All the launch words are gone from what the core sees; only the program's name is left.
  EXPECT_THAT(fake.calls.front(), "init vorlix");
  // Compares the order as well as the names.
  EXPECT_THAT(fake.unset, ElementsAreArray(outsideAgentVariables));
  for (const std::string_view name : outsideAgentVariables) EXPECT_FALSE(fake.start.environment.variable(name)) << name;
  // An unrelated variable must survive the removal.
  EXPECT_EQ(fake.start.environment.variable("KEEP_ME"), "1");

  // Neither the coding agent nor a failed start removes anything.
  for (const int status : {0, 1}) {
    // Status 0 ends in the coding agent and 1 in the failed initialisation; both leave before the
    // removal step.
    RecordingStartUp agent({"vorlix-code"}, variables);
    agent.initStatus = status;
    agent.run();
    EXPECT_THAT(agent.unset, ::testing::IsEmpty());
  }
}

// Plays the second launch against scripted claims and hand-overs. The steps before the instance
// check are the same in each row, so a row lists only what follows them.
TEST(DispatchRole, ARunningInstanceIsHandedTheLaunchAndTheSecondExits) {
  Environment tokens;
  tokens.variables = {{"XDG_DATA_HOME", "/data"}, {"XDG_ACTIVATION_TOKEN", "tok"}};
  // Taken from the function the code itself uses, with the same variables, so the two paths agree.
  const std::string handover_socket = instanceHandoverSocketURL(tokens).string();
  // The expected request carries the activation token, the working directory and the opened file
  // of the launch below.
  const std::string handover = "handover " + handover_socket + " 4242 " +
                               encodeHandoverRequest({"tok", std::nullopt, "/work", {"/f"}, std::nullopt});
  const std::string claim = "claim " + lock;
  const std::string pause = "pause 100";
  const std::string running = "stderr VORLIX is already running (pid 4242).\n";
  using Kind = HandoverOutcome::Kind;
  const InstanceTaken by_4242{4242};
  // A list shorter than the number of attempts repeats its last entry: the single by_4242 in the
  // second row answers all three claims.
  const struct {
    std::vector<std::optional<InstanceTaken>> claims;
    std::vector<HandoverOutcome> outcomes;
    std::vector<std::string> after;
  } cases[] = {
      {{by_4242}, {{Kind::handedOver}}, {claim, handover, running, "exit 0"}},
      // The instance binds its hand-over socket a little after the lock.
      {{by_4242},
       {{Kind::noListener}, {Kind::noListener}, {Kind::handedOver}},
       {claim, handover, pause, claim, handover, pause, claim, handover, running, "exit 0"}},
      {{by_4242},
       {{Kind::failed, "refused"}},
       {claim, handover, "stderr VORLIX could not hand over to the running instance: refused\n", running, "exit 0"}},
      // Its id is not written yet.
      {{InstanceTaken{}, by_4242}, {{Kind::handedOver}}, {claim, pause, claim, handover, running, "exit 0"}},
      // It ended before it took the hand-over: this launch is the instance.
      {{by_4242, std::nullopt}, {{Kind::noListener}}, {claim, handover, pause, claim, "application vorlix"}},
  };
  for (const auto& row : cases) {
    RecordingStartUp fake({"vorlix", "--open", "/f"}, tokens.variables);
    fake.start.environment.variables["VORLIX_MAC_LAUNCH_SOURCE"] = "app";
    fake.claims = row.claims;
    fake.handovers = row.outcomes;
    std::vector<std::string> expected{"init vorlix", "action"};
    // `after` starts with the first claim, right behind the core's action.
    expected.insert(expected.end(), row.after.begin(), row.after.end());
    EXPECT_THAT(fake.run(), ElementsAreArray(expected)) << row.outcomes.front().reason;
  }

  // An instance that never answers: the launch gives up after its attempts,
  // naming it all the same.
  RecordingStartUp silent({"vorlix"}, tokens.variables);
  silent.claims = {by_4242};
  // This answer repeats for good, so only the attempt limit can end the loop.
  silent.handovers = {{Kind::noListener}};
  const std::vector<std::string> calls = silent.run();
  // 100 claims but 99 pauses, because the last attempt gives up without waiting.
  EXPECT_EQ(std::ranges::count(calls, claim), handoverAttempts);
  EXPECT_EQ(std::ranges::count(calls, pause), handoverAttempts - 1);
  EXPECT_THAT(std::vector(calls.end() - 2, calls.end()), ElementsAreArray({running, std::string("exit 0")}));
  RecordingStartUp unnamed({"vorlix"}, tokens.variables);
  // The holder never becomes known, so no hand-over is tried and the message leaves the pid out.
  unnamed.claims = {InstanceTaken{}};
  EXPECT_THAT(unnamed.run(), ::testing::Contains("stderr VORLIX is already running.\n"));

  // A test host skips the check, whatever the variable reads.
  RecordingStartUp host({"vorlix"}, {{"XDG_DATA_HOME", "/data"}, {"XCTestConfigurationFilePath", ""}});
  // The lock would be refused if it were asked for; the missing claim line shows that it is not.
  host.claims = {by_4242};
  EXPECT_THAT(host.run(), ElementsAreArray({"init vorlix", "action", "application vorlix"}));
}

// Covers the edges of the trimming: no arguments, an empty name, a path of slashes alone, and
// doubled slashes inside and at the end.
TEST(DispatchRole, TheInvokedNameIsTheLastPathComponent) {
  const struct {
    std::vector<std::string> arguments;
    std::string name;
  } cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"vorlix"}, "vorlix"},
      {{"/usr/bin/vorlix/"}, "vorlix"},
      {{"/usr/bin/vorlix-code", "x"}, "vorlix-code"},
      {{"/"}, "/"},
      {{"///"}, "/"},
      {{"bin//vorlix//"}, "vorlix"},
  };
  for (const auto& row : cases) EXPECT_EQ(invokedName(row.arguments), row.name) << joined(row.arguments);
}

}  // namespace
}  // namespace vorlix
