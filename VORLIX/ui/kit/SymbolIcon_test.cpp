/*
 * Checks the symbol table against the icon files installed on the machine, and the drawing of
 * symbols that a theme does not supply. The first test looks each listed symbol up and, where
 * Adwaita is installed, searches the icon folders for a file of that name. The second renders
 * symbols in red and inspects their pixels.
 */
#include "ui/kit/SymbolIcon.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

using vorlix::ui::freedesktopIconName;
using vorlix::ui::symbolIcon;

// True when an installed theme draws an icon of that name, in colour or
// only as its one-colour "-symbolic" variant (as Adwaita draws its controls).
bool someThemeDraws(std::string_view name) {
  const std::string symbolic = std::string(name) + "-symbolic";
  // With an error code the walk does not throw: a missing folder or a failed step gives the end
  // iterator, and the answer is then false.
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator file("/usr/share/icons", error), end; file != end;
       file.increment(error)) {
    // The stem drops the folders and the last extension, so "view-refresh-symbolic.svg" counts for
    // "view-refresh" in whatever theme or size folder it lies.
    const std::string stem = file->path().stem().string();
    if (stem == name || stem == symbolic) return true;
  }
  return false;
}

TEST(SymbolIcon, SymbolsAreNamesOfTheFreedesktopThemes) {
  for (const char* symbol : {"arrow.clockwise", "exclamationmark.triangle.fill", "xmark.circle.fill", "photo", "square",
                             "checkmark.square.fill", "keyboard.badge.ellipsis", "character.cursor.ibeam", "chevron.up",
                             "chevron.down", "xmark", "clock.arrow.circlepath", "terminal", "magnifyingglass",
                             "text.cursor", "bubble.left.and.bubble.right", "wand.and.stars",
                             "plus.rectangle.on.rectangle", "sun.max.fill", "moon.fill", "clock",
                             "doc.text.magnifyingglass", "sidebar.right", "bubble.left.and.bubble.right.fill",
                             "checklist", "text.bubble", "note.text", "network", "key.horizontal", "shippingbox",
                             "iphone", "cube", "waveform.path.ecg", "puzzlepiece.extension", "questionmark.circle",
                             "list.bullet.indent", "checkmark", "exclamationmark.circle.fill",
                             "hand.raised.fill", "pin.fill", "chevron.right.circle.fill", "plus.bubble",
                             "archivebox", "stop.fill", "checkmark.shield", "checkmark.shield.fill", "lock",
                             "lock.fill", "exclamationmark.octagon", "pin.slash", "paperplane", "paperclip",
                             "plus.circle.fill", "doc", "play.fill", "trash", "stop.circle", "minus.circle.fill",
                             "photo.on.rectangle", "photo.on.rectangle.angled", "checkmark.circle.fill"}) {
    const std::optional<std::string_view> name = freedesktopIconName(symbol);
    // Has to stop the test here, since the name is dereferenced below.
    ASSERT_TRUE(name) << symbol;
    // Without that theme only the table is checked, so the test does not depend on which icons a
    // machine has.
    if (std::filesystem::exists("/usr/share/icons/Adwaita")) {
      EXPECT_TRUE(someThemeDraws(*name)) << *name;
    }
  }
  EXPECT_EQ(freedesktopIconName("arrow.clockwise"), "view-refresh");
  EXPECT_EQ(freedesktopIconName("xmark.circle.fill"), "process-stop");
  EXPECT_EQ(freedesktopIconName("photo"), "image-x-generic");
  EXPECT_EQ(freedesktopIconName("square"), "checkbox");
  EXPECT_EQ(freedesktopIconName("checkmark.square.fill"), "checkbox-checked");
  EXPECT_EQ(freedesktopIconName("no.such.symbol"), std::nullopt);
  EXPECT_TRUE(symbolIcon("no.such.symbol").isNull());
}

TEST(SymbolIcon, SymbolsNoThemeDrawsAreDrawnHereInTheirColour) {
  using vorlix::ui::tintedSymbol;
  // The first has no entry in the table and goes straight to the bundled drawing. The other two
  // have icon names, and reach it only when the theme gives no pixmap.
  for (const char* symbol : {"rectangle.split.2x1", "tray", "checkmark.circle.fill"}) {
    const QImage drawn = tintedSymbol(symbol, Qt::red, 16, 2).toImage();
    ASSERT_FALSE(drawn.isNull()) << symbol;
    // 16 logical pixels at ratio 2.
    EXPECT_EQ(drawn.size(), QSize(32, 32));
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor pixel = drawn.pixelColor(x, y);
        if (pixel.alpha() > 0) {
          // pixelColor gives the colour without its alpha multiplied in, so even a half-clear edge
          // pixel has to read as full red.
          EXPECT_EQ(pixel.red(), 255) << symbol;
          ++red;
        }
      }
    }
    // Over 40 of the 1024 pixels, so an empty pixmap or a few stray dots do not pass.
    EXPECT_GT(red, 40) << symbol << " draws an outline";
  }
  EXPECT_EQ(freedesktopIconName("tray"), "mail-folder-inbox");
  // In neither the table nor the bundled drawings, so the null pixmap reaches the caller.
  EXPECT_TRUE(tintedSymbol("no.such.symbol", Qt::red, 16, 1).isNull());
}

}  // namespace
