/*
 * Turns the symbol names used by views into icons by way of a table of freedesktop icon names.
 * symbolIcon hands out the theme's icon as it is, while tintedSymbol renders a pixmap, recolours
 * it, and falls back on the bundled drawing when the theme gives none. Both go through
 * freedesktopIconName, so a new entry in the table serves both.
 */
#include "ui/kit/SymbolIcon.h"

#include <QtGui/QPainter>
#include <array>
#include <utility>

#include "ui/kit/BundledSymbols.h"

namespace vorlix::ui {
namespace {

// The application's one table of symbols: every view that shows a symbol
// adds its name here. Sized by its entries, so none is left blank.
constexpr auto freedesktop_names = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"antenna.radiowaves.left.and.right", "network-wireless"},
    {"antenna.radiowaves.left.and.right.slash", "network-wireless-offline"},
    {"archivebox", "package-x-generic"},
    {"arrow.clockwise", "view-refresh"},
    {"arrow.triangle.branch", "vcs-branch"},
    {"arrow.uturn.left", "edit-undo"},
    {"bubble.left.and.bubble.right", "chat-message-new"},
    {"bubble.left.and.bubble.right.fill", "mail-unread"},
    {"character.cursor.ibeam", "insert-text"},
    {"checklist", "x-office-spreadsheet"},
    {"checkmark", "object-select"},
    {"checkmark.circle.fill", "emblem-ok-symbolic"},
    {"checkmark.shield", "security-medium"},
    {"checkmark.shield.fill", "security-high"},
    {"checkmark.square.fill", "checkbox-checked"},
    {"chevron.down", "go-down"},
    {"chevron.left", "go-previous"},
    {"chevron.right", "go-next"},
    {"chevron.right.circle.fill", "go-next"},
    {"chevron.up", "go-up"},
    {"clock", "document-open-recent"},
    {"clock.arrow.circlepath", "document-open-recent"},
    {"cube", "applications-engineering"},
    {"delete.left", "edit-clear"},
    {"doc", "text-x-generic"},
    {"doc.on.doc", "edit-copy"},
    {"doc.text.magnifyingglass", "system-search"},
    {"exclamationmark.circle.fill", "dialog-error"},
    {"exclamationmark.octagon", "dialog-error"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"eye", "view-visible"},
    {"eye.slash", "view-hidden"},
    {"folder", "folder"},
    {"folder.fill", "folder"},
    {"hand.raised.fill", "dialog-question"},
    {"iphone", "phone"},
    {"key.horizontal", "dialog-password"},
    {"keyboard.badge.ellipsis", "input-keyboard"},
    {"list.bullet.indent", "format-indent-more"},
    {"lock", "system-lock-screen"},
    {"lock.fill", "changes-prevent"},
    {"lock.shield.fill", "changes-prevent"},
    {"magnifyingglass", "edit-find"},
    {"minus.circle.fill", "list-remove"},
    {"moon.fill", "weather-clear-night"},
    {"network", "network-wired"},
    {"note.text", "text-x-generic"},
    {"paperclip", "mail-attachment"},
    {"paperplane", "document-send"},
    {"photo", "image-x-generic"},
    {"photo.on.rectangle", "image-x-generic"},
    {"photo.on.rectangle.angled", "image-missing"},
    {"pin.fill", "view-pin"},
    {"pin.slash", "list-remove"},
    {"play.fill", "media-playback-start"},
    {"plus", "list-add"},
    {"plus.bubble", "mail-message-new"},
    {"plus.circle.fill", "list-add"},
    {"plus.rectangle.on.rectangle", "list-add"},
    {"puzzlepiece.extension", "application-x-addon"},
    {"questionmark.circle", "help-browser"},
    {"rectangle.on.rectangle", "window-new"},
    {"shippingbox", "package-x-generic"},
    {"sidebar.left", "go-first"},
    {"sidebar.right", "go-last"},
    {"square", "checkbox"},
    {"stop.circle", "process-stop"},
    {"stop.fill", "media-playback-stop"},
    {"sun.max.fill", "weather-clear"},
    {"terminal", "utilities-terminal"},
    {"text.bubble", "accessories-text-editor"},
    {"text.cursor", "insert-text"},
    {"trash", "user-trash"},
    {"tray", "mail-folder-inbox"},
    {"wand.and.stars", "star-new"},
    {"waveform.path.ecg", "system-run"},
    {"xmark", "window-close"},
    {"xmark.circle.fill", "process-stop"},
});

}  // namespace

// Goes through the table in order and returns the first exact match, with no fallback from a
// variant to its base name: "folder.fill" is found only because it has an entry of its own. The
// result views a string literal, so it stays valid as long as the program runs. Several symbols
// may share one icon name, so the way back from icon to symbol is not unique.
std::optional<std::string_view> freedesktopIconName(std::string_view symbol) {
  for (const auto& [name, icon] : freedesktop_names) {
    if (name == symbol) return icon;
  }
  return std::nullopt;
}

QIcon symbolIcon(std::string_view symbol) {
  const std::optional<std::string_view> name = freedesktopIconName(symbol);
  if (!name) return QIcon();
  // A string_view need not end in a zero, so the length is passed along.
  return QIcon::fromTheme(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

// Tries three sources in turn. For "tray" these are the theme's "mail-folder-inbox-symbolic", then
// its "mail-folder-inbox", then the bundled drawing, which is looked up by the symbol's own name.
// Only a theme's pixmap is recoloured here; the bundled drawing is handed the colour.
QPixmap tintedSymbol(std::string_view symbol, const QColor& colour, int side, qreal ratio) {
  // A theme's one-colour variant keeps the shape's holes, which tinting a
  // full-colour icon would fill.
  const std::optional<std::string_view> name = freedesktopIconName(symbol);
  // Stays null when the symbol has no entry in the table, which leads to the bundled drawing just
  // as a theme without the icon does.
  QPixmap pixmap;
  if (name) {
    const QString plain = QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size()));
    // The size is in logical pixels: side 16 at ratio 2 asks for 32 by 32 device pixels.
    pixmap =
        QIcon::fromTheme(plain + QStringLiteral("-symbolic"), QIcon::fromTheme(plain)).pixmap(QSize(side, side), ratio);
  }
  if (pixmap.isNull()) return bundledSymbol(symbol, colour, side, ratio);
  QPainter painter(&pixmap);
  // SourceIn scales the new colour by the alpha already there: clear pixels stay clear, and an
  // edge at half alpha gets the colour at half strength. In the default mode the fill would cover
  // the whole square.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  // rect() counts device pixels while the painter works in logical ones, so at ratio 2 the fill is
  // larger than the pixmap and is clipped to it.
  painter.fillRect(pixmap.rect(), colour);
  return pixmap;
}

}  // namespace vorlix::ui
