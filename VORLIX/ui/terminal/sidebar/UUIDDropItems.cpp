/*
 * Offers a drop as at most one item, which lists the accepted types found among its MIME formats
 * and hands its text to whoever loads it.
 */
#include "ui/terminal/sidebar/UUIDDropItems.h"

#include <QtCore/QMimeData>

namespace vorlix::ui {

std::vector<DropItemProvider> uuidDropItems(const QMimeData* data) {
  DropItemProvider item;
  for (const UUIDDropType& type : UUIDDropDelegate::acceptedTypes) {
    if (data != nullptr && data->hasFormat(QString::fromUtf8(type.mimeType.data(), qsizetype(type.mimeType.size())))) {
      item.typeIdentifiers.emplace_back(type.typeIdentifier);
    }
  }
  if (item.typeIdentifiers.empty()) return {};
  // A type was found, so data is not null here; the text is copied now, so loadText does not need
  // the QMimeData when it runs.
  item.loadText = [text = data->text().toStdString()](const DropItemProvider::TextLoaded& done) { done(text); };
  return {std::move(item)};
}

}  // namespace vorlix::ui
