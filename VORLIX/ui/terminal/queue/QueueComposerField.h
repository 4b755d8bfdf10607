#pragma once

// The Queue panel's command field: one line that grows to four as the text
// wraps or breaks, then scrolls. Return submits; Ctrl+Return is left to
// the panel's queue shortcut; a paste of an image goes to the panel
// instead of the text.

#include <functional>

#include <QtWidgets/QPlainTextEdit>

namespace vorlix::ui {

class QueueComposerField final : public QPlainTextEdit {
 public:
  static constexpr int maximumLines = 4;

  explicit QueueComposerField(QWidget* parent = nullptr);

  std::function<void()> onSubmit;
  std::function<void()> onQueueShortcut;
  std::function<void()> onPasteImage;

  int shownLines() const { return shown_lines_; }
  // Shown cut to one line when the field is narrower.
  void setPlaceholder(const QString& text);
  const QString& placeholder() const { return placeholder_; }
  // The clipboard's MIME types an image paste is taken for.
  static bool offersImage(const QMimeData& data);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitHeight();

  int shown_lines_ = 1;
  QString placeholder_;
};

}  // namespace vorlix::ui
