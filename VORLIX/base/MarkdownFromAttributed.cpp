/*
 * Turns paragraphs of styled runs into Markdown. The body size is measured over the whole text
 * first, because heading levels are ratios to it; then each non-empty paragraph goes in order to a
 * Converter, which collects finished blocks and joins them at the end. Inline rendering merges
 * neighbouring runs of one style before it places markers. Code lines are held back until another
 * kind of paragraph, or the end, closes them into one fence.
 */
#include "base/MarkdownFromAttributed.h"

#include <map>
#include <string_view>
#include <vector>

#include "base/TrimmedText.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"

namespace vorlix::MarkdownFromAttributed {

namespace {

constexpr double default_body_size = 12;
// A list marker ends in a tab within this many UTF-16 units.
constexpr std::size_t marker_units = 12;

struct Heading {
  double ratio;
  int level;
};
// Largest ratio first, because headingLevel takes the first entry reached: over a body of 14, size
// 20 gives 1.43 and so level 2.
constexpr Heading heading_ratios[] = {{1.8, 1}, {1.4, 2}, {1.15, 3}};

StyledRun styled(const AttributedRun& run) {
  const AttributedFont font = run.font.value_or(AttributedFont{});
  return {.text = run.text, .bold = font.bold, .italic = font.italic, .code = run.font && font.fixedPitch,
          .strike = run.strikethrough, .link = run.link};
}

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '`' || c == '*') out += '\\';
    out += c;
  }
  return out;
}

// Runs without a font have no say, but at least one run must have one, so a paragraph without
// fonts is not code.
bool isCodeLine(const AttributedParagraph& paragraph) {
  bool any_font = false;
  for (const AttributedRun& run : paragraph.runs) {
    if (!run.font) continue;
    if (!run.font->fixedPitch) return false;
    any_font = true;
  }
  return any_font;
}

bool isOrdered(ListMarkerFormat format) { return format != ListMarkerFormat::bullet; }

// Without the marker a list paragraph's text may begin with: through the
// last tab among its first UTF-16 units.
std::string_view withoutListMarker(std::string_view text) {
  std::size_t units = 0;
  std::size_t after_tab = 0;
  // The limit is tested before each character. In "\t1.\titem" the second tab ends at byte 4, so
  // "item" is left.
  for (std::size_t at = 0; at < text.size() && units < marker_units;) {
    const Utf8Scalar scalar = decodeUtf8Scalar(text, at);
    at += scalar.length;
    units += scalar.value > 0xFFFF ? 2 : 1;
    if (scalar.value == U'\t') after_tab = at;
  }
  return text.substr(after_tab);
}

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A dash or plus opens a list only with a space after it, so "-dash" passes unchanged.
std::string protectedLineStart(std::string text) {
  const bool marked = text.starts_with('#') || text.starts_with('>') || text.starts_with("- ") ||
                      text.starts_with("+ ");
  return marked ? "\\" + text : text;
}

bool isListLine(std::string_view block) {
  // Nested items are indented, so the spaces in front are skipped.
  const std::size_t start = block.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const std::string_view rest = block.substr(start);
  return rest.starts_with("- ") || rest.starts_with("1. ");
}

class Converter {
 public:
  explicit Converter(double body) : body_(body) {}

  void add(const AttributedParagraph& paragraph) {
    const std::size_t depth = paragraph.lists.size();
    if (depth == 0 && isCodeLine(paragraph)) {
      // Kept raw, without escapes or markers, since a fence shows its content literally.
      code_lines_.push_back(paragraph.text());
      return;
    }
    // Pending code lines must become a block before this paragraph's own, or the order would
    // change. A paragraph of blanks gets here too, unless it is set in a fixed-pitch font, and so
    // splits the code around it into two fences.
    flushCode();
    const std::optional<int> level = depth > 0 ? std::nullopt : headingLevel(paragraph, body_);
    const std::string rendered = renderParagraph(paragraph, level.has_value());
    if (onlyBlanks(rendered)) return;
    if (depth > 0) {
      // Depth is at least 1 here, so the unsigned subtraction cannot wrap; depth 2 indents by two
      // spaces.
      std::string line(2 * (depth - 1), ' ');
      line += isOrdered(paragraph.lists.back()) ? "1." : "-";
      line += ' ';
      line += withoutListMarker(rendered);
      blocks_.push_back(std::move(line));
    } else if (level) {
      blocks_.push_back(std::string(static_cast<std::size_t>(*level), '#') + " " + rendered);
    } else {
      blocks_.push_back(protectedLineStart(rendered));
    }
  }

  std::string finish() {
    flushCode();
    std::string out;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      // A blank line between two items would make the list a loose one; other blocks need it to
      // stay apart.
      if (i > 0) out += isListLine(blocks_[i - 1]) && isListLine(blocks_[i]) ? "\n" : "\n\n";
      out += blocks_[i];
    }
    return out;
  }

 private:
  void flushCode() {
    if (code_lines_.empty()) return;
    std::string fence = "```\n";
    for (std::size_t i = 0; i < code_lines_.size(); ++i) {
      if (i > 0) fence += '\n';
      fence += code_lines_[i];
    }
    fence += "\n```";
    blocks_.push_back(std::move(fence));
    code_lines_.clear();
  }

  double body_;
  std::vector<std::string> blocks_;
  std::vector<std::string> code_lines_;
};

}  // namespace

bool StyledRun::sameStyle(const StyledRun& other) const {
  return bold == other.bold && italic == other.italic && code == other.code && strike == other.strike &&
         link.value_or("") == other.link.value_or("");
}

// Sums the lengths for each size and takes the largest sum. The map runs from small to large and
// only a longer sum replaces the current one, so sizes with equal, non-zero sums give the smaller.
double bodyFontSize(const AttributedText& text) {
  std::map<double, std::size_t> lengths;
  for (const AttributedParagraph& paragraph : text.paragraphs) {
    for (const AttributedRun& run : paragraph.runs) {
      if (run.font) lengths[run.font->pointSize] += utf16Length(run.text);
    }
  }
  double body = default_body_size;
  std::size_t most = 0;
  for (const auto& [size, length] : lengths) {
    if (length > most || most == 0) {
      body = size;
      most = length;
    }
  }
  return body;
}

std::optional<int> headingLevel(const AttributedParagraph& paragraph, double bodySize) {
  if (bodySize <= 0) return std::nullopt;
  // The first run with text decides alone; if it has no font there is no level, whatever follows.
  for (const AttributedRun& run : paragraph.runs) {
    if (run.text.empty()) continue;
    if (!run.font) return std::nullopt;
    const double ratio = run.font->pointSize / bodySize;
    for (const Heading& heading : heading_ratios) {
      if (ratio >= heading.ratio) return heading.level;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::string renderRun(const StyledRun& run, bool suppressBold) {
  const std::string_view text = run.text;
  // Markdown takes no emphasis from "** bold **", so outer white space stays outside the markers.
  // The core must be a view into the text, as the pointer difference below measures the leading
  // part: " bold " gives 1 leading and 1 trailing byte.
  const std::string_view core = trimming(text, isWhiteSpace);
  if (core.empty()) return run.text;
  const std::size_t leading = static_cast<std::size_t>(core.data() - text.data());
  const std::size_t trailing = text.size() - leading - core.size();
  std::string out;
  // Backslash escapes have no effect in a code span, so the text goes in as it is and the other
  // style flags are dropped.
  if (run.code) {
    out = "`" + std::string(core) + "`";
  } else {
    out = escaped(core);
    if (run.strike) out = "~~" + out + "~~";
    if (run.bold && !suppressBold) out = "**" + out + "**";
    if (run.italic) out = "*" + out + "*";
  }
  if (run.link) out = "[" + out + "](" + *run.link + ")";
  return std::string(text.substr(0, leading)) + out + std::string(text.substr(text.size() - trailing));
}

std::string renderParagraph(const AttributedParagraph& paragraph, bool suppressBold) {
  std::vector<StyledRun> merged;
  for (const AttributedRun& run : paragraph.runs) {
    if (run.text.empty()) continue;
    StyledRun next = styled(run);
    // Without merging, two bold runs "a" and "b" would give "**a****b**".
    if (!merged.empty() && merged.back().sameStyle(next)) {
      merged.back().text += next.text;
    } else {
      merged.push_back(std::move(next));
    }
  }
  std::string out;
  for (const StyledRun& run : merged) out += renderRun(run, suppressBold);
  return out;
}

std::string markdown(const AttributedText& text) {
  Converter converter(bodyFontSize(text));
  for (const AttributedParagraph& paragraph : text.paragraphs) {
    // Dropped before the converter sees it, so an empty paragraph between code lines does not
    // split their fence.
    if (!paragraph.text().empty()) converter.add(paragraph);
  }
  return converter.finish();
}

}  // namespace vorlix::MarkdownFromAttributed
