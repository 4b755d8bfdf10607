/*
 * Settles the process locale by trying sources in turn until the C library accepts one.
 * settleLocale has ensureLocale derive LANG from the system settings when it is missing, then asks
 * setlocale to read the environment, retries without LANG, and at last names fixed fallbacks
 * itself. The environment is the state the two functions share: ensureLocale only writes
 * variables, and they take effect at the setlocale call after it.
 */
#include "platform/Locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/LocaleNames.h"
#include "platform/log/Log.h"

namespace nimbrel::platform {

namespace {

constexpr Scope localeScope = "os_locale";

// Tried in order when neither LANG nor the system default gives a usable
// locale; many machines generate no en_US.UTF-8, while glibc always has C.UTF-8.
constexpr const char* fallbackLocales[] = {"en_US.UTF-8", "C.UTF-8"};

// A variable set to nothing counts as missing.
bool hasValue(const char* variable) noexcept { return variable != nullptr && *variable != '\0'; }

}  // namespace

void ensureLocale(std::string_view settings_folder) noexcept {
  char file[4096];
  const LocaleSettings settings = readLocaleSettings(settings_folder, file);
  const auto parts = settings.lang ? languageAndCountry(*settings.lang) : std::nullopt;
  if (!parts) {
    log(Level::warning, localeScope, "languageCode or countryCode not found. Locale may be incorrect.");
    return;
  }
  char lang[langCapacity];
  const auto locale = formatSystemLocale(*parts, lang);
  if (!locale) {
    log(Level::warning, localeScope, "error setting locale from system. err={}", locale.error());
    return;
  }
  log(Level::info, localeScope, "detected system locale={}", *locale);
  // formatSystemLocale left a NUL after the text, so the buffer itself can be passed as a C
  // string.
  if (setenv("LANG", lang, 1) != 0) {
    log(Level::warning, localeScope, "error setting locale env var");
    return;
  }
  if (!settings.language) return;
  char list[languageListCapacity];
  const auto length = buildLanguageList(*settings.language, list);
  if (!length) {
    log(Level::warning, localeScope, "error getting preferred languages. err={}", length.error());
    return;
  }
  // With no usable entry the list is not written at all, and LANGUAGE keeps the value it had.
  if (*length > 0) setenv("LANGUAGE", list, 1);
}

void settleLocale(std::string_view settings_folder) noexcept {
  if (!hasValue(std::getenv("LANG"))) ensureLocale(settings_folder);
  // The empty name makes setlocale read the environment; null means the library refused what it
  // found and left the locale unchanged.
  if (const char* const result = std::setlocale(LC_ALL, "")) {
    log(Level::info, localeScope, "setlocale from env result={}", result);
    return;
  }
  // Without a LANG to drop, a second try would read the same environment and fail again.
  if (hasValue(std::getenv("LANG"))) {
    setenv("LANG", "", 1);
    unsetenv("LANG");
    if (const char* const result = std::setlocale(LC_ALL, "")) {
      log(Level::info, localeScope, "setlocale after unset lang result={}", result);
      // The bare C locale has no character set worth handing to children.
      if (std::strcmp(result, "C") != 0) return;
    }
  }
  log(Level::warning, localeScope, "setlocale failed with LANG and system default. Falling back to en_US.UTF-8");
  for (const char* const fallback : fallbackLocales) {
    if (const char* const result = std::setlocale(LC_ALL, fallback)) {
      // Set only once the library has accepted the name, so that children inherit a locale known
      // to load.
      setenv("LANG", fallback, 1);
      log(Level::info, localeScope, "setlocale default result={}", result);
      return;
    }
  }
  log(Level::warning, localeScope, "setlocale failed even with the fallback, uncertain results");
}

}  // namespace nimbrel::platform
