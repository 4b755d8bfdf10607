// The view of each kind of Markdown block in a body view.

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "base/Overloaded.h"
#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/Divider.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/MarkdownBodyView.h"
#include "ui/kit/MarkdownListView.h"
#include "ui/kit/MarkdownTableView.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {

namespace {

namespace md = AgentMarkdown;

constexpr int heading_padding = 4;
constexpr int code_padding = 6;
constexpr double code_fill_opacity = 0.10;
constexpr double quote_bar_opacity = 0.18;
constexpr double rule_opacity = 0.5;
constexpr int list_inset = 4;
constexpr double list_indent = 14;

// Blocks are built by a static function with no widget at hand, so text colours come from the
// application's palette and are fixed when the block is built.
QColor colour(SemanticColor semantic) { return semanticColor(semantic, QGuiApplication::palette()); }

// The box becomes the parent of `content` and so owns it; the box itself has no parent yet, and
// whoever takes the pointer must keep or reparent it.
std::unique_ptr<QWidget> padded(QWidget* content, const QMargins& margins) {
  auto box = std::make_unique<QWidget>();
  auto* const stack = new QVBoxLayout(box.get());
  stack->setContentsMargins(margins);
  content->setParent(box.get());
  stack->addWidget(content);
  return box;
}

// The final true lets the text wrap to the column; sourceText passes false to keep its lines
// whole.
AgentSelectableText* inlineText(const std::string& text, SemanticColor semantic, double size, QFont::Weight weight) {
  return new AgentSelectableText(AgentSelectableText::makeAttributedString(text, colour(semantic), size, weight), true);
}

// A painted shape behind or beside other views: a rounded rectangle filled
// with the secondary colour at some opacity.
class RoundedFill final : public QWidget {
 public:
  RoundedFill(double opacity, qreal radius) : opacity_(opacity), radius_(radius) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The palette is read at each paint, so the fill follows a change of look. The opacity
    // multiplies the secondary colour's own: a code background is 0.55 × 0.10 = 0.055 of the text
    // colour's alpha.
    painter.setBrush(withOpacity(semanticColor(SemanticColor::secondaryLabel, palette()), opacity_));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
  }

 private:
  double opacity_;
  qreal radius_;
};

// Code and diagram sources: plain text a point smaller, never wrapped,
// padded on a tinted rounded background.
AgentSelectableText* sourceText(const std::string& body, double size) {
  QTextCharFormat format;
  format.setFont(AgentSelectableText::systemFont(size - 1));
  format.setForeground(colour(SemanticColor::label));
  return new AgentSelectableText(AttributedString::plain(QString::fromStdString(body), format), false);
}

// Adds no margins of its own. The callers pad the text first, which for code puts the padding
// inside the scroller, where it moves along with the text.
std::unique_ptr<QWidget> sourceBox(QWidget* content) {
  auto box = std::make_unique<RoundedFill>(code_fill_opacity, 4);
  auto* const stack = new QVBoxLayout(box.get());
  stack->setContentsMargins(0, 0, 0, 0);
  content->setParent(box.get());
  stack->addWidget(content);
  return box;
}

// The text keeps its natural size inside a scroller of exactly that height, and the width is left
// to the column. A long line therefore scrolls sideways and never widens the view.
std::unique_ptr<QWidget> codeView(const md::Code& code, double size) {
  auto* const scroller = new QScrollArea;
  scroller->setObjectName(QStringLiteral("codeScroller"));
  scroller->setFrameShape(QFrame::NoFrame);
  // Turning the bars off only hides them; their ranges stay, so the code can still be scrolled. It
  // also means that no bar takes height from the fixed height set below.
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->viewport()->setAutoFillBackground(false);
  scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  std::unique_ptr<QWidget> content = padded(sourceText(code.body, size), QMargins(code_padding, code_padding, code_padding, code_padding));
  // A scroll area leaves its widget at the size it has unless told to resize it, so the content
  // must get its full size here.
  content->resize(content->sizeHint());
  scroller->setFixedHeight(content->sizeHint().height());
  scroller->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // setWidget takes ownership, hence the release; the plain pointer is kept for the call that must
  // follow setWidget.
  QWidget* const shown = content.release();
  scroller->setWidget(shown);
  // The scroll area fills what it shows; the rounded fill behind must show.
  shown->setAutoFillBackground(false);
  auto box = sourceBox(scroller);
  // Ignored makes the layout disregard the wide size hint and give the box whatever width the
  // column has.
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  return box;
}

std::unique_ptr<QWidget> mermaidView(const md::Mermaid& mermaid, double size) {
  auto box = sourceBox(padded(sourceText(mermaid.source, size),
                              QMargins(code_padding, code_padding, code_padding, code_padding))
                           .release());
  // Its natural width where there is room; cut off where there is not,
  // rather than widening the whole column.
  box->layout()->setSizeConstraint(QLayout::SetNoConstraint);
  // A minimum of 0 would count as unset and fall back to the minimum size hint; 1 really lets the
  // box shrink below its text.
  box->setMinimumWidth(1);
  box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return box;
}

std::unique_ptr<QWidget> imageView(const md::Image& image, double size) {
  auto row = std::make_unique<QWidget>();
  auto* const line = new QHBoxLayout(row.get());
  line->setContentsMargins(0, 0, 0, 0);
  const QFont font = AgentSelectableText::systemFont(size);
  const QColor tertiary = colour(SemanticColor::tertiaryLabel);
  auto* const symbol = new QLabel(row.get());
  // The symbol is as high as a line of the label's font, so the two match at any text size.
  const int side = QFontMetrics(font).height();
  symbol->setPixmap(tintedSymbol("photo", tertiary, side, row->devicePixelRatioF()));
  symbol->setObjectName(QStringLiteral("symbol"));
  auto* const label = new QLabel(image.alt.empty() ? QStringLiteral("Image") : QString::fromStdString(image.alt),
                                 row.get());
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, tertiary);
  label->setPalette(palette);
  // The alternative text comes from the document, and a label left to guess the format would
  // render anything that looks like HTML as rich text.
  label->setTextFormat(Qt::PlainText);
  line->addWidget(symbol);
  line->addWidget(label);
  row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return row;
}

std::unique_ptr<QWidget> quoteView(const md::Blockquote& quote, double size) {
  auto row = std::make_unique<QWidget>();
  auto* const line = new QHBoxLayout(row.get());
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  auto* const bar = new RoundedFill(quote_bar_opacity, 1);
  bar->setFixedWidth(2);
  line->addWidget(bar);
  // The text takes all the remaining width and stands at the top, while the bar has no alignment
  // and so stretches over the full height of the quote.
  line->addWidget(inlineText(quote.text, SemanticColor::secondaryLabel, size, QFont::Normal), 1, Qt::AlignTop);
  return row;
}

}  // namespace

// Picks the builder for the block's kind; `f` is the body's point size, from which headings go up
// and code, diagrams and tables go down. The view comes back without a parent, so the caller owns
// it until it reparents it.
std::unique_ptr<QWidget> MarkdownBodyView::blockView(const md::Block& block, double f) {
  // std::visit needs the same return type from every branch, which is why the branches that make
  // another pointer type spell out the return type.
  return std::visit(
      Overloaded{
          [&](const md::Paragraph& paragraph) -> std::unique_ptr<QWidget> {
            return std::unique_ptr<QWidget>(inlineText(paragraph.text, SemanticColor::label, f, QFont::Normal));
          },
          [&](const md::Heading& heading) {
            // Levels below the third count as the third. With a body of 13, level 1 gives 13 + 3 ×
            // 1.5 = 17.5, level 2 gives 16, and level 3 or 6 gives 14.5.
            const double size = std::max(f, f + (4 - std::min(heading.level, 3)) * 1.5);
            return padded(inlineText(heading.text, SemanticColor::label, size, QFont::DemiBold),
                          QMargins(0, heading_padding, 0, 0));
          },
          [&](const md::Code& code) { return codeView(code, f); },
          [&](const md::Mermaid& mermaid) { return mermaidView(mermaid, f); },
          [&](const md::Image& image) { return imageView(image, f); },
          [&](const md::List& list) {
            // The inset adds to the list's own indent: an item at depth 2 starts at 4 + 2 × 14 =
            // 32.
            return padded(new MarkdownListView(list.items, f, list_indent), QMargins(list_inset, 0, 0, 0));
          },
          [&](const md::Table& table) -> std::unique_ptr<QWidget> {
            return std::make_unique<MarkdownTableView>(table, f - 1);
          },
          [&](const md::Blockquote& quote) { return quoteView(quote, f); },
          [&](const md::Rule&) -> std::unique_ptr<QWidget> { return std::make_unique<Divider>(rule_opacity); },
      },
      block);
}

}  // namespace vorlix::ui
