/*
 * Builds a floating card on first use, fills it with a prompt's name and a shortened preview, and
 * fades it through its window opacity. A show sets the text, then the size, then the place, starts
 * a fade-in unless the card is already up, and restarts a single-shot timer that ends in
 * dismiss(). One animation serves both directions, and its end value tells them apart: 0 means the
 * card is on its way out or gone.
 */
#include "ui/terminal/sidebar/SnippetPreviewHUD.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/SnippetPreviewText.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

constexpr int hud_fade_in_ms = 120;
constexpr int hud_fade_out_ms = 160;
constexpr int hud_body_lines = 3;
constexpr int hud_padding_x = 14;
constexpr int hud_padding_y = 10;
constexpr double hud_radius = 10;

// The rounded, translucent card the content sits on.
class HudCard final : public QWidget {
 public:
  // Being a top-level window, the card can hang over any window; these flags and the attributes
  // below keep it from taking the focus when it appears.
  HudCard() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel outline on pixel centres, so it is drawn sharp and
    // not cut at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.92F);
    painter.setBrush(fill);
    painter.setPen(QPen(withAlpha(semanticColor(SemanticColor::label, palette()), 0.08), 1));
    painter.drawRoundedRect(card, hud_radius, hud_radius);
  }
};

// At most three lines, each cut with an ellipsis to `width`; the third
// also when more follow.
QString shownBody(const std::string& preview, const QFontMetrics& metrics, int width) {
  if (preview.empty()) return QStringLiteral("(empty)");
  QStringList lines = QString::fromStdString(preview).split(QLatin1Char('\n'));
  const bool more = lines.size() > hud_body_lines;
  if (more) lines.resize(hud_body_lines);
  for (qsizetype index = 0; index < lines.size(); ++index) {
    const bool last = index == lines.size() - 1;
    // The mark for further lines is added before the width is measured, so it counts towards the
    // limit. Five lines "one" to "five" become "one", "two" and "three…".
    const QString line = more && last ? lines[index] + QStringLiteral("…") : lines[index];
    lines[index] = metrics.elidedText(line, Qt::ElideRight, width);
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

SnippetPreviewHUD& SnippetPreviewHUD::shared() {
  // Never deleted, so no destructor of it runs during static teardown, when the application object
  // may be gone.
  static SnippetPreviewHUD* const hud = new SnippetPreviewHUD;
  return *hud;
}

SnippetPreviewHUD::SnippetPreviewHUD() = default;

// Runs once, from the first show(). Layout, animation and timer are children of the panel and live
// as long as it does.
void SnippetPreviewHUD::makePanel() {
  panel_ = new HudCard;
  panel_->resize(unlaidSize);
  panel_->setMinimumWidth(minimumWidth);
  panel_->setMaximumWidth(maximumWidth);
  auto* const column = new QVBoxLayout(panel_);
  column->setContentsMargins(hud_padding_x, hud_padding_y, hud_padding_x, hud_padding_y);
  column->setSpacing(6);
  auto* const row = new QHBoxLayout;
  row->setSpacing(6);
  auto* const wand = new QLabel;
  wand->setPixmap(symbolIcon("wand.and.stars").pixmap(14, 14));
  row->addWidget(wand);
  name_ = new QLabel;
  name_->setFont(sidebarFont({.points = 11, .semibold = true}));
  row->addWidget(name_);
  row->addStretch(1);
  row->addWidget(sidebarLabel(tr("Expanded"), {.points = 9}, SemanticColor::secondaryLabel));
  column->addLayout(row);
  body_ = new QLabel;
  body_->setFont(sidebarFont({.points = 10, .monospaced = true}));
  body_->setTextFormat(Qt::PlainText);
  column->addWidget(body_);
  fade_ = new QPropertyAnimation(panel_, "windowOpacity", panel_);
  // A fade-out that ran to its end hides the panel; a show stops it first.
  QObject::connect(fade_, &QPropertyAnimation::finished, panel_, [this] {
    // Both fades finish here; after a fade-in the end value is 1 and the panel stays up.
    if (fade_->endValue().toDouble() == 0.0) panel_->hide();
  });
  dismiss_timer_ = new QTimer(panel_);
  dismiss_timer_->setSingleShot(true);
  dismiss_timer_->setInterval(shownFor);
  QObject::connect(dismiss_timer_, &QTimer::timeout, panel_, [this] { dismiss(); });
}

void SnippetPreviewHUD::show(const std::string& promptName, const std::string& insertedText, QWidget* anchor) {
  if (panel_ == nullptr) makePanel();
  name_->setText(QString::fromStdString(promptName));
  // 420 less 14 on either side leaves 392 pixels for a line of text.
  const int body_width = maximumWidth - 2 * hud_padding_x;
  body_->setText(shownBody(snippetPreviewText(insertedText), QFontMetrics(body_->font()), body_width));
  // place() centres the panel by its width, so the size for the new text has to be settled first.
  panel_->adjustSize();
  place(anchor);
  // True when the panel is hidden or fading out. If it is up or still fading in, the animation is
  // left alone and only content and place change, so shows in quick succession do not flicker.
  if (!panel_->isVisible() || fade_->endValue().toDouble() == 0.0) {
    fade_->stop();
    // Set before the panel is shown, or it would flash up at the opacity it had last.
    panel_->setWindowOpacity(0);
    panel_->show();
    fade_->setDuration(hud_fade_in_ms);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->start();
  }
  dismiss_timer_->start();
}

void SnippetPreviewHUD::dismiss() {
  if (panel_ == nullptr) return;
  dismiss_timer_->stop();
  fade_->stop();
  fade_->setDuration(hud_fade_out_ms);
  // Starting from the present opacity avoids a jump when a fade-in is cut short: at 0.5 it fades
  // from 0.5 to 0.
  fade_->setStartValue(panel_->windowOpacity());
  fade_->setEndValue(0.0);
  fade_->start();
}

void SnippetPreviewHUD::place(QWidget* anchor) {
  QRect reference;
  if (anchor != nullptr) {
    reference = anchor->window()->frameGeometry();
  } else if (const QScreen* const screen = QGuiApplication::primaryScreen()) {
    reference = screen->availableGeometry();
  } else {
    // With neither an anchor nor a screen the panel stays where it is.
    return;
  }
  // For a frame at 200, 150 that is 800 wide, the centre is x = 599; a panel 320 wide goes to x =
  // 439, y = 186.
  panel_->move(reference.center().x() - panel_->width() / 2, reference.top() + belowTop);
}

}  // namespace vorlix::ui
