#pragma once

// The small panel that confirms a prompt snippet expanded in a pane: it
// hangs centred 36 points below the top of the window, names the prompt,
// shows the first lines put in, and fades away 1.6 s after the last show.
// It never takes the keyboard or becomes the active window. One for the
// application, made on the first show and kept after; its timer is Qt's,
// so it outlives any main queue. Main thread.

#include <chrono>
#include <string>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>

class QLabel;
class QPropertyAnimation;
class QTimer;
class QWidget;

namespace vorlix::ui {

class SnippetPreviewHUD final : public QObject {
 public:
  static constexpr QSize unlaidSize{320, 90};
  static constexpr int minimumWidth = 280;
  static constexpr int maximumWidth = 420;
  static constexpr int belowTop = 36;
  static constexpr std::chrono::milliseconds shownFor{1600};

  static SnippetPreviewHUD& shared();

  // Shows the panel, or refreshes its content, size and place while it
  // shows; `anchor`'s window places it, else the main screen's available
  // area. Every show restarts the time it stays.
  void show(const std::string& promptName, const std::string& insertedText, QWidget* anchor = nullptr);
  // Fades it out and hides it.
  void dismiss();

  // Null before the first show.
  QWidget* panel() const { return panel_; }

 private:
  SnippetPreviewHUD();
  void makePanel();
  void place(QWidget* anchor);

  QWidget* panel_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* body_ = nullptr;
  QPropertyAnimation* fade_ = nullptr;
  QTimer* dismiss_timer_ = nullptr;
};

}  // namespace vorlix::ui
