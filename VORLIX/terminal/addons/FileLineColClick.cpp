/*
 * Resolves a click in a pane to the link or file reference under it and hands that to an opener.
 * openLink chains the steps: the point becomes a cell, the cell picks a token from the visible
 * text, and the token goes to the web opener or the editor. A step that finds nothing ends the
 * chain with false, leaving the click to the terminal.
 */
#include "terminal/addons/FileLineColClick.h"

#include <cmath>

#include "bridge/SurfaceViewModel.h"

namespace vorlix::FileLineColClick {

std::optional<Cell> cellAt(Point point, Size bounds, Size cellSize) {
  // Guards the divisions below; written as a negated test, it turns away NaN sizes as well as zero
  // and negative ones.
  if (!(cellSize.width > 0 && cellSize.height > 0)) return std::nullopt;
  // Left and top edges belong to the view, right and bottom ones don't. Ruling out negatives here
  // also keeps the casts to an unsigned type valid.
  if (point.x < 0 || point.y < 0 || point.x >= bounds.width || point.y >= bounds.height) return std::nullopt;
  return Cell{static_cast<std::size_t>(std::floor(point.y / cellSize.height)),
              static_cast<std::size_t>(std::floor(point.x / cellSize.width))};
}

std::optional<DetectedToken> tokenAt(std::string_view visibleText, Cell cell) {
  if (visibleText.empty()) return std::nullopt;
  std::size_t start = 0;
  // Skips one newline per row. Text with fewer rows than the click's row has no token there.
  for (std::size_t row = 0; row < cell.row; ++row) {
    const std::size_t newline = visibleText.find('\n', start);
    if (newline == std::string_view::npos) return std::nullopt;
    start = newline + 1;
  }
  // On the last row find gives npos; the count is then larger than what is left, and substr stops
  // at the end of the text.
  const std::string_view line = visibleText.substr(start, visibleText.find('\n', start) - start);
  for (DetectedToken& token : detectTokens(line)) {
    if (token.kind != TokenKind::url && token.kind != TokenKind::filePath) continue;
    // The range is half open: a token at 4 with length 15 covers columns 4 to 18.
    if (token.utf16Location <= cell.column && cell.column < token.utf16Location + token.utf16Length) {
      return std::move(token);
    }
  }
  return std::nullopt;
}

bool openLink(SurfaceViewModel& pane, Point point, Size bounds, const Openers& openers) {
  const std::optional<Cell> cell = cellAt(point, bounds, pane.cellSize.get());
  if (!cell) return false;
  const std::optional<DetectedToken> token =
      tokenAt(pane.cachedVisibleContents ? pane.cachedVisibleContents->get() : std::string(), *cell);
  if (!token) return false;
  // Links are http or https by their pattern, never file addresses.
  if (token->kind == TokenKind::url && openers.openAddress && openers.openAddress(token->text)) return true;
  return openers.openInEditor && openers.openInEditor(token->text, pane.pwd.get());
}

}  // namespace vorlix::FileLineColClick
