/*
 * Lays out a header over one row per pin and turns each row's clicks into calls with that pin's
 * id. The section wraps the two shared actions in closures for each row; a row keeps the unpin
 * closure for both its close button and its context menu, and gives the tap closure to its click
 * connection. Rows are made only in the section's constructor, so a changed list of pins needs a
 * new section.
 */
#include "ui/terminal/sidebar/PinnedTabsSection.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include "terminal/sidebar/TabListSectionText.h"
#include "ui/terminal/sidebar/RowCloseButton.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {

namespace {

QString pinnedText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

PinnedTabRow::PinnedTabRow(const TabPinStore::PinEntry& pin, std::size_t index, std::function<void()> onTap,
                           std::function<void()> onUnpin, QWidget* parent)
    : SidebarBarButton({.horizontal = 12, .vertical = 6}, parent), on_unpin_(std::move(onUnpin)) {
  const PinnedRowText text = PinnedRowText::of(pin, index);
  setFill(SemanticColor::label, 0.03);
  content().addWidget(sidebarSymbolLabel("pin.fill", 10, semanticColor(SemanticColor::secondaryLabel, palette())));
  QLabel* const title = sidebarLabel(pinnedText(text.title), {.points = 13}, SemanticColor::label);
  // Ignoring the label's width hint lets a long title shrink instead of widening the row; the
  // stretch of 1 below then gives it the width left over.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  content().addWidget(title, 1);
  if (text.hint) {
    hint_ = sidebarLabel(pinnedText(*text.hint), {.points = 10, .monospaced = true}, SemanticColor::tertiaryLabel);
    content().addWidget(hint_);
  }
  close_ = new RowCloseButton([this] { on_unpin_(); }, TabListText::unpin());
  close_->hide();
  content().addWidget(close_);
  setText(title->text());
  setAccessibleName(title->text());
  setToolTip(pinnedText(text.tooltip));
  // The button is hidden at construction and from then on follows the pointer.
  setHoverChanged([this](bool hovered) { close_->setVisible(hovered); });
  // Neither row closure is tested before its call, so whoever makes a row must pass callable ones;
  // the section's wrappers are.
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

QMenu* PinnedTabRow::makeContextMenu() {
  auto* const menu = new QMenu;
  // The row is the connection's context, so a menu that outlives its row no longer calls into it.
  connect(menu->addAction(pinnedText(TabListText::unpin())), &QAction::triggered, this, [this] { on_unpin_(); });
  return menu;
}

void PinnedTabRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* const menu = makeContextMenu();
  // popup() returns at once, so the menu must outlive this call and deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

PinnedTabsSection::PinnedTabsSection(const std::vector<TabPinStore::PinEntry>& pins, PinAction onTap,
                                     PinAction onUnpin, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("pinned-tabs"));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* const header =
      sidebarLabel(pinnedText(TabListText::pinnedHeader()), {.points = 11, .semibold = true}, SemanticColor::secondaryLabel);
  header->setContentsMargins(12, 0, 12, 2);
  column->addWidget(header);
  for (std::size_t index = 0; index < pins.size(); ++index) {
    // The id is copied into the closures because the pins are only borrowed for the constructor.
    const UUID id = pins[index].id;
    rows_.push_back(new PinnedTabRow(
        pins[index], index, [onTap, id] { if (onTap) onTap(id); }, [onUnpin, id] { if (onUnpin) onUnpin(id); }));
    column->addWidget(rows_.back());
  }
}

}  // namespace vorlix::ui
