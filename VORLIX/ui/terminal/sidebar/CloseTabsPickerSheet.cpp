#include "ui/terminal/sidebar/CloseTabsPickerSheet.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>
#include <utility>

namespace vorlix::ui {
namespace {

QFont sized(QFont font, int size, QFont::Weight weight = QFont::Normal) {
  font.setPixelSize(size);
  font.setWeight(weight);
  return font;
}

QLabel* secondaryLabel(const QString& text, int size, QWidget* parent) {
  auto* const label = new QLabel(text, parent);
  label->setFont(sized(label->font(), size));
  label->setEnabled(false);
  return label;
}

QFrame* divider(QWidget* parent, double opacity = 1.0) {
  auto* const line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  if (opacity < 1.0) line->setStyleSheet(QStringLiteral("color: rgba(127,127,127,%1);").arg(opacity));
  return line;
}

// A body form between the sheet's lowest and highest body heights.
QWidget* bodyPage(QWidget* content, QWidget* parent) {
  auto* const page = new QWidget(parent);
  auto* const column = new QVBoxLayout(page);
  column->setSpacing(8);
  column->addStretch(1);
  column->addWidget(content, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return page;
}

// The orange dot and "agent" of a tab where an agent is at work.
QWidget* agentBadge(QWidget* parent) {
  auto* const badge = new QWidget(parent);
  auto* const row = new QHBoxLayout(badge);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  auto* const dot = new QLabel(badge);
  dot->setFixedSize(6, 6);
  dot->setStyleSheet(QStringLiteral("background: orange; border-radius: 3px;"));
  row->addWidget(dot);
  QLabel* const text = secondaryLabel(QStringLiteral("agent"), 10, badge);
  text->setFont(sized(text->font(), 10, QFont::Medium));
  row->addWidget(text);
  return badge;
}

}  // namespace

MiddleElidedLabel::MiddleElidedLabel(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(text_);
  setToolTip(text_);
}

QString MiddleElidedLabel::shownText() const { return fontMetrics().elidedText(text_, Qt::ElideMiddle, width()); }

QSize MiddleElidedLabel::sizeHint() const {
  return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

QSize MiddleElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void MiddleElidedLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, shownText());
}

CloseTabsPickerSheet::CloseTabsPickerSheet(CloseTabsPickerModel::Inputs inputs, QWidget* parent)
    : QDialog(parent), model_(std::move(inputs)) {
  setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  setFixedWidth(sheetWidth);
  setWindowTitle(QString::fromStdString(model_.title()));
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* const header = new QHBoxLayout;
  header->setContentsMargins(16, 14, 16, 8);
  auto* const title = new QLabel(QString::fromStdString(model_.title()), this);
  title->setFont(sized(title->font(), 13, QFont::DemiBold));
  header->addWidget(title);
  header->addStretch(1);
  status_ = secondaryLabel({}, 11, this);
  header->addWidget(status_);
  column->addLayout(header);

  auto* const quick = new QHBoxLayout;
  quick->setContentsMargins(16, 0, 16, 8);
  quick->setSpacing(6);
  all_ = new QPushButton(QStringLiteral("All"), this);
  none_ = new QPushButton(QStringLiteral("None"), this);
  inactive_ = new QPushButton(QStringLiteral("Inactive Only"), this);
  for (QPushButton* const button : {all_, none_, inactive_}) {
    button->setAutoDefault(false);
    button->setFont(sized(button->font(), 11));
    quick->addWidget(button);
  }
  quick->addStretch(1);
  column->addLayout(quick);
  connect(all_, &QPushButton::clicked, this, [this] {
    model_.selectAll();
    update();
  });
  connect(none_, &QPushButton::clicked, this, [this] {
    model_.selectNone();
    update();
  });
  connect(inactive_, &QPushButton::clicked, this, [this] {
    model_.selectInactiveOnly();
    update();
  });
  column->addWidget(divider(this));

  body_ = new QStackedWidget(this);
  body_->setMinimumHeight(bodyMinimumHeight);
  body_->setMaximumHeight(bodyMaximumHeight);
  auto* const loading = new QWidget(body_);
  auto* const loadingColumn = new QVBoxLayout(loading);
  loadingColumn->setSpacing(8);
  auto* const spinner = new QProgressBar(loading);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(120);
  loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
  loadingColumn->addWidget(secondaryLabel(QStringLiteral("Loading tabs…"), 11, loading), 0, Qt::AlignHCenter);
  body_->addWidget(bodyPage(loading, body_));
  body_->addWidget(bodyPage(secondaryLabel(QStringLiteral("No tabs to close"), 12, body_), body_));
  auto* const scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* const list = new QWidget(scroll);
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  rows_->addStretch(1);
  scroll->setWidget(list);
  body_->addWidget(scroll);
  column->addWidget(body_);
  column->addWidget(divider(this));

  auto* const footer = new QHBoxLayout;
  footer->setContentsMargins(16, 12, 16, 12);
  footer->addStretch(1);
  auto* const cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &CloseTabsPickerSheet::reject);
  footer->addWidget(cancel);
  close_ = new QPushButton(this);
  close_->setDefault(true);
  close_->setStyleSheet(QStringLiteral("QPushButton:enabled { color: #d93025; }"));
  connect(close_, &QPushButton::clicked, this, [this] { model_.confirm(); });
  footer->addWidget(close_);
  column->addLayout(footer);
  update();
}

void CloseTabsPickerSheet::reject() { model_.cancel(); }

void CloseTabsPickerSheet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (load_posted_) return;
  load_posted_ = true;
  // One turn later, so that the loading state is drawn first.
  QTimer::singleShot(0, this, [this] { load(); });
}

void CloseTabsPickerSheet::load() {
  model_.load();
  buildRows();
  update();
}

void CloseTabsPickerSheet::buildRows() {
  if (!model_.rows()) return;
  QWidget* const list = rows_->parentWidget();
  for (const CloseTabsPickerRow& row : *model_.rows()) {
    auto* const line = new QWidget(list);
    auto* const layout = new QHBoxLayout(line);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(6);
    auto* const box = new QCheckBox(line);
    box->setAccessibleName(QString::fromStdString(row.title));
    layout->addWidget(box);
    auto* const title = new MiddleElidedLabel(QString::fromStdString(row.title), line);
    layout->addWidget(title, 1);
    layout->addSpacing(4);
    if (row.agentActive) layout->addWidget(agentBadge(line));
    connect(box, &QCheckBox::toggled, this, [this, id = row.id](bool on) {
      model_.setTicked(id, on);
      update();
    });
    rows_->insertWidget(rows_->count() - 1, line);
    rows_->insertWidget(rows_->count() - 1, divider(list, 0.4));
    boxes_.emplace_back(row.id, box);
    row_titles_.push_back(title);
  }
}

void CloseTabsPickerSheet::update() {
  status_->setText(QString::fromStdString(model_.status()));
  for (QPushButton* const button : {all_, none_}) button->setEnabled(model_.quickSelectionEnabled());
  inactive_->setEnabled(model_.inactiveOnlyEnabled());
  body_->setCurrentIndex(static_cast<int>(model_.body()));
  close_->setText(QString::fromStdString(model_.closeTitle()));
  close_->setEnabled(model_.closeEnabled());
  for (const auto& [id, box] : boxes_) {
    const QSignalBlocker quiet(box);
    box->setChecked(model_.isTicked(id));
  }
}

}  // namespace vorlix::ui
