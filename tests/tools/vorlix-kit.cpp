// vorlix-kit: the application's Qt helpers run from the command line, as a
// test peer of other programs sees them. Offscreen unless QT_QPA_PLATFORM
// says otherwise.
//
//   vorlix-kit glyphs shift+super+k    Shift+Super+K
//   vorlix-kit cursors                 default ArrowCursor …
//   vorlix-kit paste-text --kind 1     what a middle-button paste types
//   vorlix-kit copy-concealed TEXT 45  a secret on the clipboard for 45 s
//   vorlix-kit gradient IN.png OUT.png #FF0000 #0000FF
//   vorlix-kit tint IN.png OUT.png #1E90FF
//   vorlix-kit composite OUT.png base.png:normal top.png:hue
//   vorlix-kit render spinner OUT.png --size 32 --line 3 --time 0.25
//   vorlix-kit render markdown OUT.png --width 480 BLOCKS.json
//   vorlix-kit md-from-html PASTE.html  the Markdown a rich paste gives
//   vorlix-kit mic-tap                 48000
//   vorlix-kit palette --options FILE type:new key:Down key:Return

#include <QtWidgets/QApplication>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/MainThread.h"
#include "vorlix-kit.h"

namespace {

struct Subcommand {
  std::string_view name;
  std::string_view usage;
  int (*run)(vorlix::kit::Arguments);
};

constexpr std::array subcommands = {
    Subcommand{"glyphs", "glyphs SHORTCUT", vorlix::kit::glyphs},
    Subcommand{"cursors", "cursors", vorlix::kit::cursors},
    Subcommand{"paste-text", "paste-text --kind 0|1", vorlix::kit::pasteText},
    Subcommand{"copy-concealed", "copy-concealed TEXT SECONDS", vorlix::kit::copyConcealed},
    Subcommand{"gradient", "gradient IN.png OUT.png #RRGGBB…", vorlix::kit::gradient},
    Subcommand{"tint", "tint IN.png OUT.png #RRGGBB", vorlix::kit::tint},
    Subcommand{"composite", "composite OUT.png IN.png:MODE…", vorlix::kit::composite},
    Subcommand{"render", "render spinner|pulsing-dot|status-dot|status-ring|empty-state|url-banner OUT.png "
                         "[--size N] [--line W] [--time S] [--reduce-motion] | render markdown OUT.png --width N FILE",
               vorlix::kit::render},
    Subcommand{"md-from-html", "md-from-html FILE", vorlix::kit::mdFromHtml},
    Subcommand{"mic-tap", "mic-tap", vorlix::kit::micTap},
    Subcommand{"palette", "palette --options FILE [--background #RRGGBB] [--usage FILE] [--shot OUT.png] "
                          "type:TEXT|key:NAME|click:ROW|menu:ROW|focusout…", vorlix::kit::palette},
};

int usage() {
  std::fputs("usage:\n", stderr);
  for (const Subcommand& subcommand : subcommands) std::fprintf(stderr, "  vorlix-kit %.*s\n",
                                                                static_cast<int>(subcommand.usage.size()),
                                                                subcommand.usage.data());
  return 2;
}

}  // namespace

int vorlix::kit::usageError(std::string_view message) {
  std::fprintf(stderr, "vorlix-kit: %.*s\n", static_cast<int>(message.size()), message.data());
  return 2;
}

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (words.empty()) return usage();
  for (const Subcommand& subcommand : subcommands) {
    if (words.front() == subcommand.name) return subcommand.run(std::span(words).subspan(1));
  }
  return usage();
}
