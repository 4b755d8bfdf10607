/*
 * Ties a check box to the preference in both directions. A click goes to pref.setEnabled, and the
 * preference's notices go to showEnabled, which draws the icon, the status text and the box from
 * one value.
 */
#include "ui/terminal/addons/InlineImagePreviewToggleRow.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "terminal/addons/InlineImagePreviewPreference.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/addons/DiagnosticsText.h"

namespace vorlix::ui {

InlineImagePreviewToggleRow::InlineImagePreviewToggleRow(InlineImagePreviewPreference& pref, QWidget* parent)
    : QWidget(parent) {
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  icon_ = new QLabel(this);
  icon_->setFixedWidth(diagnosticsIconWidth);
  icon_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  row->addWidget(icon_, 0, Qt::AlignTop);

  auto* const texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(diagnosticsLabel(title, DiagnosticsText::bodyMedium, SemanticColor::label));
  // Left empty here; showEnabled supplies the text.
  status_ = diagnosticsLabel("", DiagnosticsText::callout, SemanticColor::secondaryLabel);
  status_->setWordWrap(true);
  texts->addWidget(status_);
  row->addLayout(texts, 1);

  toggle_ = new QCheckBox(this);
  toggle_->setAccessibleName(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
  row->addWidget(toggle_, 0, Qt::AlignTop);
  // The preference is held by reference, so it must outlive the row.
  QObject::connect(toggle_, &QCheckBox::toggled, this, [&pref](bool on) { pref.setEnabled(on); });
  // Observing starts last because showEnabled uses the icon, status and check box; even a notice
  // sent during registration then finds them made.
  observing_ = pref.observeEnabled([this](const bool& enabled) { showEnabled(enabled); });
}

void InlineImagePreviewToggleRow::showEnabled(bool enabled) {
  symbol_ = enabled ? enabledSymbol : disabledSymbol;
  const QColor colour = semanticColor(enabled ? SemanticColor::accent : SemanticColor::secondaryLabel, palette());
  icon_->setPixmap(tintedSymbol(symbol_, colour, diagnosticsIconSide, devicePixelRatioF()));
  const std::string_view text = enabled ? enabledText : disabledText;
  status_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // After a click the box already has the new state and is left alone. When the preference changed
  // elsewhere, setChecked emits `toggled`, which calls setEnabled once more with the same value.
  if (toggle_->isChecked() != enabled) toggle_->setChecked(enabled);
}

}  // namespace vorlix::ui
