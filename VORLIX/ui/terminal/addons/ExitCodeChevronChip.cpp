#include "ui/terminal/addons/ExitCodeChevronChip.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "base/Rgba.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "terminal/windows/PaneAddOns.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

namespace {

constexpr double chip_corner_radius = 10;
constexpr int chip_spacing = 4;
constexpr int chip_glyph_pixels = 13;
constexpr int chip_label_pixels = 11;
// The blue of unknown outcomes, as other status chips use it.
constexpr Rgba accent_blue{0, 0.48, 0.95};

QColor chipQColour(const Rgba& colour) {
  return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                          static_cast<float>(colour.blue), static_cast<float>(colour.alpha));
}

QLabel* colouredLabel(const std::string& text, int pixels, QFont::Weight weight, const QColor& colour) {
  auto* const label = new QLabel(QString::fromStdString(text));
  QFont font = label->font();
  font.setPixelSize(pixels);
  font.setWeight(weight);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// What the controller holds of a chip: the chip may be gone already.
class ShownChip final : public ShownPill {
 public:
  explicit ShownChip(ExitCodeChevronChip* chip) : chip_(chip) {}

  void dismiss() override {
    if (chip_) chip_->dismiss(ExitCodeChevronChip::fadeOut);
  }

 private:
  QPointer<ExitCodeChevronChip> chip_;
};

}  // namespace

ExitCodeChevronChip::ExitCodeChevronChip(const ExitCodeChevron& chevron, const QColor& colour)
    : FloatingSurfacePill(true, chip_corner_radius), chevron_(chevron), colour_(colour) {
  auto* const content = new QWidget;
  auto* const row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(chip_spacing);
  QLabel* const glyph = colouredLabel(chevron.glyph, chip_glyph_pixels, QFont::Bold, colour);
  glyph->setAccessibleDescription(QString::fromStdString(chevron.accessibility));
  // The default sans faces draw their digits at one width, so codes line up.
  QLabel* const label = colouredLabel(chevron.label, chip_label_pixels, QFont::DemiBold, colour);
  row->addWidget(glyph, 0, Qt::AlignVCenter);
  row->addWidget(label, 0, Qt::AlignVCenter);
  embed(content, 10, 10, 5, 5);
}

FloatingSurfacePill::Readout ExitCodeChevronChip::readout() const {
  return {{"kind", "exitCode"}, {"label", chevron_.label}, {"accessibility", chevron_.accessibility}};
}

QColor exitCodeChipColour(ExitCodeChevron::Tone tone, const AccessibilityTheme& theme) {
  switch (tone) {
    case ExitCodeChevron::Tone::success: return chipQColour(theme.successColor());
    case ExitCodeChevron::Tone::danger: return chipQColour(theme.dangerColor());
    case ExitCodeChevron::Tone::accent: break;
  }
  return chipQColour(accent_blue);
}

ExitCodeChipPresenter exitCodeChipPresenter(const AccessibilityTheme& theme) {
  return [&theme](const SurfaceViewModel& pane, const ExitCodeChevron& chevron) -> std::unique_ptr<ShownPill> {
    SurfaceView* const view = shownViewOf(pane);
    if (view == nullptr) return nullptr;
    auto* const chip = new ExitCodeChevronChip(chevron, exitCodeChipColour(chevron.tone, theme));
    chip->placeAtCorner(pillHost(*view));
    chip->show(ExitCodeChevronChip::fadeIn);
    return std::make_unique<ShownChip>(chip);
  };
}

void installExitCodeChips() {
  ExitCodeChevronManager& manager = ExitCodeChevronManager::shared();
  manager.usePresenter(exitCodeChipPresenter(AccessibilityTheme::shared()));
  PaneAddOns::shared().install(PaneAddOns::Registry::exitCodeChevron, &manager.registry);
}

}  // namespace vorlix::ui
