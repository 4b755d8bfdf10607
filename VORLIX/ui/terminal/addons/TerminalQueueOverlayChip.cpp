/*
 * Shows a pane's queue as a small pill and turns clicks into queue operations. The label is set
 * from entries handed to `update`, whereas the menu reads the queue afresh each time it opens. The
 * pane is held weakly and locked at the start of each action, so the chip does not keep it alive;
 * the queue is held by reference and must outlive the chip.
 */
#include "ui/terminal/addons/TerminalQueueOverlayChip.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

#include "terminal/queue/QueueOverlayRendering.h"
#include "terminal/windows/TerminalTabColor.h"
#include "ui/kit/ImageOperations.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int queue_chip_spacing = 4;
constexpr int queue_icon_pixels = 12;
constexpr int queue_label_pixels = 11;

QColor queueTeal() {
  // The fixed colour stands in when displayColor has no value for teal.
  const Rgba teal = displayColor(TerminalTabColor::teal).value_or(Rgba{0, 0.78, 0.75});
  return QColor::fromRgbF(static_cast<float>(teal.red), static_cast<float>(teal.green), static_cast<float>(teal.blue));
}

// If the symbol is missing or cannot be tinted, the label stays as an empty 12 pixel square that
// keeps its accessible description, so the layout does not shift.
QLabel* queueIcon(qreal ratio) {
  auto* const icon = new QLabel;
  icon->setFixedSize(queue_icon_pixels, queue_icon_pixels);
  icon->setScaledContents(true);
  icon->setAccessibleDescription(QStringLiteral("Queued commands"));
  const QIcon symbol = symbolIcon("list.bullet.indent");
  if (!symbol.isNull()) {
    const QImage image = symbol.pixmap(QSize(queue_icon_pixels, queue_icon_pixels), ratio).toImage();
    if (const std::optional<QImage> tint = ui::tinted(image, queueTeal())) icon->setPixmap(QPixmap::fromImage(*tint));
  }
  return icon;
}

QLabel* queueLabel(const QPalette& palette) {
  auto* const label = new QLabel;
  QFont font = label->font();
  font.setPixelSize(queue_label_pixels);
  font.setWeight(QFont::DemiBold);
  // The default sans faces draw their digits at one width, so counts line up.
  label->setFont(font);
  QPalette colours = label->palette();
  // QLabel draws its text in the WindowText role. The colour is worked out once, from the palette
  // given at creation.
  colours.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  label->setPalette(colours);
  return label;
}

QString queueQText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The icon and label are made before the body runs, which works because the base class is complete
// by then and can answer devicePixelRatioF and palette. Adding them to the row makes them children
// of `content`. The label has no text until the `update` at the end.
TerminalQueueOverlayChip::TerminalQueueOverlayChip(const std::shared_ptr<SurfaceViewModel>& surface,
                                                   const std::vector<TerminalCommandQueue::Entry>& entries,
                                                   TerminalCommandQueue& queue)
    : FloatingSurfacePill(false, chipCornerRadius),
      surface_(surface),
      queue_(queue),
      icon_(queueIcon(devicePixelRatioF())),
      label_(queueLabel(palette())) {
  auto* const content = new QWidget;
  auto* const row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(queue_chip_spacing);
  row->addWidget(icon_, 0, Qt::AlignVCenter);
  row->addWidget(label_, 0, Qt::AlignVCenter);
  embed(content, 10, 10, 5, 5);
  setToolTip(QStringLiteral("Click to manage the command queue"));
  update(entries);
}

void TerminalQueueOverlayChip::update(const std::vector<TerminalCommandQueue::Entry>& entries) {
  label_->setText(queueQText(queueChipLabel(entries)));
}

std::string TerminalQueueOverlayChip::labelText() const { return label_->text().toStdString(); }

FloatingSurfacePill::Readout TerminalQueueOverlayChip::readout() const {
  return {{"kind", "queue"}, {"label", labelText()}};
}

// Whichever mouse button is pressed opens the menu. Accepting the event keeps the press from going
// on to the parent widget.
void TerminalQueueOverlayChip::mousePressEvent(QMouseEvent* event) {
  event->accept();
  showMenu();
}

QMenu* TerminalQueueOverlayChip::showMenu() {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return nullptr;
  auto* const menu = new QMenu(this);
  // The menu frees itself on closing, and as a child of the chip it also goes if the chip is
  // destroyed first. Callers should not keep the returned pointer beyond that.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setToolTipsVisible(true);
  const std::vector<TerminalCommandQueue::Entry> entries = queue_.entries(surface);
  if (entries.empty()) {
    menu->addAction(QStringLiteral("Queue is empty"))->setEnabled(false);
  } else {
    // Titles count from 1, while the entries are indexed from 0.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      QAction* const item = menu->addAction(queueQText(queueMenuItemTitle(i + 1, entries[i])));
      // The item carries the entry's id, not its position, because the queue can change while the
      // menu is open. With a, b and c listed, b is at index 1; once a has been sent, index 1 would
      // be c.
      item->setData(queueQText(entries[i].id.string()));
      item->setToolTip(QStringLiteral("Click to remove from queue"));
      connect(item, &QAction::triggered, this, [this, item] { removeEntry(item->data()); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Run next now")), &QAction::triggered, this, [this] { runNextNow(); });
    connect(menu->addAction(QStringLiteral("Clear queue")), &QAction::triggered, this, [this] { clearQueue(); });
  }
  // `popup` returns at once, so the menu is still open when the caller gets it.
  menu->popup(mapToGlobal(QPoint(0, height() + menuGap)));
  return menu;
}

void TerminalQueueOverlayChip::removeEntry(const QVariant& entryId) {
  const std::shared_ptr<SurfaceViewModel> surface = surface_.lock();
  if (surface == nullptr) return;
  // Text that is not a valid id gives no value, and nothing is removed.
  const std::optional<UUID> id = UUID::fromString(entryId.toString().toStdString());
  if (id) queue_.remove(*id, surface);
}

void TerminalQueueOverlayChip::runNextNow() {
  // At once, busy or not, and stop-on-error is not considered.
  if (const std::shared_ptr<SurfaceViewModel> surface = surface_.lock()) queue_.sendNext(surface, std::nullopt);
}

void TerminalQueueOverlayChip::clearQueue() {
  if (const std::shared_ptr<SurfaceViewModel> surface = surface_.lock()) queue_.clear(surface);
}

}  // namespace vorlix::ui
