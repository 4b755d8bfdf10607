/*
 * Builds the icon, title and wrapped message once in the constructor, centred by a stretch on
 * either side. The text and the colour come from present(), which may be called again for another
 * failure and repaints with the colour it stores.
 */
#include "ui/surface/SurfaceErrorView.h"

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace vorlix::ui {
namespace {

constexpr int icon_side = 128;
constexpr int message_width = 350;

QLabel* titleLabel() {
  auto* const title = new QLabel(QString::fromUtf8("Oh, no. 😭"));
  QFont font = title->font();
  font.setPointSizeF(font.pointSizeF() * 1.6);
  font.setBold(true);
  title->setFont(font);
  return title;
}

}  // namespace

std::string_view failureMessage(FailureScreen failure) {
  switch (failure) {
    case FailureScreen::initializationError:
      return "The terminal failed to initialize. Please check the logs for\nmore information. This is usually a bug.";
    case FailureScreen::rendererUnhealthy:
      return "The renderer has failed. This is usually due to exhausting\navailable GPU memory. Please free up available "
             "resources.";
  }
  // Reached by a value that none of the cases names; present() would then show the title above an
  // empty message.
  return {};
}

SurfaceErrorView::SurfaceErrorView(FailureScreen failure, QColor background, QWidget* parent)
    : QWidget(parent), message_(new QLabel) {
  auto* const icon = new QLabel;
  icon->setPixmap(QIcon::fromTheme(QStringLiteral("vorlix")).pixmap(icon_side, icon_side));
  icon->setFixedSize(icon_side, icon_side);
  icon->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->setMaximumWidth(message_width);
  auto* const texts = new QVBoxLayout;
  texts->addWidget(titleLabel());
  texts->addWidget(message_);
  auto* const row = new QHBoxLayout(this);
  row->addStretch();
  row->addWidget(icon, 0, Qt::AlignVCenter);
  row->addLayout(texts);
  row->setAlignment(texts, Qt::AlignVCenter);
  row->addStretch();
  present(failure, background);
}

void SurfaceErrorView::present(FailureScreen failure, QColor background) {
  background_ = background;
  // A space takes the place of the stored line break, so that word wrap at 350 alone decides the
  // lines: "logs for\nmore" becomes "logs for more".
  message_->setText(QString::fromUtf8(failureMessage(failure)).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  // SurfaceOverlays hides the view when a failure passes and keeps it, so a later failure has to
  // show it again.
  QWidget::show();
  update();
}

void SurfaceErrorView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), background_); }

}  // namespace vorlix::ui
