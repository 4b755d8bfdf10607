#include "ui/kit/SymbolIcon.h"

#include <array>
#include <utility>

namespace vorlix::ui {
namespace {

// The application's one table of symbols: every view that shows a symbol
// adds its name here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 28> freedesktop_names = {{
    {"arrow.clockwise", "view-refresh"},
    {"arrow.triangle.branch", "vcs-branch"},
    {"bubble.left.and.bubble.right", "chat-message-new"},
    {"character.cursor.ibeam", "insert-text"},
    {"checkmark.square.fill", "checkbox-checked"},
    {"chevron.down", "go-down"},
    {"chevron.up", "go-up"},
    {"clock", "document-open-recent"},
    {"clock.arrow.circlepath", "document-open-recent"},
    {"delete.left", "edit-clear"},
    {"doc.on.doc", "edit-copy"},
    {"doc.text.magnifyingglass", "system-search"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"folder", "folder"},
    {"keyboard.badge.ellipsis", "input-keyboard"},
    {"magnifyingglass", "edit-find"},
    {"moon.fill", "weather-clear-night"},
    {"paperclip", "mail-attachment"},
    {"photo", "image-x-generic"},
    {"plus", "list-add"},
    {"plus.rectangle.on.rectangle", "list-add"},
    {"square", "checkbox"},
    {"sun.max.fill", "weather-clear"},
    {"terminal", "utilities-terminal"},
    {"text.cursor", "insert-text"},
    {"wand.and.stars", "star-new"},
    {"xmark", "window-close"},
    {"xmark.circle.fill", "process-stop"},
}};

}  // namespace

std::optional<std::string_view> freedesktopIconName(std::string_view symbol) {
  for (const auto& [name, icon] : freedesktop_names) {
    if (name == symbol) return icon;
  }
  return std::nullopt;
}

QIcon symbolIcon(std::string_view symbol) {
  const std::optional<std::string_view> name = freedesktopIconName(symbol);
  if (!name) return QIcon();
  return QIcon::fromTheme(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

}  // namespace vorlix::ui
