#include "ui/kit/SymbolIcon.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

namespace {

using vorlix::ui::freedesktopIconName;
using vorlix::ui::symbolIcon;

TEST(SymbolIcon, SymbolsAreFreedesktopIconsOfTheTheme) {
  EXPECT_EQ(freedesktopIconName("arrow.clockwise"), "view-refresh");
  EXPECT_EQ(freedesktopIconName("xmark.circle.fill"), "process-stop");
  EXPECT_EQ(freedesktopIconName("no.such.symbol"), std::nullopt);
  EXPECT_TRUE(symbolIcon("no.such.symbol").isNull());
  if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme"))) GTEST_SKIP() << "no Adwaita theme";
  QIcon::setThemeName(QStringLiteral("Adwaita"));
  // Names of the freedesktop naming that the theme draws.
  EXPECT_FALSE(symbolIcon("arrow.clockwise").isNull());
  EXPECT_FALSE(symbolIcon("xmark.circle.fill").isNull());
}

}  // namespace
