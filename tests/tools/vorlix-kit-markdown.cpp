// render markdown and md-from-html: the Markdown views and the rich paste.

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "MarkdownJson.h"
#include "ToolNumbers.h"
#include "platform/InMemoryPasteboard.h"
#include "ui/kit/MarkdownBodyView.h"
#include "ui/kit/RichTextMarkdown.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

namespace {

// Binary mode keeps the bytes as they are. An empty file gives an empty string; only a file that
// cannot be opened gives nullopt.
std::optional<std::string> readFile(std::string_view path) {
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

// The arguments are positional: the output, the word "--width", its number and the file of blocks.
// Usage, file and JSON errors return before a view is made.
int renderMarkdown(Arguments arguments) {
  if (arguments.size() != 4 || arguments[1] != "--width") return usageError("render markdown OUT.png --width N FILE");
  const std::optional<int> width = nimbrel::tools::parsePositive<int>(arguments[2]);
  if (!width) return usageError("render markdown: --width wants a positive number of pixels");
  const std::optional<std::string> source = readFile(arguments[3]);
  if (!source) return usageError("render markdown: cannot read " + std::string(arguments[3]));
  // With exceptions turned off, broken JSON comes back as a discarded value, which is checked next
  // together with the list's type.
  const nlohmann::json list = nlohmann::json::parse(*source, nullptr, false);
  if (list.is_discarded() || !list.is_array()) return usageError("render markdown: the file is a JSON list of blocks");
  std::vector<AgentMarkdown::Block> blocks;
  // Well-formed JSON can still have the wrong types: `value` throws when an entry is not an object
  // or its "kind" is not a string. The catch turns that into a usage error.
  try {
    for (const nlohmann::json& entry : list) {
      std::optional<AgentMarkdown::Block> block = tools::blockFromJson(entry);
      if (!block) return usageError("render markdown: no block kind " + entry.value("kind", std::string()));
      blocks.push_back(std::move(*block));
    }
  } catch (const nlohmann::json::exception& error) {
    return usageError(std::string("render markdown: ") + error.what());
  }
  // The test parser: whatever the text, the file's blocks.
  AgentMarkdown::installParser([&blocks](std::string_view) { return blocks; });
  ui::MarkdownBodyView view(*source, QApplication::font().pointSizeF());
  // The installed parser refers to the local `blocks`, so it is replaced before they go out of
  // scope. The view has to be constructed between the two calls to be given the file's blocks.
  AgentMarkdown::installParser(nullptr);
  view.setAutoFillBackground(true);
  // Qt reports a negative height for a widget whose height does not depend on its width; the size
  // hint's height is used then.
  view.resize(*width, view.heightForWidth(*width) > 0 ? view.heightForWidth(*width) : view.sizeHint().height());
  view.show();
  // Lets the pending show and layout events run before the picture is taken.
  QApplication::processEvents();
  return writeWidgetPng(view, arguments[0], view.palette().color(QPalette::Window));
}

// Puts the HTML on an in-memory pasteboard and reads it back through the paste conversion. When
// that yields no Markdown the status is 1 and nothing is printed, which differs from a usage
// error.
int mdFromHtml(Arguments arguments) {
  if (arguments.size() != 1) return usageError("md-from-html FILE");
  const std::optional<std::string> html = readFile(arguments[0]);
  if (!html) return usageError("md-from-html: cannot read " + std::string(arguments[0]));
  InMemoryPasteboard pasteboard("md-from-html");
  pasteboard.setData(PasteboardType::html, *html);
  const std::optional<std::string> markdown = ui::MarkdownFromAttributed::markdownFromPasteboard(pasteboard);
  if (!markdown) return 1;
  // Written by size rather than as a C string, so a zero byte in the text does not cut it short.
  std::fwrite(markdown->data(), 1, markdown->size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

}  // namespace vorlix::kit

