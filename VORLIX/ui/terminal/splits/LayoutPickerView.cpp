/*
 * Builds a scrolling column of two thumbnail grids and a save button, and keeps the second grid in
 * step with the preset store. The constructor lays out both sections and fills the built-in one
 * once; the store's observer then runs showSavedLayouts(), which refills the saved grid and refits
 * the height. Clicks go through apply() or saveCurrent(), which first lock the weak controller and
 * call the dismiss callback only if it still exists.
 */
#include "ui/terminal/splits/LayoutPickerView.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <utility>

#include "terminal/splits/SplitLayoutPresetStore.h"
#include "terminal/windows/ControllerActions.h"
#include "terminal/windows/TerminalController.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/splits/LayoutThumbButton.h"

namespace vorlix::ui {
namespace {

constexpr int picker_padding = 16;
constexpr int section_spacing = 18;
constexpr int header_spacing = 8;
constexpr int row_spacing = 12;
constexpr int save_row_top = 4;
constexpr double header_points = 10;

QLabel* sectionHeader(const QString& title) {
  auto* const header = new QLabel(title.toUpper());
  QFont font = header->font();
  font.setPointSizeF(header_points);
  font.setWeight(QFont::DemiBold);
  header->setFont(font);
  QPalette palette = header->palette();
  palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  header->setPalette(palette);
  return header;
}

// Returns the buttons in the order fill() added them, which is the order of its entries. Items
// that hold no thumbnail button are skipped.
std::vector<LayoutThumbButton*> buttonsIn(const QGridLayout& grid) {
  std::vector<LayoutThumbButton*> buttons;
  for (int index = 0; index < grid.count(); ++index) {
    if (auto* const button = dynamic_cast<LayoutThumbButton*>(grid.itemAt(index)->widget())) buttons.push_back(button);
  }
  return buttons;
}

}  // namespace

LayoutPickerView::LayoutPickerView(std::weak_ptr<TerminalController> controller, std::function<void()> dismiss,
                                   SplitLayoutPresetStore& store, Columns columns, QWidget* parent)
    : QScrollArea(parent),
      controller_(std::move(controller)),
      dismiss_(std::move(dismiss)),
      store_(store),
      columns_(columns),
      sections_(nullptr),
      save_current_(nullptr) {
  auto* const content = new QWidget;
  sections_ = new QVBoxLayout(content);
  sections_->setContentsMargins(picker_padding, picker_padding, picker_padding, picker_padding);
  sections_->setSpacing(section_spacing);
  // The content widget takes its minimum and maximum size from the layout, so it follows when the
  // saved section is refilled, shown or hidden.
  sections_->setSizeConstraint(QLayout::SetMinAndMaxSize);

  grids_ = addSection(QStringLiteral("Grids"));
  std::vector<Entry> builtIns;
  for (const BuiltInLayout& layout : BuiltInLayout::all()) builtIns.push_back({layout.title, layout.shape});
  fill(grids_, builtIns);
  saved_ = addSection(QStringLiteral("Saved Layouts"));

  auto* const saveButton = new QToolButton;
  save_current_ = saveButton;
  saveButton->setAutoRaise(true);
  saveButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  saveButton->setIcon(symbolIcon("plus.rectangle.on.rectangle"));
  saveButton->setText(QStringLiteral("Save Current…"));
  connect(saveButton, &QToolButton::clicked, this, [this] { saveCurrent(); });
  auto* const saveRow = new QHBoxLayout;
  saveRow->setContentsMargins(0, save_row_top, 0, 0);
  saveRow->addWidget(saveButton, 0, Qt::AlignVCenter);
  saveRow->addStretch();
  sections_->addLayout(saveRow);

  setWidget(content);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFixedWidth(pickerWidth);

  // Nothing else fills the saved section, so its first contents come through this observer too.
  // The callback needs saved_ and the installed content widget, which is why it is registered
  // last.
  store_changed_ = store_.presetsByProject.observe([this](const SplitLayoutPresetStore::Buckets&) {
    showSavedLayouts();
  });
}

LayoutPickerView::~LayoutPickerView() = default;

// Appends to sections_, so that layout must exist before the first call. The returned pointers
// don't own anything: the widgets belong to their Qt parents.
LayoutPickerView::Section LayoutPickerView::addSection(const QString& title) {
  auto* const box = new QWidget;
  auto* const column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(header_spacing);
  column->addWidget(sectionHeader(title), 0, Qt::AlignLeft);
  auto* const grid = new QGridLayout;
  grid->setHorizontalSpacing(columns_.spacing);
  grid->setVerticalSpacing(row_spacing);
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addLayout(grid);
  sections_->addWidget(box);
  return {box, grid};
}

void LayoutPickerView::fill(const Section& section, const std::vector<Entry>& entries) {
  // takeAt() hands the item over, and deleting an item leaves its widget alive, so both are
  // deleted, the widget first because it is reached through the item.
  while (QLayoutItem* const item = section.grid->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // With the default columns, 320 - 2 * 16 leaves 288; (288 + 12) / (88 + 12) gives 3 columns, and
  // (288 - 2 * 12) / 3 gives cells of 88. The extra spacing in the first division makes up for the
  // gap the last column lacks. A minimum wider than the space still yields one column.
  const int available = pickerWidth - 2 * picker_padding;
  const int count = std::max(1, (available + columns_.spacing) / (columns_.minimum + columns_.spacing));
  const int cell = (available - (count - 1) * columns_.spacing) / count;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const Entry& entry = entries[index];
    // The shape is captured by value because the entries are gone by the time of a click.
    auto* const button = new LayoutThumbButton(entry.shape, entry.title, [this, shape = entry.shape] { apply(shape); });
    button->setFixedWidth(cell);
    const int at = static_cast<int>(index);
    section.grid->addWidget(button, at / count, at % count);
  }
}

void LayoutPickerView::showSavedLayouts() {
  const std::shared_ptr<TerminalController> controller = controller_.lock();
  // A closed window and a window without a project both look up nullopt, which stands for the
  // global presets.
  const std::optional<UUID> project = controller ? controller->projectScope().projectId.get() : std::nullopt;
  std::vector<Entry> entries;
  for (const SplitLayoutPreset& preset : store_.presets(project)) entries.push_back({preset.name, preset.shape});
  fill(saved_, entries);
  saved_.box->setVisible(!entries.empty());
  fitHeight();
}

void LayoutPickerView::apply(const SplitLayoutShape& shape) {
  const std::shared_ptr<TerminalController> controller = controller_.lock();
  if (controller == nullptr) return;
  controller->applyLayoutPreset(shape);
  dismiss_();
}

// After dismiss_() only the local shared pointer is used, and it keeps the controller alive until
// the action returns.
void LayoutPickerView::saveCurrent() {
  const std::shared_ptr<TerminalController> controller = controller_.lock();
  if (controller == nullptr) return;
  dismiss_();
  ControllerActions::perform(*controller, "saveSplitLayoutPreset:");
}

// A content height of 300 is used as it is; one of 600 is cut to 460 and the rest scrolls.
void LayoutPickerView::fitHeight() {
  widget()->adjustSize();
  setFixedHeight(std::min(widget()->sizeHint().height(), maximumPickerHeight));
}

std::vector<std::string> LayoutPickerView::sectionTitles() const {
  std::vector<std::string> titles;
  for (const Section& section : {grids_, saved_}) {
    if (section.box->isHidden()) continue;
    // The captions inside the thumbnail buttons are labels too, so the search stops at the box's
    // direct children, where the header is the only label. Its text is already in capitals.
    titles.push_back(section.box->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text().toStdString());
  }
  return titles;
}

std::vector<LayoutThumbButton*> LayoutPickerView::gridButtons() const {
  return buttonsIn(*grids_.grid);
}

std::vector<LayoutThumbButton*> LayoutPickerView::savedButtons() const {
  return buttonsIn(*saved_.grid);
}

}  // namespace vorlix::ui
