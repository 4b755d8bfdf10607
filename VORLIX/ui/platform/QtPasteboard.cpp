#include "ui/platform/QtPasteboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QGuiApplication>

#include "platform/UriList.h"

namespace vorlix::ui {

namespace {

QString qtString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QtPasteboard::QtPasteboard(QClipboard::Mode mode) : mode_(mode), context_(std::make_unique<QObject>()) {
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, context_.get(),
                   [this](QClipboard::Mode changed) {
                     if (changed == mode_) ++change_count_;
                   });
}

QtPasteboard::~QtPasteboard() = default;

void QtPasteboard::clear() {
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
  offered_.insert_or_assign(qtString(type), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  auto* const data = new QMimeData;
  for (const auto& [offered_type, offered_bytes] : offered_) data->setData(offered_type, offered_bytes);
  QObject::connect(data, &QObject::destroyed, context_.get(), [this, data] {
    if (offered_data_ == data) offered_data_ = nullptr;
  });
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
  const QByteArray list = data->data(qtString(PasteboardType::uriList));
  return parseUriList(std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

}  // namespace vorlix::ui
