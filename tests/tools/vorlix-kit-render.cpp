// render WIDGET OUT.png [--size N] [--line W] [--time S] [--reduce-motion]:
// one kit view drawn offscreen on a clear background, as it stands S
// seconds into its animation, written as a PNG file.

#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ToolNumbers.h"
#include "platform/testing/FakeAccessibilitySettings.h"
#include "ui/kit/EmptyStateView.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PulsingDotView.h"
#include "ui/kit/SpinnerView.h"
#include "ui/kit/StatusDot.h"
#include "ui/kit/URLHoverBanner.h"
#include "vorlix-kit.h"

namespace vorlix::kit {

namespace {

// Draws one named widget into a PNG file without showing a window. The name picks a table entry,
// whose maker builds the widget from the parsed options, seeks it if it is animated, and sizes it;
// the widget is then painted once into an image of that size. Options are parsed before the name
// is looked up, so a bad option is reported ahead of an unknown view. Markdown branches off before
// both.
struct RenderOptions {
  int size = 32;
  double line = 3;
  std::chrono::milliseconds time{0};
};

// The maker must return a widget already resized, because the writer takes the image's dimensions
// from it.
struct RenderedView {
  std::string_view name;
  std::function<std::unique_ptr<QWidget>(const RenderOptions&)> make;
};

template <class View>
std::unique_ptr<QWidget> square(std::unique_ptr<View> view, int size) {
  view->resize(size, size);
  return view;
}

const std::array rendered_views = {
    RenderedView{"spinner",
                 [](const RenderOptions& options) {
                   auto spinner = std::make_unique<ui::IndeterminateSpinner>(options.size, options.line);
                   // Jumps straight to the asked moment, so nothing has to wait for the animation
                   // to run there.
                   spinner->spinner().seek(options.time);
                   return square(std::move(spinner), options.size);
                 }},
    RenderedView{"pulsing-dot",
                 [](const RenderOptions& options) {
                   auto dot = std::make_unique<ui::PulsingDot>(ui::DesignColor::success(), options.size);
                   dot->dot().seek(options.time);
                   return square(std::move(dot), options.size);
                 }},
    RenderedView{"status-dot",
                 [](const RenderOptions& options) {
                   return square(std::make_unique<ui::StatusDot>(ui::DesignColor::danger(), options.size, true),
                                 options.size);
                 }},
    RenderedView{"status-ring",
                 [](const RenderOptions& options) {
                   return square(std::make_unique<ui::StatusDot>(ui::DesignColor::danger(), options.size, false),
                                 options.size);
                 }},
    RenderedView{"empty-state",
                 [](const RenderOptions& options) -> std::unique_ptr<QWidget> {
                   auto empty = std::make_unique<ui::EmptyStateView>(
                       QStringLiteral("No sessions"), QStringLiteral("Sessions you start show here."),
                       std::string("photo"), Qt::AlignHCenter);
                   // The width is fixed and the height follows from it. A widget whose height does
                   // not depend on its width reports -1, and then the size hint decides.
                   empty->resize(options.size, empty->heightForWidth(options.size) > 0
                                                   ? empty->heightForWidth(options.size)
                                                   : empty->sizeHint().height());
                   return empty;
                 }},
    RenderedView{"url-banner",
                 [](const RenderOptions& options) -> std::unique_ptr<QWidget> {
                   auto banner = std::make_unique<ui::URLHoverBanner>(
                       QStringLiteral("https://example.com/a/long/path/to/a/page.html"), 4, 6);
                   banner->resize(options.size, banner->sizeHint().height());
                   return banner;
                 }},
};

// Fills the options in place and returns the error's text, or nothing on success. A repeated
// option overwrites the earlier one; after an error the options may be half filled, and the caller
// drops them.
std::optional<std::string> readOption(Arguments arguments, RenderOptions& options, bool& reduceMotion) {
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view option = arguments[at];
    // Handled before the check for a value, so this flag may stand last.
    if (option == "--reduce-motion") {
      reduceMotion = true;
      continue;
    }
    // Comes before the name is checked: a lone --foo is told it wants a value, while --foo 1 is
    // told there is no such option.
    if (at + 1 == arguments.size()) return "render: " + std::string(option) + " wants a value";
    const std::string_view value = arguments[++at];
    if (option == "--size") {
      const std::optional<int> size = nimbrel::tools::parsePositive<int>(value);
      if (!size) return "render: --size wants a positive number of pixels";
      options.size = *size;
    } else if (option == "--line") {
      const std::optional<double> line = nimbrel::tools::parsePositive<double>(value);
      if (!line) return "render: --line wants a positive width";
      options.line = *line;
    } else if (option == "--time") {
      const std::optional<double> seconds = nimbrel::tools::parseNumber<double>(value);
      if (!seconds || *seconds < 0) return "render: --time wants seconds, 0 or more";
      // Adding 0.5 rounds to the nearest millisecond, as the cast cuts off the fraction: 0.0006 s
      // becomes 1.1, then 1, instead of 0.
      options.time = std::chrono::milliseconds(static_cast<long long>(*seconds * 1000 + 0.5));
    } else {
      return "render: no option " + std::string(option);
    }
  }
  return std::nullopt;
}

}  // namespace

int render(Arguments arguments) {
  if (arguments.size() < 2) return usageError("render takes a view's name and the PNG file to write");
  if (arguments[0] == "markdown") return renderMarkdown(arguments.subspan(1));
  RenderOptions options;
  bool reduce_motion = false;
  if (const std::optional<std::string> error = readOption(arguments.subspan(2), options, reduce_motion)) {
    return usageError(*error);
  }
  const auto view = std::ranges::find(rendered_views, arguments[0], &RenderedView::name);
  if (view == rendered_views.end()) return usageError("render: no view " + std::string(arguments[0]));
  // Set before the widget is made, and declared ahead of it so that it is destroyed after it.
  vorlix::testing::FakeAccessibilitySettings settings;
  settings.setReduceMotion(reduce_motion);
  const std::unique_ptr<QWidget> widget = view->make(options);
  return writeWidgetPng(*widget, arguments[1]);
}

int writeWidgetPng(QWidget& widget, std::string_view out, const QColor& background) {
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(background);
  // Leaving out DrawWindowBackground, which the default flags include, keeps the given background
  // wherever the widget paints nothing.
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  const QString path = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
  // Painting used premultiplied alpha; PNG stores straight alpha, hence the conversion. A failed
  // save gives exit status 1.
  if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
    std::fprintf(stderr, "vorlix-kit: cannot write %s\n", path.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}

}  // namespace vorlix::kit
