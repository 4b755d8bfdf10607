#include "ui/terminal/sidebar/CloseTabsMenuBar.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <utility>

namespace vorlix::ui {
namespace {

QLabel* labelOf(const QString& text, int size, QFont::Weight weight, QWidget* parent) {
  auto* const label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPixelSize(size);
  font.setWeight(weight);
  label->setFont(font);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

CloseTabsMenuBar::CloseTabsMenuBar(CloseTabsMenuBarModel model, Actions actions, QWidget* parent)
    : QToolButton(parent), model_(model), actions_(std::move(actions)), menu_(new QMenu(this)) {
  setPopupMode(QToolButton::InstantPopup);
  setMenu(menu_);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The label draws itself; the button's own arrow stays hidden.
  setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: rgba(127,127,127,0.04); }"
                               "QToolButton::menu-indicator { image: none; width: 0; }"));
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(6);
  row->addWidget(labelOf(QStringLiteral("⊠"), 11, QFont::Normal, this));
  title_ = labelOf({}, 11, QFont::Medium, this);
  row->addWidget(title_);
  row->addStretch(1);
  count_ = labelOf({}, 11, QFont::Medium, this);
  count_->setEnabled(false);
  row->addWidget(count_);
  QLabel* const chevron = labelOf(QStringLiteral("⌄"), 9, QFont::DemiBold, this);
  chevron->setEnabled(false);
  row->addWidget(chevron);
  rebuild();
}

QSize CloseTabsMenuBar::sizeHint() const { return layout()->sizeHint(); }

void CloseTabsMenuBar::setModel(CloseTabsMenuBarModel model) {
  model_ = model;
  rebuild();
}

void CloseTabsMenuBar::rebuild() {
  title_->setText(QString::fromStdString(model_.title()));
  count_->setText(QString::fromStdString(model_.countText()));
  setToolTip(QString::fromStdString(model_.tooltip()));
  setAccessibleName(title_->text());
  menu_->clear();
  for (const CloseTabsMenuBarModel::Entry& entry : model_.items()) {
    if (!entry.title) {
      menu_->addSeparator();
      continue;
    }
    QAction* const action = menu_->addAction(QString::fromStdString(*entry.title));
    action->setEnabled(entry.enabled);
    const std::function<void()>* const call = *entry.item == CloseTabsMenuBarModel::Item::closeInactive
                                                  ? &actions_.onCloseInactive
                                              : *entry.item == CloseTabsMenuBarModel::Item::closeAll
                                                  ? &actions_.onCloseAll
                                                  : &actions_.onChooseClose;
    connect(action, &QAction::triggered, this, [call] {
      if (*call) (*call)();
    });
  }
}

}  // namespace vorlix::ui
