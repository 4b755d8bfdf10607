/*
 * Decides which secret detectors run on a text and merges what they find. Switches live in
 * Defaults; the main thread reads them there, while other threads read a locked copy that the
 * Defaults watch and setEnabled refresh. On the main thread a scan goes through the current
 * registry and its enabled detectors. Elsewhere `findings` runs the rules and, if switched on, the
 * vault search itself, reaching the registry only through an atomic pointer for that switch.
 */
#include "agent/safety/secrets/AgentSecretDetectorRegistry.h"

#include <algorithm>
#include <atomic>

#include "agent/safety/secrets/AgentSecretsScrubber.h"
#include "agent/safety/secrets/ExternalCLIDetector.h"
#include "base/MainThread.h"

namespace vorlix {
namespace {

// The registry `shared` answers, once made or installed; other threads read
// its switches' copy through it.
std::atomic<AgentSecretDetectorRegistry*> currentRegistry{nullptr};
// Used only by `shared` and `install`, both bound to the main thread, so it needs no atomic.
AgentSecretDetectorRegistry* installedRegistry = nullptr;

// A missing value or one that is no dictionary gives an empty map, and so does
// {"vault-values":false,"x":"yes"}: every id then falls back to its default.
AgentSecretDetectorRegistry::Switches switchesOf(const std::optional<DefaultsValue>& stored) {
  AgentSecretDetectorRegistry::Switches switches;
  const auto* dictionary = stored ? stored->get<DefaultsValue::Dictionary>() : nullptr;
  if (dictionary == nullptr) return switches;
  for (const auto& [id, value] : *dictionary) {
    const bool* flag = value.get<bool>();
    // One value of another kind spoils the whole dictionary.
    if (flag == nullptr) return {};
    switches.emplace(id, *flag);
  }
  return switches;
}

// A stored false beats a default of true. With nothing stored, "built-in-regex" and "vault-values"
// are on and any other id is off.
bool switchOrDefault(const AgentSecretDetectorRegistry::Switches& switches, std::string_view id) {
  const auto found = switches.find(id);
  return found != switches.end() ? found->second : AgentSecretDetectorRegistry::defaultEnabled().contains(id);
}

}  // namespace

AgentSecretDetectorRegistry::AgentSecretDetectorRegistry(Defaults& defaults, Environment environment)
    : defaults_(defaults) {
  registerDetector(std::make_shared<BuiltInRegexDetector>());
  registerDetector(std::make_shared<AccessKeyVaultDetector>());
  registerDetector(ExternalCLIDetector::gitleaks(environment));
  // The environment is moved only here, at its last use.
  registerDetector(ExternalCLIDetector::trufflehog(std::move(environment)));
  // Other processes' writes reach the copy too.
  watch_ = defaults_.observe(std::string(switchesKey), [this](const std::optional<DefaultsValue>&) {
    refreshSwitchesCopy();
  });
}

AgentSecretDetectorRegistry::~AgentSecretDetectorRegistry() {
  AgentSecretDetectorRegistry* self = this;
  // Clears the pointer only if it still names this registry, so destroying one that is not current
  // leaves the current one in place. The call overwrites its first argument on failure, hence the
  // local copy.
  currentRegistry.compare_exchange_strong(self, nullptr);
}

AgentSecretDetectorRegistry& AgentSecretDetectorRegistry::shared() {
  assertMainThread("AgentSecretDetectorRegistry::shared");
  if (installedRegistry != nullptr) return *installedRegistry;
  // Never destroyed: other threads may read its switches until the end.
  static AgentSecretDetectorRegistry* const standard =
      new AgentSecretDetectorRegistry(Defaults::standard(), Environment::process());
  // Stored on each call, not just the first, because install(nullptr) leaves the pointer null
  // until the standard registry is asked for again.
  currentRegistry.store(standard);
  return *standard;
}

void AgentSecretDetectorRegistry::install(AgentSecretDetectorRegistry* registry) {
  assertMainThread("AgentSecretDetectorRegistry::install");
  installedRegistry = registry;
  currentRegistry.store(registry);
}

const std::set<std::string, std::less<>>& AgentSecretDetectorRegistry::defaultEnabled() {
  static const std::set<std::string, std::less<>> enabled = {"built-in-regex", "vault-values"};
  return enabled;
}

const std::map<std::string, std::set<std::string, std::less<>>, std::less<>>&
AgentSecretDetectorRegistry::exemptArgumentKeys() {
  static const std::map<std::string, std::set<std::string, std::less<>>, std::less<>> exempt = {
      {"access_key_set", {"value"}}};
  return exempt;
}

const std::set<std::string, std::less<>>& AgentSecretDetectorRegistry::unscannedResultTools() {
  static const std::set<std::string, std::less<>> tools = {"access_key_get"};
  return tools;
}

void AgentSecretDetectorRegistry::registerDetector(std::shared_ptr<AgentSecretDetector> detector) {
  assertMainThread("AgentSecretDetectorRegistry::registerDetector");
  const bool known = std::ranges::any_of(
      detectors_, [&](const std::shared_ptr<AgentSecretDetector>& held) { return held->id() == detector->id(); });
  // The detector registered first keeps the id; the newcomer is dropped and no change is
  // announced.
  if (known) return;
  detectors_.push_back(std::move(detector));
  changed.emit();
}

AgentSecretDetectorRegistry::Switches AgentSecretDetectorRegistry::storedSwitches() const {
  return switchesOf(defaults_.object(switchesKey));
}

void AgentSecretDetectorRegistry::refreshSwitchesCopy() {
  // Read before locking, so other threads wait only for the move.
  Switches switches = storedSwitches();
  const std::lock_guard hold(switches_lock_);
  switches_copy_ = std::move(switches);
}

bool AgentSecretDetectorRegistry::isEnabled(std::string_view id) const {
  if (isMainThread()) return switchOrDefault(storedSwitches(), id);
  const std::lock_guard hold(switches_lock_);
  return switchOrDefault(switches_copy_, id);
}

void AgentSecretDetectorRegistry::setEnabled(bool enabled, std::string_view id) {
  assertMainThread("AgentSecretDetectorRegistry::setEnabled");
  // Starts from the stored switches so that the others survive: {"vault-values":false} with
  // "built-in-regex" set to true is written back with both. A dictionary that storedSwitches does
  // not accept counts as empty and is replaced.
  Switches switches = storedSwitches();
  switches.insert_or_assign(std::string(id), enabled);
  DefaultsValue::Dictionary stored;
  for (const auto& [key, value] : switches) stored.emplace(key, value);
  defaults_.set(std::string(switchesKey), std::move(stored));
  // Refreshed before the signal, so work that a listener hands to another thread finds the new
  // switch.
  refreshSwitchesCopy();
  changed.emit();
}

std::vector<std::shared_ptr<AgentSecretDetector>> AgentSecretDetectorRegistry::enabledDetectors() const {
  assertMainThread("AgentSecretDetectorRegistry::enabledDetectors");
  std::vector<std::shared_ptr<AgentSecretDetector>> enabled;
  for (const std::shared_ptr<AgentSecretDetector>& detector : detectors_) {
    // The switch is tested first, so a detector that is off is not asked whether it can run.
    if (isEnabled(detector->id()) && detector->isAvailable()) enabled.push_back(detector);
  }
  return enabled;
}

std::vector<AgentSecretFinding> AgentSecretDetectorRegistry::scan(std::u16string_view text) const {
  std::vector<AgentSecretFinding> found;
  // Findings are gathered in registration order, and only then merged, so overlaps between
  // different detectors are resolved too.
  for (const std::shared_ptr<AgentSecretDetector>& detector : enabledDetectors()) {
    std::vector<AgentSecretFinding> more = detector->scan(text);
    found.insert(found.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return AgentSecretsScrubber::mergeOverlapping(std::move(found));
}

// Off the main thread the rules run whatever their switch says.
std::vector<AgentSecretFinding> AgentSecretDetectorRegistry::findings(std::u16string_view text) {
  if (isMainThread()) return shared().scan(text);
  std::vector<AgentSecretFinding> found = AgentSecretsScrubber::ruleMatches(text);
  const AgentSecretDetectorRegistry* registry = currentRegistry.load();
  // Before any registry is current the default decides, and that has the vault search on.
  const bool vault = registry != nullptr ? registry->isEnabled("vault-values") : defaultEnabled().contains("vault-values");
  if (vault) {
    // A detector of its own, since the registry's list belongs to the main thread.
    std::vector<AgentSecretFinding> values = AccessKeyVaultDetector().scan(text);
    found.insert(found.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
  }
  return AgentSecretsScrubber::mergeOverlapping(std::move(found));
}

}  // namespace vorlix
