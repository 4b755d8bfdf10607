#pragma once

// What the program was built from and with, fixed at build time: the version
// action prints it and start-up logs it.

#include <string_view>

namespace nimbrel::cli {

struct BuildInfo {
  std::string_view app_name;
  std::string_view app_version;
  // The short hash, 9 hexadecimal digits.
  std::string_view commit;
  // The commit's page is this followed by the hash.
  std::string_view commit_link_prefix;
  // The core's version, "-HEAD-+" and the commit.
  std::string_view core_version;
  std::string_view channel;
  // The compiler that built the core ("gcc") and its version.
  std::string_view toolchain;
  std::string_view toolchain_version;
  std::string_view build_mode;
  std::string_view app_runtime;
  std::string_view font_engine;
  std::string_view renderer;
  std::string_view event_loop;
};

const BuildInfo& buildInfo() noexcept;

}  // namespace nimbrel::cli
