// paste-text and copy-concealed: the core's two clipboards as another program
// on the desktop sees them.

#include <QtCore/QEventLoop>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <chrono>
#include <cstdio>
#include <optional>

#include "ToolNumbers.h"
#include "platform/PasteboardHelpers.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/platform/QtPasteboards.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

using nimbrel::tools::parseNumber;
using namespace std::chrono_literals;

// The two clipboard commands go through the core's helpers, each holding its own QtPasteboards
// from before the first clipboard call until it returns. The paste reads once and ends. The copy
// turns an event loop after copying, so that timers and clipboard changes reach it while it waits.
int pasteText(Arguments arguments) {
  const std::optional<int> kind =
      arguments.size() == 2 && arguments[0] == "--kind" ? parseNumber<int>(arguments[1]) : std::nullopt;
  if (!kind) return usageError("paste-text takes --kind 0|1");
  ui::QtPasteboards pasteboards;
  const Pasteboard* const pasteboard = forClipboard(*kind);
  if (pasteboard == nullptr) {
    std::fprintf(stderr, "vorlix-kit: no pasteboard for clipboard kind %d\n", *kind);
    return 1;
  }
  const std::optional<std::string> text = stringForPaste(*pasteboard);
  if (!text) {
    std::fputs("vorlix-kit: nothing to paste\n", stderr);
    return 1;
  }
  std::fwrite(text->data(), 1, text->size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int copyConcealed(Arguments arguments) {
  const std::optional<int> seconds = arguments.size() == 2 ? parseNumber<int>(arguments[1]) : std::nullopt;
  if (!seconds || *seconds < 0) return usageError("copy-concealed takes TEXT SECONDS, seconds 0 or more");
  ui::QtMainQueue queue;
  ui::QtPasteboards pasteboards;
  const std::chrono::seconds clear_after{*seconds};
  vorlix::copyConcealed(arguments[0], clear_after);
  std::puts("copied");
  // The loop may block for a long time; without the flush, a reader on a pipe would not see the
  // word until exit.
  std::fflush(stdout);

  QEventLoop loop;
  QClipboard* const clipboard = QGuiApplication::clipboard();
  // When another program takes the clipboard first, the command still waits
  // for the clear, so that the clear meets the newer copy.
  bool clear_had_its_turn = clear_after == 0s;
  // Called on each clipboard change and once by the timer below; it quits only when the clear's
  // time has passed and the clipboard is no longer ours.
  const auto quitOnceLeft = [&] {
    if (clear_had_its_turn && !clipboard->ownsClipboard()) loop.quit();
  };
  QObject::connect(clipboard, &QClipboard::changed, &loop, quitOnceLeft);
  queue.postAfter(clear_after + 250ms, [&] {
    clear_had_its_turn = true;
    quitOnceLeft();
  });
  // The upper bound, even if the clipboard is still owned: 45 seconds gives 50, and 0 gives 5.
  queue.postAfter(clear_after + 5s, [&] { loop.quit(); });
  loop.exec();
  return 0;
}

}  // namespace vorlix::kit
