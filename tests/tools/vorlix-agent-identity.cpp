// vorlix-agent identity ... and request-id ...: the identity text sent to the
// maker's service, which hosts receive it, and the service's request ids.

#include <algorithm>
#include <map>
#include <optional>

#include "base/VorlixClientIdentity.h"
#include "base/VorlixRequestID.h"
#include "vorlix-agent.h"

namespace vorlix_agent {

namespace {

namespace Identity = vorlix::VorlixClientIdentity;

// The words `sanitize` takes for a part, each with the function that gives its limits. The
// function is called once a part has been chosen, not when the table is built.
const std::map<std::string_view, const Identity::Limits& (*)()> parts = {
    {"platform", Identity::platformLimits},
    {"version", Identity::versionLimits},
    {"build", Identity::buildLimits},
    {"architecture", Identity::architectureLimits},
};

nlohmann::json idOrNull(const std::optional<std::string>& id) { return id ? nlohmann::json(*id) : nlohmann::json(); }

// identity [--platform P] [--version V] [--build B] [--arch A]: with no
// option the process's own identity.
int identityText(const Args& args) {
  // The keys are the options known; an empty value means the option was not given.
  std::map<std::string_view, std::optional<std::string_view>> given = {
      {"--platform", std::nullopt}, {"--version", std::nullopt}, {"--build", std::nullopt}, {"--arch", std::nullopt}};
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const auto option = given.find(args[i]);
    // An unknown word and an option with no value after it both end in the usage error:
    // `--platform` alone has i + 1 == 1 == args.size(). An option given twice keeps its last
    // value.
    if (option == given.end() || i + 1 >= args.size()) return badUsage();
    option->second = args[i + 1];
  }
  // An option given as empty text still counts as given, so it leads to format() below and not to
  // current().
  if (std::ranges::none_of(given, [](const auto& option) { return option.second.has_value(); })) {
    return printed({{"identity", Identity::current()}});
  }
  const vorlix::InfoTable& info = vorlix::InfoTable::main();
  const std::string platform = Identity::platform();
  const std::optional<std::string> version = info.string("CFBundleShortVersionString");
  const std::optional<std::string> build = info.string("CFBundleVersion");
  // The option's text if given, else the process's own value, which may itself be missing. The
  // result is a view: the strings made for the call below live until that whole statement ends, so
  // the parts must be formatted within it.
  const auto part = [&](std::string_view option, const std::optional<std::string>& otherwise) {
    return given[option] ? given[option] : std::optional<std::string_view>(otherwise);
  };
  return printed({{"identity", Identity::format(part("--platform", platform), part("--version", version),
                                                part("--build", build),
                                                part("--arch", std::string(Identity::architecture())))}});
}

}  // namespace

int identity(const Args& args) {
  if (!args.empty() && args[0] == "sanitize") {
    if (args.size() != 3) return badUsage();
    // Looked up before use so that an unknown part is reported by name.
    const auto limits = parts.find(args[1]);
    if (limits == parts.end()) return failed("unknown part " + std::string(args[1]));
    return printed({{"sanitized", Identity::sanitize(args[2], limits->second())}});
  }
  if (!args.empty() && args[0] == "trusted") {
    // Either `trusted HOST` or `trusted HOST --configured OTHER`, so two or four words and nothing
    // between.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--configured")) return badUsage();
    const std::optional<std::string_view> configured = args.size() == 4 ? std::optional(args[3]) : std::nullopt;
    return printed({{"trusted", Identity::isTrustedHost(args[1], configured)}});
  }
  // Every other first word is read as an option, and identityText refuses the ones it doesn't
  // know.
  return identityText(args);
}

int requestID(const Args& args) {
  if (args.size() != 2) return badUsage();
  // Text that yields no id is not a failure of the command: it prints an "id" of null.
  if (args[0] == "validate") return printed({{"id", idOrNull(vorlix::VorlixRequestID::validate(args[1]))}});
  if (args[0] == "extract") return printed({{"id", idOrNull(vorlix::extractRequestID(args[1]))}});
  return badUsage();
}

}  // namespace vorlix_agent
