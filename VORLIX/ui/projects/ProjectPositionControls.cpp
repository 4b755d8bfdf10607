/*
 * Builds the row that shows and changes one project's position, and keeps it in step with the
 * store. The constructor chooses once between a pin for the default project and a picker with
 * arrows for others; from then on a null picker_ stands for the default layout. The controls
 * change nothing in the row themselves: they call the store, whose observer runs follow() to
 * refresh the count, the choices, the selection and the arrows.
 */
#include "ui/projects/ProjectPositionControls.h"

#include <algorithm>

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/projects/SheetText.h"

namespace vorlix::ui {
namespace {

QLabel* countLabel(QWidget* parent) {
  auto* const label = new QLabel(parent);
  label->setObjectName(QStringLiteral("count"));
  // Digits of one width, so the row does not shift as the numbers change.
  label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(SemanticColor::secondaryLabel, palette));
  label->setPalette(palette);
  return label;
}

QToolButton* positionArrow(const char* symbol, Qt::ArrowType fallback, const QString& help, QWidget* parent) {
  auto* const button = new QToolButton(parent);
  button->setObjectName(QString::fromUtf8(symbol));
  button->setAutoRaise(true);
  // The style's own arrow where the icon theme has no chevron.
  const QIcon icon = symbolIcon(symbol);
  if (icon.isNull()) {
    button->setArrowType(fallback);
  } else {
    button->setIcon(icon);
  }
  button->setToolTip(help);
  return button;
}

}  // namespace

ProjectPositionControls::ProjectPositionControls(ProjectStore& store, const UUID& projectId, QWidget* parent)
    : QWidget(parent), store_(store), project_id_(projectId) {
  auto* const line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // A project the store does not know gets the movable layout, since only a known default one gets
  // the pin.
  const std::optional<TerminalProject> project = store.project(projectId);
  count_ = countLabel(this);
  if (project && project->isDefault) {
    line->addWidget(count_);
    auto* const pin = new QLabel(this);
    pin->setObjectName(QStringLiteral("pinned"));
    pin->setPixmap(tintedSymbol("pin.fill", semanticColor(SemanticColor::tertiaryLabel, pin->palette()), 14,
                                pin->devicePixelRatioF()));
    pin->setToolTip(sheetText("projects.settings.pinned", "The built-in Terminal project is always first."));
    line->addWidget(pin);
  } else {
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("position"));
    picker_->setFixedWidth(64);
    picker_->setToolTip(sheetText("projects.settings.jump", "Jump this project to a specific position"));
    line->addWidget(picker_);
    line->addWidget(count_);
    up_ = positionArrow("chevron.up", Qt::UpArrow, sheetText("projects.settings.earlier", "Move earlier in the sidebar"), this);
    down_ = positionArrow("chevron.down", Qt::DownArrow, sheetText("projects.settings.later", "Move later in the sidebar"), this);
    line->addWidget(up_);
    line->addWidget(down_);
    // `activated` fires for the user's choices alone, so follow() setting the index does not call
    // the store again. The position comes from the item's data, as it differs from the index: with
    // a default project first, index 0 stands for position 2.
    connect(picker_, &QComboBox::activated, this,
            [this](int index) { store_.moveProjectToPosition(project_id_, picker_->itemData(index).toInt()); });
    connect(up_, &QToolButton::clicked, this, [this] { store_.moveProjectUp(project_id_); });
    connect(down_, &QToolButton::clicked, this, [this] { store_.moveProjectDown(project_id_); });
  }
  // Comes after the widgets are made, because follow() writes to them. It is also the sole caller
  // of follow(), so the first texts arrive this way.
  following_ = store.projects.observe([this](const std::vector<TerminalProject>& projects) { follow(projects); });
}

void ProjectPositionControls::follow(const std::vector<TerminalProject>& projects) {
  const int total = int(projects.size());
  if (picker_ == nullptr) {
    count_->setText(sheetText("projects.settings.firstOf", "1 of ") + QString::number(total));
    return;
  }
  count_->setText(sheetText("projects.settings.of", "of ") + QString::number(total));
  // A default project standing first keeps first place to itself.
  const int first = !projects.empty() && projects.front().isDefault ? 2 : 1;
  // The max keeps the range from running backwards: a default project alone gives {2, 2}, not {2,
  // 1}. Four projects with the default first give 2 to 4.
  const std::pair<int, int> range{first, std::max(first, total)};
  // Clearing and refilling move the current index about; the blocker keeps those steps from being
  // signalled.
  const QSignalBlocker quiet(picker_);
  // range_ starts empty, so the first call fills the picker.
  if (range_ != range) {
    // Refilled only when the range changes, never under a choice being made.
    picker_->clear();
    for (int position = range.first; position <= range.second; ++position) {
      picker_->addItem(QString::number(position), position);
    }
    range_ = range;
  }
  // A project no longer in the store falls back to 1. Where the choices start at 2, findData then
  // returns -1 and the picker shows nothing selected.
  const int position = int(store_.projectPosition(project_id_).value_or(1));
  picker_->setCurrentIndex(picker_->findData(position));
  // Asked again on each change of the list, because another project's move can make this one first
  // or last.
  up_->setEnabled(store_.canMoveProjectUp(project_id_));
  down_->setEnabled(store_.canMoveProjectDown(project_id_));
}

}  // namespace vorlix::ui
