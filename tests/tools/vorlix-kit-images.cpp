// gradient IN.png OUT.png #RRGGBB…, tint IN.png OUT.png #RRGGBB and
// composite OUT.png IN.png:MODE…: the icon image operations on PNG files.

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ui/kit/ImageOperations.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

namespace {

using ui::BlendMode;

struct BlendModeName {
  std::string_view name;
  BlendMode mode;
};

// The spellings a layer may use after its colon, matched exactly and by case. None is empty, and
// composite relies on that to refuse a layer without a mode.
constexpr std::array blendModeNames = {
    BlendModeName{"normal", BlendMode::normal},         BlendModeName{"multiply", BlendMode::multiply},
    BlendModeName{"screen", BlendMode::screen},         BlendModeName{"overlay", BlendMode::overlay},
    BlendModeName{"darken", BlendMode::darken},         BlendModeName{"lighten", BlendMode::lighten},
    BlendModeName{"colordodge", BlendMode::colorDodge}, BlendModeName{"colorburn", BlendMode::colorBurn},
    BlendModeName{"hardlight", BlendMode::hardLight},   BlendModeName{"softlight", BlendMode::softLight},
    BlendModeName{"difference", BlendMode::difference}, BlendModeName{"exclusion", BlendMode::exclusion},
    BlendModeName{"hue", BlendMode::hue},               BlendModeName{"saturation", BlendMode::saturation},
    BlendModeName{"color", BlendMode::color},           BlendModeName{"luminosity", BlendMode::luminosity},
};

QString text(std::string_view word) { return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size())); }

// The length and "#" are checked first because QColor also parses colour names and other hex
// lengths, such as "red" or "#abc". isValid then turns away seven characters that are not hex
// digits, such as "#12345g".
std::optional<QColor> colourNamed(std::string_view word) {
  if (word.size() != 7 || word.front() != '#') return std::nullopt;
  const QColor colour(text(word));
  return colour.isValid() ? std::optional(colour) : std::nullopt;
}

// A null image covers both a file that cannot be opened and one that does not decode. The
// conversion gives the image operations one pixel format whatever the PNG held.
std::optional<QImage> readImage(std::string_view path) {
  const QImage image(text(path));
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Writes `image` to `path`; "nothing" and status 1 when there is no image.
int written(const std::optional<QImage>& image, std::string_view path) {
  if (!image) {
    std::puts("nothing");
    return 1;
  }
  // The format is named outright, so the output is a PNG whatever extension the path has.
  if (!image->save(text(path), "PNG")) return usageError("cannot write \"" + std::string(path) + "\"");
  return 0;
}

int unreadable(std::string_view path) { return usageError("cannot read \"" + std::string(path) + "\" as an image"); }

}  // namespace

int gradient(Arguments arguments) {
  if (arguments.size() < 3) return usageError("gradient takes IN.png OUT.png and colours");
  const std::optional<QImage> image = readImage(arguments[0]);
  if (!image) return unreadable(arguments[0]);
  std::vector<QColor> colours;
  // The colours start at the third argument and keep their order. A bad one returns before
  // anything is written, so the output file is left as it was.
  for (const std::string_view word : arguments.subspan(2)) {
    const std::optional<QColor> colour = colourNamed(word);
    if (!colour) return usageError("a colour is #RRGGBB, not \"" + std::string(word) + "\"");
    colours.push_back(*colour);
  }
  return written(ui::gradientFilled(*image, colours), arguments[1]);
}

// Unlike gradient this takes exactly one colour, so the count must be 3, and the image is read
// before the colour is checked: with both wrong, the image is what gets reported.
int tint(Arguments arguments) {
  if (arguments.size() != 3) return usageError("tint takes IN.png OUT.png #RRGGBB");
  const std::optional<QImage> image = readImage(arguments[0]);
  if (!image) return unreadable(arguments[0]);
  const std::optional<QColor> colour = colourNamed(arguments[2]);
  if (!colour) return usageError("a colour is #RRGGBB, not \"" + std::string(arguments[2]) + "\"");
  return written(ui::tinted(*image, *colour), arguments[1]);
}

// The output comes first here because the number of layers is open; at least one is required.
int composite(Arguments arguments) {
  if (arguments.size() < 2) return usageError("composite takes OUT.png and IN.png:MODE layers");
  std::vector<QImage> images;
  std::vector<BlendMode> modes;
  for (const std::string_view layer : arguments.subspan(1)) {
    // The last colon separates the mode, so a path may hold colons itself: "a:b.png:screen" is the
    // file "a:b.png" with the mode "screen".
    const std::size_t colon = layer.rfind(':');
    const std::string_view modeName = colon == std::string_view::npos ? std::string_view{} : layer.substr(colon + 1);
    const auto named = std::ranges::find(blendModeNames, modeName, &BlendModeName::name);
    // A layer without a colon has an empty mode name, which matches no entry and ends here. Past
    // this point `colon` is a real position, as the substr calls below need.
    if (named == blendModeNames.end()) return usageError("a layer is IN.png:MODE, not \"" + std::string(layer) + "\"");
    const std::optional<QImage> image = readImage(layer.substr(0, colon));
    if (!image) return unreadable(layer.substr(0, colon));
    // The two lists run in parallel: the mode at an index belongs to the image at the same index,
    // so both must be appended together, and only once the layer has passed every check.
    images.push_back(*image);
    modes.push_back(named->mode);
  }
  return written(ui::composited(images, modes), arguments[0]);
}

}  // namespace vorlix::kit
