// vorlix-theme-import: the theme importer of the theme menu, over the user's
// themes folder of XDG_CONFIG_HOME.
//
//   vorlix-theme-import FILE     imports FILE and prints the theme's name, or
//                                the failure's description with exit 1
//   vorlix-theme-import --list   the folder's theme names, one a line
//
// Exit 2 for a bad command line.

#include <iostream>
#include <string_view>

#include "base/MainThread.h"
#include "base/testing/ManualMainQueue.h"
#include "bridge/ThemeImporter.h"
#include "bridge/UserThemeRegistry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: vorlix-theme-import FILE | --list\n";
    return 2;
  }
  vorlix::MainThread::adopt();
  if (std::string_view(argv[1]) == "--list") {
    vorlix::testing::ManualMainQueue queue;
    const vorlix::UserThemeRegistry registry(vorlix::userThemesFolder(vorlix::Environment::process()), queue);
    for (const std::string& name : registry.themeNames.get()) std::cout << name << '\n';
    return 0;
  }
  const auto imported = vorlix::importTheme(argv[1]);
  if (!imported) {
    std::cout << imported.error().description() << '\n';
    return 1;
  }
  std::cout << *imported << '\n';
  return 0;
}
