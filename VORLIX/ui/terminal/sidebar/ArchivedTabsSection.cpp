#include "ui/terminal/sidebar/ArchivedTabsSection.h"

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

QString archivedText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

ArchivedTabRow::ArchivedTabRow(const ArchivedTab& entry, std::function<void()> onRestore,
                               std::function<void()> onDelete, QWidget* parent)
    : SidebarBarButton({.horizontal = 12, .vertical = 8}, parent),
      on_restore_(std::move(onRestore)),
      on_delete_(std::move(onDelete)) {
  const ArchivedRowText text = ArchivedRowText::of(entry);
  setFill(SemanticColor::label, 0.02);
  QLabel* const symbol =
      sidebarSymbolLabel("archivebox", 11, semanticColor(SemanticColor::secondaryLabel, palette()));
  symbol->setAccessibleName({});
  content().addWidget(symbol);
  QLabel* const title = sidebarLabel(archivedText(text.title), {.points = 13}, SemanticColor::secondaryLabel);
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  content().addWidget(title, 1);
  close_ = new RowCloseButton([this] { on_delete_(); }, TabListText::removeFromArchive());
  close_->hide();
  content().addWidget(close_);
  setText(title->text());
  setToolTip(archivedText(text.tooltip));
  setAccessibleName(archivedText(text.accessibilityLabel));
  setAccessibleDescription(archivedText(text.accessibilityHint));
  setHoverChanged([this](bool hovered) { close_->setVisible(hovered); });
  connect(this, &QAbstractButton::clicked, this, [this] { on_restore_(); });
}

QMenu* ArchivedTabRow::makeContextMenu() {
  auto* const menu = new QMenu;
  connect(menu->addAction(archivedText(TabListText::restore())), &QAction::triggered, this, [this] { on_restore_(); });
  QAction* const remove = menu->addAction(archivedText(TabListText::deleteEntry()));
  remove->setProperty("destructive", true);
  connect(remove, &QAction::triggered, this, [this] { on_delete_(); });
  return menu;
}

void ArchivedTabRow::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* const menu = makeContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

ArchivedTabsSection::ArchivedTabsSection(const std::vector<ArchivedTab>& archives, EntryAction onRestore,
                                         EntryAction onDelete, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("archived-tabs"));
  setAccessibleName(archivedText(TabListText::archivedAccessibilityLabel()));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* const header = sidebarLabel(archivedText(TabListText::archivedHeader()), {.points = 11, .semibold = true},
                                      SemanticColor::secondaryLabel);
  header->setContentsMargins(12, 0, 12, 2);
  header->setAccessibleName(header->text());
  column->addWidget(header);
  for (const ArchivedTab& entry : archives) {
    const UUID id = entry.id;
    rows_.push_back(new ArchivedTabRow(
        entry, [onRestore, id] { if (onRestore) onRestore(id); }, [onDelete, id] { if (onDelete) onDelete(id); }));
    column->addWidget(rows_.back());
  }
}

}  // namespace vorlix::ui
