// vorlix-kit: the application's Qt pieces driven from the command line,
// offscreen or under Xvfb.
//
//   vorlix-kit COMMAND ARGUMENTS...
//
// Exit 2 for a bad command line.

#include <QtWidgets/QApplication>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "VorlixKitPaste.h"
#include "base/MainThread.h"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& arguments);
};

constexpr Command commands[] = {
    {"paste-text", vorlix::kit::pasteText},
    {"copy-concealed", vorlix::kit::copyConcealed},
};

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  QApplication application(argc, argv);
  if (argc >= 2) {
    for (const Command& command : commands) {
      if (command.name == argv[1]) return command.run(std::vector<std::string>(argv + 2, argv + argc));
    }
  }
  std::fputs("usage: vorlix-kit paste-text --kind 0|1 | copy-concealed TEXT SECONDS\n", stderr);
  return 2;
}
