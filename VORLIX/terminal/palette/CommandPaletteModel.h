/*
 * Declares the model together with the plain values that go in and come out of it. A setup is
 * handed over once; after that, callers change the state through the setters, key events, run and
 * the argument calls. On each changed signal they ask again for rows, footer and argument texts,
 * which are returned by value and so stay valid while the state moves on.
 */
#pragma once

// The state of one opening of the command palette and what the keys, the
// pointer and the argument field do to it. The widgets only draw what this
// says and hand it the user's gestures.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Connection.h"
#include "base/Published.h"
#include "base/Rgba.h"
#include "base/Signal.h"
#include "base/UUID.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/palette/CommandUsageTracker.h"

namespace vorlix {

// The model accepts moveLeft and moveRight but does nothing on them.
enum class PaletteKeyboardEvent { moveUp, moveDown, moveLeft, moveRight, exit, submit, submitAlternate };

struct CommandPaletteSetup {
  // Required and not owned: the model uses it without a null check, so it must outlive the model.
  Published<bool> *isPresented = nullptr;
  Rgba backgroundColor{};
  std::vector<CommandOption> options{};
  std::optional<std::vector<std::string>> recentCommandIDs{};
  std::function<std::vector<CommandOption>(std::string_view)> dynamicOptions{};
  // Not owned, and may be null; then no use is recorded and the list is ranked without stats.
  CommandUsageTracker *usage = nullptr;
  std::vector<std::string> activityWords{};
};

// Present while the palette asks for an argument. It holds its own copy of the option, so a list
// ranked anew meanwhile cannot take it away.
struct PaletteArgumentMode {
  CommandOption option;
  std::string value{};
};

// showsRecent is true while the trimmed query is empty, so a query of blanks counts too.
struct PaletteFooterLook {
  std::string primaryLabel{};
  std::optional<std::string> alternateHint{};
  bool showsRecent = false;
};

// What one row draws, worked out in the order of the list.
struct PaletteRowLook {
  CommandOption option;
  bool selected = false;
  bool hovered = false;
  // False on the selected row even when the option is emphasised.
  bool emphasisedBorder = false;
  bool argumentMarker = false;
  bool badgeShown = false;
  std::vector<std::size_t> titleHighlights{};
  std::vector<std::size_t> subtitleHighlights{};
  std::string toolTip{};
  // Set only when the option has both an alternate hint and an alternate action.
  std::optional<std::string> contextMenuItem{};
};

class CommandPaletteModel {
 public:
  static constexpr const char *defaultArgumentIcon = "chevron.right.circle.fill";
  static constexpr const char *defaultArgumentPlaceholder = "Value…";

  explicit CommandPaletteModel(CommandPaletteSetup setup);
  // The watches call back through this, so the model must stay at one address; deleting the copies
  // rules out moves as well.
  CommandPaletteModel(const CommandPaletteModel &) = delete;
  CommandPaletteModel &operator=(const CommandPaletteModel &) = delete;

  Published<bool> &isPresented() { return *setup_.isPresented; }
  const std::string &rawQuery() const { return rawQuery_; }
  std::string trimmedQuery() const;
  void setRawQuery(std::string text);
  const std::optional<std::size_t> &selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(std::optional<std::size_t> index);
  const std::optional<UUID> &hoveredOptionID() const { return hoveredOptionID_; }
  void setHoveredOptionID(std::optional<UUID> id);
  const std::optional<PaletteArgumentMode> &argumentMode() const { return argumentMode_; }

  // Ranks anew on each call, so take the result once rather than calling it inside a loop.
  std::vector<CommandOption> list() const;
  std::optional<CommandOption> selectedOption() const;

  void handleKeyboardEvent(PaletteKeyboardEvent event);
  // Takes its own copy: recording a run re-ranks the list, which may hold
  // the option the caller passed.
  void run(CommandOption option, CommandModifier modifier);
  void submitArgument();
  void cancelArgument();
  std::string argumentValue() const;
  void setArgumentValue(std::string text);

  // Strictly above: a luminance of exactly 0.5 counts as dark.
  bool usesLightScheme() const { return setup_.backgroundColor.luminance() > 0.5; }
  const Rgba &backgroundColor() const { return setup_.backgroundColor; }
  PaletteFooterLook footer() const;
  std::vector<PaletteRowLook> rows() const;
  std::string argumentIcon() const;
  std::string argumentPlaceholder() const;

  // Any change of what the palette shows.
  Signal<> changed;

 private:
  void close();
  void record(const CommandOption &option);

  CommandPaletteSetup setup_;
  std::string rawQuery_{};
  // Empty means no row. It may lie past the end after the list shrinks, which readers take as the
  // last row.
  std::optional<std::size_t> selectedIndex_{};
  std::optional<UUID> hoveredOptionID_{};
  std::optional<PaletteArgumentMode> argumentMode_{};
  // Declared after the state their callbacks touch, so the watches are destroyed before it.
  Connection presentedWatch_;
  Connection usageWatch_;
};

}  // namespace vorlix
