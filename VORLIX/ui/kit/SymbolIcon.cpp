#include "ui/kit/SymbolIcon.h"

#include <array>
#include <utility>

namespace vorlix::ui {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> freedesktop_names = {{
    {"arrow.clockwise", "view-refresh"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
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
