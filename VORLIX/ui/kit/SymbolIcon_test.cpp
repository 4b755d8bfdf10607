#include "ui/kit/SymbolIcon.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vorlix::ui::freedesktopIconName;
using vorlix::ui::symbolIcon;

// True when an installed theme draws an icon of that name.
bool someThemeDraws(std::string_view name) {
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator file("/usr/share/icons", error), end; file != end;
       file.increment(error)) {
    if (file->path().stem() == name) return true;
  }
  return false;
}

TEST(SymbolIcon, SymbolsAreNamesOfTheFreedesktopThemes) {
  for (const char* symbol : {"arrow.clockwise", "exclamationmark.triangle.fill", "xmark.circle.fill"}) {
    const std::optional<std::string_view> name = freedesktopIconName(symbol);
    ASSERT_TRUE(name) << symbol;
    if (std::filesystem::exists("/usr/share/icons/Adwaita")) {
      EXPECT_TRUE(someThemeDraws(*name)) << *name;
    }
  }
  EXPECT_EQ(freedesktopIconName("arrow.clockwise"), "view-refresh");
  EXPECT_EQ(freedesktopIconName("xmark.circle.fill"), "process-stop");
  EXPECT_EQ(freedesktopIconName("no.such.symbol"), std::nullopt);
  EXPECT_TRUE(symbolIcon("no.such.symbol").isNull());
}

}  // namespace
