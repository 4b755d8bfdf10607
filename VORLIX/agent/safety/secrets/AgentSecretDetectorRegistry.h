#pragma once

// The secret detectors and their switches: the built-in rules, the vault's
// values and two outside scanners, each switched on or off under
// "vorlix.agent.secretDetectors.enabled" (the scanners off by default);
// the findings of all that apply, and the check of a tool call's arguments
// for secrets before the call runs.
//
// The registry lives on the main thread. `findings` and `isEnabled` may be
// called from any thread: off the main thread the built-in rules always
// run, the vault's values when switched on, and never a scanner, and the
// switches are read from a copy the registry keeps on the main thread.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/safety/secrets/AgentSecretDetector.h"
#include "base/Connection.h"
#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/IcuRegex.h"
#include "base/Signal.h"

namespace vorlix {

class AgentSecretDetectorRegistry {
 public:
  using Switches = std::map<std::string, bool, std::less<>>;

  static constexpr std::string_view switchesKey = "vorlix.agent.secretDetectors.enabled";

  // Registers the four detectors in order; the scanners are looked for in
  // `environment`. Main thread.
  AgentSecretDetectorRegistry(Defaults& defaults, Environment environment);
  ~AgentSecretDetectorRegistry();
  AgentSecretDetectorRegistry(const AgentSecretDetectorRegistry&) = delete;
  AgentSecretDetectorRegistry& operator=(const AgentSecretDetectorRegistry&) = delete;

  // The installed registry, else one over the standard defaults and the
  // process's environment, made on first use. Main thread.
  static AgentSecretDetectorRegistry& shared();
  // For tests and tools; none puts the standard one back. The caller keeps
  // it alive while installed.
  static void install(AgentSecretDetectorRegistry* registry);

  static const std::set<std::string, std::less<>>& defaultEnabled();
  // Top-level argument keys the outbound check leaves out, by tool.
  static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>& exemptArgumentKeys();
  // Tools whose results are not scrubbed.
  static const std::set<std::string, std::less<>>& unscannedResultTools();

  const std::vector<std::shared_ptr<AgentSecretDetector>>& detectors() const { return detectors_; }
  // Appends it unless a detector of its id is registered.
  void registerDetector(std::shared_ptr<AgentSecretDetector> detector);

  // The stored switch, else the default. Any thread.
  bool isEnabled(std::string_view id) const;
  // Stores the whole dictionary with this switch set. Main thread.
  void setEnabled(bool enabled, std::string_view id);
  // Switched on and available, in registration order. Main thread.
  std::vector<std::shared_ptr<AgentSecretDetector>> enabledDetectors() const;
  // The enabled detectors' findings, merged. Main thread.
  std::vector<AgentSecretFinding> scan(std::u16string_view text) const;

  // After a detector is registered or a switch changes.
  Signal<> changed;

  // All findings of the detectors that apply on the calling thread, merged,
  // by descending location. Any thread.
  static std::vector<AgentSecretFinding> findings(std::u16string_view text);

  // Whether the arguments carry a secret once references stand as "<ref>":
  // an object without the tool's exempt keys (empty: never), or any other
  // JSON or text whole. Any thread.
  static bool argumentsContainSecret(std::string_view tool, const nlohmann::json& arguments);
  static bool argumentsContainSecret(std::string_view tool, std::string_view inputJSON);
  // The texts of a JSON value, object members by ascending key.
  static void collectStrings(const nlohmann::json& value, std::vector<std::string>& strings);
  // A vault key placeholder and the two forms of an environment-variable
  // reference, compiled once without case.
  static const std::vector<IcuRegex>& referencePatterns();
  // Each match of them replaced by "<ref>", in their order.
  static std::u16string replacingReferences(std::u16string_view text);

 private:
  // The stored dictionary, or nothing when it is missing or not all booleans.
  Switches storedSwitches() const;
  void refreshSwitchesCopy();

  Defaults& defaults_;
  std::vector<std::shared_ptr<AgentSecretDetector>> detectors_;
  // The switches as the main thread last read them, for other threads.
  mutable std::mutex switches_lock_;
  Switches switches_copy_;
  Connection watch_;
};

}  // namespace vorlix
