#pragma once

// The screen in place of a pane whose surface failed to start, or whose
// renderer failed: the application's icon beside "Oh, no. 😭" and what
// went wrong, over the configuration's background.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include "bridge/OverlayModel.h"

class QLabel;

namespace vorlix::ui {

// The failure's message as stored, its one line break included.
std::string_view failureMessage(FailureScreen failure);

class SurfaceErrorView final : public QWidget {
 public:
  SurfaceErrorView(FailureScreen failure, QColor background, QWidget* parent);

  void present(FailureScreen failure, QColor background);
  const QLabel& message() const { return *message_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor background_;
  QLabel* message_;
};

}  // namespace vorlix::ui
