#pragma once

// The chip at a pane's bottom-right corner while commands wait in its
// queue: a queue symbol in teal, the count and the start of the next
// command. A click opens a menu of the entries (choosing one removes it),
// "Run next now" and "Clear queue". Its actions change the queue only
// through the queue's operations; the chip follows their change notices.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/queue/TerminalCommandQueue.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"

class QLabel;
class QMenu;

namespace vorlix::ui {

class TerminalQueueOverlayChip final : public FloatingSurfacePill {
 public:
  static constexpr double chipCornerRadius = 10;
  static constexpr int menuGap = 4;

  TerminalQueueOverlayChip(const std::shared_ptr<SurfaceViewModel>& surface,
                           const std::vector<TerminalCommandQueue::Entry>& entries, TerminalCommandQueue& queue);

  using QWidget::update;
  // Sets the label for `entries`.
  void update(const std::vector<TerminalCommandQueue::Entry>& entries);

  // The menu a click opens, popped up below the chip; none once the pane
  // has gone. It frees itself when it closes.
  QMenu* showMenu();

  // The menu's actions; each does nothing once the pane has gone.
  void removeEntry(const QVariant& entryId);
  void runNextNow();
  void clearQueue();

  std::string labelText() const;
  const QLabel& icon() const { return *icon_; }
  const QLabel& label() const { return *label_; }
  Readout readout() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::weak_ptr<SurfaceViewModel> surface_;
  TerminalCommandQueue& queue_;
  QLabel* icon_;
  QLabel* label_;
};

}  // namespace vorlix::ui
