/*
 * Recognises key placeholders in a call's arguments and refuses to fill them in.
 * substitutePlaceholders answers Failed whatever the input, so recordUse has nothing to note; both
 * are virtual, for a vault to override. Construction and destruction put the store into the
 * snapshot slot and take it out.
 */
#include "agent/tools/keys/AccessKeyStore.h"

#include <cstdlib>

namespace vorlix {

AccessKeyStore::AccessKeyStore() { AccessKeyValueSnapshot::install(this); }

AccessKeyStore::~AccessKeyStore() {
  // Another snapshot may have been installed since; clearing the slot unasked would remove that
  // one.
  if (&AccessKeyValueSnapshot::installed() == this) AccessKeyValueSnapshot::install(nullptr);
}

const IcuRegex& AccessKeyStore::placeholderPattern() {
  static const IcuRegex pattern = [] {
    std::optional<IcuRegex> compiled = IcuRegex::compile(R"(\{\{\s*key\s*:\s*([^}]+?)\s*\}\})",
                                                         IcuRegex::Options{.flags = IcuRegex::caseInsensitive});
    // A fixed pattern: ICU refusing it is a fault of the build.
    if (!compiled) std::abort();
    return std::move(*compiled);
  }();
  return pattern;
}

bool AccessKeyStore::holdsPlaceholder(std::string_view text) {
  // Most argument texts hold no double brace; they need no search.
  if (text.find("{{") == std::string_view::npos) return false;
  // The pattern runs over UTF-16, hence the conversion, which the search above spares most texts.
  return placeholderPattern().findFirst(toUtf16(text)).has_value();
}

AccessKeyStore::Substitution AccessKeyStore::substitutePlaceholders(const nlohmann::json&, const std::optional<UUID>&,
                                                                    const std::optional<std::string>&) {
  return Failed{"Access keys are not available in this build."};
}

void AccessKeyStore::recordUse(const std::string&, const std::optional<std::string>&) {}

}  // namespace vorlix
