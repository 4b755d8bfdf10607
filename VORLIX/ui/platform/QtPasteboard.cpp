/*
 * Reads and writes one mode of Qt's clipboard. Qt owns the QMimeData it is given, so the types
 * offered are kept in offered_, and publish builds a new QMimeData from the whole list for each
 * write. offered_data_ remembers that object, and offer compares it with the clipboard's to learn
 * whether our content is still there to add to. The signal connections hang on context_, so they
 * end with it.
 */
#include "ui/platform/QtPasteboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QGuiApplication>

#include "platform/UriList.h"

namespace vorlix::ui {

namespace {

QString qtString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QByteArray qtBytes(std::string_view bytes) { return {bytes.data(), static_cast<qsizetype>(bytes.size())}; }

// A type offered again keeps its place.
void put(std::vector<std::pair<QString, QByteArray>>& offered, QString type, QByteArray bytes) {
  for (auto& [offered_type, offered_bytes] : offered) {
    if (offered_type == type) {
      offered_bytes = std::move(bytes);
      return;
    }
  }
  offered.emplace_back(std::move(type), std::move(bytes));
}

}  // namespace

QtPasteboard::QtPasteboard(QClipboard::Mode mode) : mode_(mode), context_(std::make_unique<QObject>()) {
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, context_.get(),
                   [this](QClipboard::Mode changed) {
                     // The signal tells of every mode, so a new selection does not count for a
                     // pasteboard on the clipboard mode.
                     if (changed == mode_) ++change_count_;
                   });
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::clear() {
  // Without this the next offer could bring back types that were cleared.
  offered_.clear();
  offered_data_ = nullptr;
  QGuiApplication::clipboard()->clear(mode_);
}

void QtPasteboard::setString(std::string_view text) { offer(PasteboardType::plainText, text); }

void QtPasteboard::setData(std::string_view type, std::string_view bytes) { offer(type, bytes); }

void QtPasteboard::offer(std::string_view type, std::string_view bytes) {
  QClipboard* const clipboard = QGuiApplication::clipboard();
  // Another program's copy since ours is not added to.
  if (clipboard->mimeData(mode_) != offered_data_) offered_.clear();
  // After setString a setData of another type offers both, unless other content came between; then
  // the data stands alone.
  put(offered_, qtString(type), qtBytes(bytes));
  publish();
}

void QtPasteboard::setEntries(const std::vector<PasteboardEntry>& entries) {
  offered_.clear();
  for (const PasteboardEntry& entry : entries) put(offered_, qtString(entry.type), qtBytes(entry.bytes));
  publish();
}

void QtPasteboard::publish() {
  QClipboard* const clipboard = QGuiApplication::clipboard();
  auto* const data = new QMimeData;
  for (const auto& [offered_type, offered_bytes] : offered_) data->setData(offered_type, offered_bytes);
  // Qt deletes the data once it is replaced. Forgetting the pointer keeps a later object at the
  // same address from passing for ours, and the comparison spares a newer one when an older goes.
  QObject::connect(data, &QObject::destroyed, context_.get(), [this, data] {
    if (offered_data_ == data) offered_data_ = nullptr;
  });
  // Set before setMimeData, which may delete the previous data and so run the handler above.
  offered_data_ = data;
  clipboard->setMimeData(data, mode_);
}

const QMimeData* QtPasteboard::content() const { return QGuiApplication::clipboard()->mimeData(mode_); }

std::optional<std::string> QtPasteboard::string() const {
  const QMimeData* const data = content();
  // Not hasText, which takes URLs for text.
  if (data == nullptr || !data->hasFormat(qtString(PasteboardType::plainText))) return std::nullopt;
  return data->text().toStdString();
}

std::vector<std::string> QtPasteboard::urls() const {
  const QMimeData* const data = content();
  if (data == nullptr) return {};
  // Without this type the bytes are empty, and the parser gets an empty list.
  const QByteArray list = data->data(qtString(PasteboardType::uriList));
  return parseUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

std::optional<std::string> QtPasteboard::data(std::string_view type) const {
  const QMimeData* const data = content();
  const QString format = qtString(type);
  // The format is tested first so that an absent type gives nullopt and an empty value gives an
  // empty string.
  if (data == nullptr || !data->hasFormat(format)) return std::nullopt;
  const QByteArray bytes = data->data(format);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace vorlix::ui
