#pragma once

// The short confirmation of a smart copy, centred over the bottom of the
// pane: it fades in, stays 1.4 seconds and fades out. A newer one over the
// same pane takes the older away at once.

#include <QtCore/QString>

#include "base/MainQueue.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"

namespace vorlix::ui {

class CopyFeedbackHUD final : public FloatingSurfacePill {
 public:
  static constexpr int bottomOffset = 24;
  static constexpr int widestPill = 460;
  static constexpr std::chrono::milliseconds fadeIn{120};
  static constexpr std::chrono::milliseconds shown{1400};
  static constexpr std::chrono::milliseconds fadeOut{200};

  explicit CopyFeedbackHUD(QString message);
  ~CopyFeedbackHUD() override;

  static void show(const QString& message, QWidget& surfaceView);

  const QString& message() const { return message_; }
  Readout readout() const override;

 private:
  QString message_;
  TimerId dismiss_timer_;
};

// The message of the copy feedback over `view`'s pane while one shows.
std::optional<QString> copyFeedbackOver(const QWidget& view);

}  // namespace vorlix::ui
