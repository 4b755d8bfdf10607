/*
 * Runs settleLocale and ensureLocale in child processes and checks what they leave in the
 * environment, the C library's locale and the log. The child writes its findings to standard error
 * as tagged lines, and the local runInChild parses them back into an Outcome that the parent
 * compares. The fixture supplies one folder with British settings and one with none. Some
 * expectations depend on the locales installed on the machine, so the tests probe for those.
 */
#include "platform/Locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildRun.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

// The C library's array of NAME=value strings, ended by a null pointer; POSIX leaves its
// declaration to the program.
extern char** environ;

namespace nimbrel::platform {
namespace {

// What a locale step leaves behind in the child process that ran it.
struct Outcome {
  // The step's log lines in order, without the `log ` tag the child put before them.
  std::vector<std::string> lines;
  // Absent when the variable was unset, an empty string when it was set to nothing; the cases
  // below rely on the difference.
  std::optional<std::string> lang;
  std::optional<std::string> language;
  std::string locale;  // the C library's locale for all categories
};

void report(const std::string& line) {
  // The newline is joined on first so that text and newline go out in one write, with no stream
  // buffer left to flush when the child ends.
  const std::string terminated = line + "\n";
  (void)!write(STDERR_FILENO, terminated.data(), terminated.size());
}

void reportVariable(const char* name) {
  const char* const value = std::getenv(name);
  // The unset form has no equals sign, so the parser finds no `LANG=` line and leaves the field
  // absent.
  report(value == nullptr ? std::string(name) + " unset" : std::string(name) + "=" + value);
}

// Drops every locale variable, so only `lang` decides.
void clearLocaleEnvironment(const std::optional<std::string>& lang) {
  // Names are copied first and removed afterwards, because unsetenv may shift the array the loop
  // walks. An entry `LC_ALL=C` gives the name `LC_ALL`.
  std::vector<std::string> names;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    if (text.starts_with("LC_")) names.emplace_back(text.substr(0, text.find('=')));
  }
  for (const auto& name : names) unsetenv(name.c_str());
  unsetenv("LANGUAGE");
  if (lang) setenv("LANG", lang->c_str(), 1);
  else unsetenv("LANG");
}

// Runs `step` in a child process, since it changes the process's environment and locale.
Outcome runInChild(const std::optional<std::string>& lang, const std::function<void()>& step) {
  const auto end = testing::runInChild([&] {
    clearLocaleEnvironment(lang);
    {
      testing::LogCapture captured({.stderr_ = true, .journal = false});
      step();
      for (const auto& line : captured.lines()) report("log " + line);
    }
    reportVariable("LANG");
    reportVariable("LANGUAGE");
    // With a null locale argument setlocale only reports the current setting, here the one the
    // step left.
    report(std::string("locale ") + std::setlocale(LC_ALL, nullptr));
  });
  EXPECT_EQ(end.signal, 0);
  Outcome outcome;
  std::istringstream lines(end.error_output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("log ")) outcome.lines.push_back(line.substr(4));
    // The equals sign keeps the two variables apart: a `LANGUAGE=` line has a U where this prefix
    // ends, so it does not match. Lines without a known tag are ignored.
    if (line.starts_with("LANG=")) outcome.lang = line.substr(5);
    if (line.starts_with("LANGUAGE=")) outcome.language = line.substr(9);
    if (line.starts_with("locale ")) outcome.locale = line.substr(7);
  }
  return outcome;
}

bool localeExists(const char* name) {
  // newlocale builds a separate locale object, so probing leaves the test process's own locale
  // alone. The object must be freed.
  const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
  if (locale == nullptr) return false;
  freelocale(locale);
  return true;
}

// The locale that ends a failed start: C.UTF-8 on machines without en_US.UTF-8.
std::string fallback() { return localeExists("en_US.UTF-8") ? "en_US.UTF-8" : "C.UTF-8"; }

// The lines of a start whose LANG and system default were both refused.
std::vector<std::string> fallbackLines() {
  // The second line names en_US.UTF-8 whatever the machine has; only the third follows what
  // fallback() finds.
  return {"info(os_locale): setlocale after unset lang result=C",
          "warning(os_locale): setlocale failed with LANG and system default. Falling back to en_US.UTF-8",
          "info(os_locale): setlocale default result=" + fallback()};
}

// `first` is taken by value, so it can be extended and returned while the caller's list stays as
// it was.
std::vector<std::string> concatenated(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class Locale : public ::testing::Test {
 protected:
  Locale() {
    // Only default/locale is written, so of the two names readLocaleSettings tries, the second is
    // the one that exists.
    std::filesystem::create_directories(british.path() / "default");
    std::ofstream(british / "default/locale") << "LANG=en_GB.UTF-8\nLANGUAGE=en_GB:zh-Hans-CN:zh-Hant-HK\n";
  }

  // Both folders are constructed before the constructor's body runs, which is what lets it write
  // into this one. Each test gets a new fixture and so new folders.
  testing::TemporaryDirectory british;
  testing::TemporaryDirectory empty;
};

TEST_F(Locale, SettlesFromTheEnvironmentOrFallsBack) {
  // C.UTF-8 is the valid LANG of the first case and the last resort of fallback(), so without it
  // the expectations below mean nothing.
  ASSERT_TRUE(localeExists("C.UTF-8"));
  struct Case {
    const char* name;
    std::optional<std::string> lang;
    std::string folder;
    Outcome expected;
  };
  const std::string britishLocale = "en_GB.UTF-8";
  const std::vector<std::string> detected = {"info(os_locale): detected system locale=en_GB.UTF-8"};
  // What the settings' `en_GB:zh-Hans-CN:zh-Hant-HK` should become: each entry keeps language and
  // region, loses its script and gains the encoding, so `zh-Hans-CN` turns into `zh_CN.UTF-8`.
  const std::string britishLanguage = "en_GB.UTF-8:zh_CN.UTF-8:zh_HK.UTF-8";
  // The third case has two outcomes. The detected locale is logged and LANGUAGE gets the British
  // list either way, but on a machine without en_GB.UTF-8 the fallback lines follow and LANG ends
  // as the fallback. In the last case LANG is set but empty, and it has to stay empty rather than
  // become unset.
  const Case cases[] = {
      {"a valid LANG is kept without reading the settings",
       "C.UTF-8",
       british.path(),
       {{"info(os_locale): setlocale from env result=C.UTF-8"}, "C.UTF-8", std::nullopt, "C.UTF-8"}},
      {"an invalid LANG is dropped for the fallback",
       "xx_NOWHERE.UTF-8",
       british.path(),
       {fallbackLines(), fallback(), std::nullopt, fallback()}},
      {"LANG comes from the system settings",
       std::nullopt,
       british.path(),
       localeExists("en_GB.UTF-8")
           ? Outcome{concatenated(detected, {"info(os_locale): setlocale from env result=en_GB.UTF-8"}), britishLocale,
                     britishLanguage, britishLocale}
           : Outcome{concatenated(detected, fallbackLines()), fallback(), britishLanguage, fallback()}},
      {"without settings the system default is used",
       "",
       empty.path(),
       {{"warning(os_locale): languageCode or countryCode not found. Locale may be incorrect.",
         "info(os_locale): setlocale from env result=C"},
        "",
        std::nullopt,
        "C"}},
  };
  for (const auto& given : cases) {
    SCOPED_TRACE(given.name);
    const Outcome outcome = runInChild(given.lang, [&] { settleLocale(given.folder); });
    EXPECT_EQ(outcome.lines, given.expected.lines);
    EXPECT_EQ(outcome.lang, given.expected.lang);
    EXPECT_EQ(outcome.language, given.expected.language);
    EXPECT_EQ(outcome.locale, given.expected.locale);
  }
}

TEST_F(Locale, EnsureLocaleSetsLangAndLanguageFromTheSettings) {
  const Outcome outcome = runInChild(std::nullopt, [&] { ensureLocale(british.path().string()); });
  EXPECT_THAT(outcome.lines, ::testing::ElementsAre("info(os_locale): detected system locale=en_GB.UTF-8"));
  EXPECT_EQ(outcome.lang, "en_GB.UTF-8");
  EXPECT_EQ(outcome.language, "en_GB.UTF-8:zh_CN.UTF-8:zh_HK.UTF-8");
  // A program starts in the C locale, so this shows that ensureLocale sets the variables without
  // applying them.
  EXPECT_EQ(outcome.locale, "C");
}

// The cases fail at different points: a LANG without a country, a LANG that is too long, and a
// language list that is too long. In the last one LANG has already been set when the list fails,
// so it stays and only LANGUAGE is missing.
TEST_F(Locale, EnsureLocaleLeavesTheEnvironmentOnFailure) {
  // With the nine characters of `_GB.UTF-8` this makes a LANG of 128 characters. The list below
  // has 4 times 250 letters and 3 colons, 1003 in all.
  const std::string longLanguage(119, 'a');
  const std::string longList = std::string(250, 'a') + ":" + std::string(250, 'b') + ":" +
                               std::string(250, 'c') + ":" + std::string(250, 'd');
  struct Case {
    std::string settings;
    std::vector<std::string> lines;
    std::optional<std::string> lang;
  };
  const Case cases[] = {
      {"LANG=C.UTF-8\nLANGUAGE=de\n",
       {"warning(os_locale): languageCode or countryCode not found. Locale may be incorrect."},
       std::nullopt},
      {"LANG=" + longLanguage + "_GB.UTF-8\n",
       {"warning(os_locale): error setting locale from system. err=error.NoSpaceLeft"},
       std::nullopt},
      {"LANG=de_DE.UTF-8\nLANGUAGE=" + longList + "\n",
       {"info(os_locale): detected system locale=de_DE.UTF-8",
        "warning(os_locale): error getting preferred languages. err=error.NoSpaceLeft"},
       "de_DE.UTF-8"},
  };
  for (const auto& given : cases) {
    // Cut to 40 characters because the longest settings run past a thousand.
    SCOPED_TRACE(given.settings.substr(0, 40));
    testing::TemporaryDirectory folder;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child starts.
    std::ofstream(folder / "locale.conf") << given.settings;
    const Outcome outcome = runInChild(std::nullopt, [&] { ensureLocale(folder.path().string()); });
    EXPECT_EQ(outcome.lines, given.lines);
    EXPECT_EQ(outcome.lang, given.lang);
    EXPECT_EQ(outcome.language, std::nullopt);
  }
}

}  // namespace
}  // namespace nimbrel::platform
