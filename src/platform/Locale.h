#pragma once

// The process locale, settled once at start-up, before any child program is
// started: the children inherit LANG and LANGUAGE from here. Nothing fails;
// each problem is logged in the scope "os_locale" and the next fallback tried.

#include <string_view>

#include "platform/LocaleSettings.h"

namespace nimbrel::platform {

// Sets LANG, and LANGUAGE when the settings name preferred languages, from the
// system's locale settings in `settings_folder` (overwriting both).
void ensureLocale(std::string_view settings_folder = systemSettingsFolder) noexcept;

// Switches the C library to the environment's locale, deriving LANG from the
// system settings when it is missing, dropping a LANG the library refuses,
// and falling back to en_US.UTF-8, then C.UTF-8 (which every glibc has).
// Changes the environment, so it runs while the process has one thread or
// no other thread reads the environment.
void settleLocale(std::string_view settings_folder = systemSettingsFolder) noexcept;

}  // namespace nimbrel::platform
