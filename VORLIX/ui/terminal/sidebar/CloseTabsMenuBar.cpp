#include "ui/terminal/sidebar/CloseTabsMenuBar.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <utility>

#include "ui/kit/SemanticLabel.h"

namespace vorlix::ui {
namespace {

QLabel* labelOf(const QString& text, int size, QFont::Weight weight, SemanticColor colour, QWidget* parent) {
  auto* const label = new SemanticLabel(text, colour, parent);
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
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(6);
  row->addWidget(labelOf(QStringLiteral("⊠"), 11, QFont::Normal, SemanticColor::secondaryLabel, this));
  title_ = labelOf({}, 11, QFont::Medium, SemanticColor::secondaryLabel, this);
  row->addWidget(title_);
  row->addStretch(1);
  count_ = labelOf({}, 11, QFont::Medium, SemanticColor::tertiaryLabel, this);
  row->addWidget(count_);
  QLabel* const chevron = labelOf(QStringLiteral("⌄"), 9, QFont::DemiBold, SemanticColor::tertiaryLabel, this);
  row->addWidget(chevron);
  rebuild();
}

QSize CloseTabsMenuBar::sizeHint() const { return layout()->sizeHint(); }

// No style sheet draws it: one would give the labels the style's palette,
// dark text on a dark sidebar.
void CloseTabsMenuBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(semanticColor(SemanticColor::label, palette()), 0.04));
  painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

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
