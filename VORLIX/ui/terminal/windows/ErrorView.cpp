/*
 * Lays out the application's icon beside a headline and a message, the group centred in the view,
 * and does all of it once in the constructor.
 */
#include "ui/terminal/windows/ErrorView.h"

#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

namespace vorlix::ui {
namespace {

constexpr int application_icon_side = 128;
// The headline's size against the body text's, as a title reads beside it.
constexpr double title_scale = 1.7;

}  // namespace

ErrorView::ErrorView(QWidget* parent)
    : QWidget(parent),
      headline_(new QLabel(QStringLiteral("Oh, no. 😭"))),
      message_(new QLabel(QStringLiteral("Something went fatally wrong.\nCheck the logs and restart VORLIX."))) {
  auto* const row = new QHBoxLayout(this);
  row->addStretch();
  // Without an icon `icon_` stays null and the row holds the texts alone, still centred by the two
  // stretches.
  if (const QIcon application = QApplication::windowIcon(); !application.isNull()) {
    icon_ = new QLabel;
    icon_->setPixmap(application.pixmap(application_icon_side, application_icon_side));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
  }
  QFont title = headline_->font();
  // Scaled from the label's own font, so it follows the user's setting: 10 points become 17.
  title.setPointSizeF(title.pointSizeF() * title_scale);
  headline_->setFont(title);
  auto* const texts = new QVBoxLayout;
  texts->addWidget(headline_, 0, Qt::AlignLeft);
  texts->addWidget(message_, 0, Qt::AlignLeft);
  row->addLayout(texts);
  // Must come after `addLayout`, because the row can only align a layout it already holds.
  row->setAlignment(texts, Qt::AlignVCenter);
  row->addStretch();
}

}  // namespace vorlix::ui
