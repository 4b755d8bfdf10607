/*
 * Builds the whole column once, in the constructor: the header, the preview switch between two
 * dividers, then a row for each kind in ImagePreviewParity::allKinds. A row's texts and icon come
 * from its parity description and are not refreshed later. A click on a row's button hands that
 * row's kind to the caller's `send`; the view itself writes nothing to a terminal. The buttons are
 * filed by the kind's numeric value, which is how sendButton finds them again.
 */
#include "ui/terminal/addons/ImageProtocolDiagnosticsView.h"

#include <cstddef>
#include <utility>

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/addons/DiagnosticsText.h"
#include "ui/terminal/addons/InlineImagePreviewToggleRow.h"

namespace vorlix::ui {
namespace {

QFrame* divider(QWidget* parent) {
  auto* const line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// A tone other than `supported` gets the warning colour, so a newly added tone would too.
QColor toneColour(ImagePreviewParity::Tone tone) {
  return tone == ImagePreviewParity::Tone::supported ? DesignColor::success() : DesignColor::warning();
}

}  // namespace

ImageProtocolDiagnosticsView::ImageProtocolDiagnosticsView(InlineImagePreviewPreference& pref, Send send,
                                                           QWidget* parent)
    : QWidget(parent) {
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(14);

  auto* const header = new QVBoxLayout;
  header->setSpacing(4);
  header->addWidget(diagnosticsLabel(headline, DiagnosticsText::headline, SemanticColor::label));
  QLabel* const how = diagnosticsLabel(explanation, DiagnosticsText::callout, SemanticColor::secondaryLabel);
  how->setWordWrap(true);
  header->addWidget(how);
  column->addLayout(header);

  column->addWidget(divider(this));
  toggle_row_ = new InlineImagePreviewToggleRow(pref, this);
  column->addWidget(toggle_row_);
  column->addWidget(divider(this));

  for (const ImagePreviewParity::Kind kind : ImagePreviewParity::allKinds) {
    const ImagePreviewParity::Row& described = ImagePreviewParity::row(kind);
    auto* const row = new QHBoxLayout;
    row->setSpacing(12);
    auto* const icon = new QLabel(this);
    icon->setFixedWidth(diagnosticsIconWidth);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setPixmap(tintedSymbol(described.symbol, toneColour(described.tone), diagnosticsIconSide, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* const texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(diagnosticsLabel(described.rawValue, DiagnosticsText::bodyMedium, SemanticColor::label));
    QLabel* const status = diagnosticsLabel(described.status, DiagnosticsText::callout, SemanticColor::secondaryLabel);
    status->setWordWrap(true);
    texts->addWidget(status);
    texts->addWidget(diagnosticsLabel("Detected via: " + std::string(described.detectedVia),
                                      DiagnosticsText::captionMono, SemanticColor::secondaryLabel));
    // The stretch of 1 gives the texts the spare width, which keeps the buttons at the right edge.
    row->addLayout(texts, 1);

    auto* const button = new QPushButton(QStringLiteral("Send test"), this);
    button->setFont(diagnosticsFont(DiagnosticsText::callout));
    // The lambda keeps its own copies of `send` and `kind`, so it does not depend on the
    // constructor's arguments. `send` must hold a callable: an empty std::function throws when
    // called.
    QObject::connect(button, &QPushButton::clicked, this, [send, kind] { send(kind); });
    row->addWidget(button, 0, Qt::AlignTop);
    // Kinds must be numbered from 0 to allKinds.size() - 1, as the value is used unchecked as the
    // index.
    send_buttons_[static_cast<std::size_t>(kind)] = button;
    column->addLayout(row);
  }
  column->addStretch(1);
}

// Valid for a kind listed in allKinds, since the constructor made a button for each of those.
QPushButton& ImageProtocolDiagnosticsView::sendButton(ImagePreviewParity::Kind kind) const {
  return *send_buttons_[static_cast<std::size_t>(kind)];
}

}  // namespace vorlix::ui
