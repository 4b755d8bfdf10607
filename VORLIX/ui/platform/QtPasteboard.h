#pragma once

// A clipboard of Qt's as a pasteboard: the standard clipboard or X11's
// PRIMARY selection. The types of a copy are offered together, as one
// QMimeData that grows with each write until the next clear. Main thread
// only, while the QGuiApplication lives.

#include <QtCore/QByteArray>
#include <QtCore/QMimeData>
#include <QtCore/QString>
#include <QtGui/QClipboard>
#include <utility>
#include <vector>
#include <memory>

#include "platform/Pasteboard.h"

namespace vorlix::ui {

class QtPasteboard final : public Pasteboard {
 public:
  explicit QtPasteboard(QClipboard::Mode mode);
  ~QtPasteboard() override;
  QtPasteboard(const QtPasteboard&) = delete;
  QtPasteboard& operator=(const QtPasteboard&) = delete;

  void clear() override;
  void setString(std::string_view text) override;
  void setData(std::string_view type, std::string_view bytes) override;
  void setEntries(const std::vector<PasteboardEntry>& entries) override;
  std::optional<std::string> string() const override;
  std::vector<std::string> urls() const override;
  std::optional<std::string> data(std::string_view type) const override;
  std::int64_t changeCount() const override { return change_count_; }

 private:
  void offer(std::string_view type, std::string_view bytes);
  // Hands what is offered to the clipboard as one new QMimeData.
  void publish();
  const QMimeData* content() const;

  QClipboard::Mode mode_;
  // What this process offers since its last clear, in the order offered.
  std::vector<std::pair<QString, QByteArray>> offered_;
  // Null once Qt drops it, when another program takes the clipboard.
  const QMimeData* offered_data_ = nullptr;
  std::int64_t change_count_ = 0;
  // The context of the connections, which go with it.
  std::unique_ptr<QObject> context_;
};

}  // namespace vorlix::ui
