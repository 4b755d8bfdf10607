/*
 * Builds the pill that confirms a copy and runs its short life: show() places it over the pane's
 * host, fades it in and sets a timer on the main queue that starts the fade out. copyFeedbackOver
 * reads back the message of a pill that is not yet fading out.
 */
#include "ui/terminal/addons/CopyFeedbackHUD.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>

#include <utility>

namespace vorlix::ui {
namespace {

constexpr double copy_hud_corner_radius = 8;
constexpr int copy_hud_label_pixels = 12;
constexpr int copy_hud_inset_sides = 12;
constexpr int copy_hud_inset_ends = 7;

// One line, cut in the middle to the width the pill allows.
QLabel* copyMessageLabel(const QString& message) {
  auto* const label = new QLabel;
  QFont font = label->font();
  font.setPixelSize(copy_hud_label_pixels);
  font.setWeight(QFont::Medium);
  label->setFont(font);
  // The widest pill of 460 less 12 on either side leaves 436 pixels for the text; the tooltip
  // keeps the whole message.
  const int room = CopyFeedbackHUD::widestPill - 2 * copy_hud_inset_sides;
  label->setText(QFontMetrics(font).elidedText(message, Qt::ElideMiddle, room));
  label->setToolTip(message);
  return label;
}

}  // namespace

CopyFeedbackHUD::CopyFeedbackHUD(QString message)
    : FloatingSurfacePill(true, copy_hud_corner_radius), message_(std::move(message)) {
  setMaximumWidth(widestPill);
  embed(copyMessageLabel(message_), copy_hud_inset_sides, copy_hud_inset_sides, copy_hud_inset_ends, copy_hud_inset_ends);
}

CopyFeedbackHUD::~CopyFeedbackHUD() {
  // An id is held only while the timer is pending, so a pill removed early takes its timer with
  // it.
  if (dismiss_timer_) MainQueue::shared().cancel(dismiss_timer_);
}

void CopyFeedbackHUD::show(const QString& message, QWidget& surfaceView) {
  QWidget& host = pillHost(surfaceView);
  for (QObject* const child : host.children()) {
    if (auto* const older = dynamic_cast<CopyFeedbackHUD*>(child)) older->removeFromHost();
  }
  auto* const hud = new CopyFeedbackHUD(message);
  hud->placeAboveBottom(host, bottomOffset);
  // The static show() of this class hides the inherited one, which therefore has to be named in
  // full.
  hud->FloatingSurfacePill::show(fadeIn);
  // The timer holds the HUD weakly: one removed sooner is gone.
  hud->dismiss_timer_ = MainQueue::shared().postAfter(shown, [weak = QPointer(hud)] {
    if (!weak) return;
    // The timer has fired, so its id is dropped before the fade; the destructor then has nothing
    // to cancel.
    weak->dismiss_timer_ = {};
    weak->dismiss(fadeOut);
  });
}

FloatingSurfacePill::Readout CopyFeedbackHUD::readout() const {
  return {{"kind", "copyFeedback"}, {"message", message_.toStdString()}};
}

std::optional<QString> copyFeedbackOver(const QWidget& view) {
  for (const FloatingSurfacePill* const pill : pillsOver(view)) {
    // A pill that is fading out counts as gone, though it is still on screen.
    if (const auto* const hud = dynamic_cast<const CopyFeedbackHUD*>(pill); hud != nullptr && !hud->dismissing()) {
      return hud->message();
    }
  }
  return std::nullopt;
}

}  // namespace vorlix::ui
