/*
 * Builds the identity text and puts it in a request's headers. `applyIfTrusted` checks the host
 * first; `apply` then sets the header from `current`, which gathers the parts and passes them to
 * `format`, where each is cleaned by its own limits. The platform and the version override are
 * shared by the whole process behind one mutex. They are stored as given and cleaned only when the
 * text is made.
 */
#include "base/VorlixClientIdentity.h"

#include <mutex>
#include <utility>

#include "base/TextCase.h"
#include "base/VorlixServiceDomain.h"

namespace vorlix::VorlixClientIdentity {
namespace {

constexpr std::string_view lower_letters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view letters_and_digits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view version_characters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+_-";

#if defined(__x86_64__)
constexpr std::string_view build_architecture = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view build_architecture = "aarch64";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr std::string_view build_architecture = "riscv64";
#else
constexpr std::string_view build_architecture = "unknown";
#endif

struct Settings {
  std::mutex mutex;
  std::string platform = "linux";
  std::optional<std::string> versionOverride;
};

// Never destroyed: requests may be made while the process exits.
Settings& settings() {
  // The language runs this initialisation once, even when several threads arrive together.
  static Settings* const shared = new Settings;
  return *shared;
}

bool contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

std::string platform() {
  Settings& shared = settings();
  const std::lock_guard lock(shared.mutex);
  // The copy is made while the lock is still held, so a later `setPlatform` cannot change what the
  // caller has.
  return shared.platform;
}

void setPlatform(std::string platform) {
  Settings& shared = settings();
  const std::lock_guard lock(shared.mutex);
  shared.platform = std::move(platform);
}

std::optional<std::string> versionOverride() {
  Settings& shared = settings();
  const std::lock_guard lock(shared.mutex);
  return shared.versionOverride;
}

void setVersionOverride(std::optional<std::string> version) {
  Settings& shared = settings();
  const std::lock_guard lock(shared.mutex);
  shared.versionOverride = std::move(version);
}

std::string_view architecture() { return build_architecture; }

const Limits& platformLimits() {
  // Digits and the dash are allowed but cannot come first, as `first` holds letters only.
  static const Limits limits{.allowed = "abcdefghijklmnopqrstuvwxyz0123456789-",
                             .first = lower_letters,
                             .maxLength = 16,
                             .lowercase = true};
  return limits;
}

const Limits& versionLimits() {
  static const Limits limits{.allowed = version_characters, .first = letters_and_digits, .maxLength = 32};
  return limits;
}

const Limits& buildLimits() {
  // Without `first` nothing is dropped from the front, so "-412" stays as it is.
  static const Limits limits{.allowed = version_characters, .maxLength = 24};
  return limits;
}

const Limits& architectureLimits() {
  static const Limits limits{.allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_",
                             .maxLength = 16};
  return limits;
}

std::string sanitize(std::optional<std::string_view> text, const Limits& limits) {
  // An absent text is treated as an empty one and so ends as "unknown".
  const std::string source = limits.lowercase ? lowercased(text.value_or("")) : std::string(text.value_or(""));
  std::string kept;
  // Every byte of a character beyond ASCII is outside `allowed`.
  for (const char c : source) {
    if (contains(limits.allowed, c)) kept.push_back(c);
  }
  // This runs on the filtered text, and the cut comes last, so dropped characters do not use up
  // the length. "15-mac" becomes "mac"; "123" under the platform limits has no letter to start at
  // and is erased whole.
  if (limits.first) {
    const std::size_t start = kept.find_first_of(*limits.first);
    kept.erase(0, start == std::string::npos ? kept.size() : start);
  }
  if (kept.size() > static_cast<std::size_t>(limits.maxLength)) kept.resize(static_cast<std::size_t>(limits.maxLength));
  return kept.empty() ? std::string("unknown") : kept;
}

std::string format(std::optional<std::string_view> platform, std::optional<std::string_view> version,
                   std::optional<std::string_view> build, std::optional<std::string_view> architecture) {
  // The limits add up to 16 + 32 + 24 + 16 = 88 and the punctuation to 5, which gives the 93
  // promised in the header; a changed limit changes that number.
  return sanitize(platform, platformLimits()) + "/" + sanitize(version, versionLimits()) + " (" +
         sanitize(build, buildLimits()) + ") " + sanitize(architecture, architectureLimits());
}

std::string current(const InfoTable& info) {
  // An override set to empty text still counts as set: the table is not asked and the version
  // becomes "unknown".
  std::optional<std::string> version = versionOverride();
  if (!version) version = info.string("CFBundleShortVersionString");
  const std::optional<std::string> build = info.string("CFBundleVersion");
  return format(platform(), version, build, architecture());
}

void apply(HttpHeaderFields& headers) { headers.set(headerName, current()); }

void applyIfTrusted(HttpHeaderFields& headers, std::optional<std::string_view> requestHost,
                    std::optional<std::string_view> configuredHost) {
  if (isTrustedHost(requestHost, configuredHost)) apply(headers);
}

bool isTrustedHost(std::optional<std::string_view> host, std::optional<std::string_view> configuredHost) {
  if (!host) return false;
  const std::string lowered = lowercased(*host);
  if (lowered.empty()) return false;
  const std::string domain = VorlixServiceDomain::current();
  // The added dot makes the match end at a label, so "evilvorlix.app" fails. The domain is not
  // lowercased here and has to come in lower case.
  if (lowered == domain || lowered.ends_with("." + domain)) return true;
  if (!configuredHost) return false;
  const std::string configured = lowercased(*configuredHost);
  // The configured host is matched whole; its subdomains are not trusted.
  return !configured.empty() && lowered == configured;
}

}  // namespace vorlix::VorlixClientIdentity
