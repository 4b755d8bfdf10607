#include "tui/SoftwrapIterator.h"

#include <algorithm>
#include <limits>

#include "tui/GraphemeWidth.h"
#include "tui/unicode/GraphemeIterator.h"

namespace nimbrel::tui {
namespace {

constexpr std::string_view blanks = " \t";
constexpr std::string_view line_breaks = "\r\n";

std::size_t endOfRun(std::string_view text, std::size_t from, std::size_t end, bool of_blanks) noexcept {
  while (from < end && (blanks.find(text[from]) != std::string_view::npos) == of_blanks) ++from;
  return from;
}

std::uint16_t saturated(std::uint32_t width) noexcept {
  return std::uint16_t(std::min<std::uint32_t>(width, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

std::uint16_t textColumns(std::string_view text, WidthMethod method) noexcept {
  const auto tabs = std::uint32_t(std::count(text.begin(), text.end(), '\t'));
  // A tab measures 0 by itself.
  return saturated(gwidth(text, method) + tabs * tab_columns);
}

SourceLine sourceLineAt(std::string_view text, std::size_t start) noexcept {
  std::size_t end = text.find_first_of(line_breaks, start);
  if (end == std::string_view::npos) end = text.size();
  const std::size_t next = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
  return {text.substr(start, end - start), next};
}

void SoftwrapIterator::startSourceLine() noexcept {
  const SourceLine line = sourceLineAt(text_, next_source_);
  cursor_ = next_source_;
  next_source_ = line.next;
  content_end_ = cursor_ + line.bytes.size();
  while (content_end_ > cursor_ && blanks.find(text_[content_end_ - 1]) != std::string_view::npos) --content_end_;
  in_line_ = true;
}

std::optional<SoftwrapIterator::Line> SoftwrapIterator::next() noexcept {
  if (!in_line_) {
    if (next_source_ >= text_.size()) return std::nullopt;
    startSourceLine();
  }
  if (!max_width_) {
    in_line_ = false;
    const std::string_view bytes = text_.substr(cursor_, content_end_ - cursor_);
    return Line{bytes, textColumns(bytes, method_)};
  }
  return wrapped();
}

SoftwrapIterator::Line SoftwrapIterator::wrapped() noexcept {
  const std::uint32_t max_width = *max_width_;
  std::size_t line_start = cursor_;
  std::uint32_t width = 0;
  while (cursor_ < content_end_) {
    const std::size_t token_start = cursor_;
    const std::size_t word_start = endOfRun(text_, cursor_, content_end_, true);
    const std::size_t word_end = endOfRun(text_, word_start, content_end_, false);
    const std::uint32_t token_width = textColumns(text_.substr(cursor_, word_end - cursor_), method_);
    if (width + token_width <= max_width) {
      width += token_width;
      cursor_ = word_end;
      continue;
    }
    const std::uint32_t word_width = textColumns(text_.substr(word_start, word_end - word_start), method_);
    if (word_width > max_width) {
      takeClusters(line_start, word_end, width);
      break;
    }
    // A line never starts with the blanks before a word that goes on it.
    cursor_ = word_start;
    if (token_start == line_start) {
      line_start = word_start;
      continue;
    }
    return {text_.substr(line_start, token_start - line_start), saturated(width)};
  }
  if (cursor_ >= content_end_) in_line_ = false;
  return {text_.substr(line_start, cursor_ - line_start), saturated(width)};
}

void SoftwrapIterator::takeClusters(std::size_t line_start, std::size_t end, std::uint32_t& width) noexcept {
  unicode::GraphemeIterator clusters(text_.substr(cursor_, end - cursor_));
  const std::size_t base = cursor_;
  while (const std::optional<unicode::GraphemeIterator::Range> cluster = clusters.next()) {
    const std::uint32_t cluster_width = textColumns(text_.substr(base + cluster->start, cluster->length), method_);
    // A cluster wider than the whole width would otherwise never be taken.
    if (width + cluster_width > *max_width_ && cursor_ > line_start) return;
    width += cluster_width;
    cursor_ = base + cluster->start + cluster->length;
  }
}

}  // namespace nimbrel::tui
