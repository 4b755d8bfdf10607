/*
 * Turns keys, pointer moves and typed text into palette state, and works out the list, rows and
 * footer afresh from that state on each call. A chosen option goes through run, which either opens
 * the argument field or records the use, closes and acts; submitArgument finishes the first case
 * in the same order. Closing only sets isPresented to false, and the watcher made in the
 * constructor then clears the query and the argument.
 */
#include "terminal/palette/CommandPaletteModel.h"

#include <utility>

#include "base/Date.h"
#include "base/TrimmedText.h"
#include "terminal/palette/FuzzyMatch.h"
#include "terminal/palette/PaletteRanking.h"

namespace vorlix {

CommandPaletteModel::CommandPaletteModel(CommandPaletteSetup setup) : setup_(std::move(setup)) {
  // Every way of closing leaves the next opening with an empty query and
  // the list, whatever closed it.
  presentedWatch_ = setup_.isPresented->changed.connect([this](const bool &shown) {
    if (shown) return;
    rawQuery_.clear();
    argumentMode_.reset();
    changed.emit();
  });
  // Recording a use can change the ranking, so views are told to read the list again. In a run
  // this comes before the palette closes.
  if (setup_.usage)
    usageWatch_ = setup_.usage->stats.changed.connect([this](const CommandUsageStats &) { changed.emit(); });
}

std::string CommandPaletteModel::trimmedQuery() const { return trimmedNonEmpty(rawQuery_).value_or(""); }

// The selection reacts to the trimmed text only. Going from "" to "a" with nothing selected picks
// row 0; going back to "" drops the selection if it is still on row 0, while row 1 stays selected.
// Adding a blank after "a" leaves it alone but still emits, as the raw text changed.
void CommandPaletteModel::setRawQuery(std::string text) {
  const std::string before = trimmedQuery();
  rawQuery_ = std::move(text);
  const std::string after = trimmedQuery();
  if (after != before) {
    if (!after.empty() && !selectedIndex_)
      selectedIndex_ = 0;
    else if (after.empty() && selectedIndex_ == 0)
      selectedIndex_.reset();
  }
  changed.emit();
}

// The index is stored as given, even past the end; selectedOption and rows bring it into range
// when they read it.
void CommandPaletteModel::setSelectedIndex(std::optional<std::size_t> index) {
  selectedIndex_ = index;
  changed.emit();
}

void CommandPaletteModel::setHoveredOptionID(std::optional<UUID> id) {
  // Reporting the same row again causes no redraw.
  if (hoveredOptionID_ == id) return;
  hoveredOptionID_ = id;
  changed.emit();
}

// Nothing is cached: each call ranks again with the present time and usage, so an index belongs to
// the list as it stands at that moment.
std::vector<CommandOption> CommandPaletteModel::list() const {
  const CommandUsageStats *stats = setup_.usage ? &setup_.usage->stats.get() : nullptr;
  return filteredOptions({.options = setup_.options,
                          .recentCommandIDs = setup_.recentCommandIDs,
                          .dynamicOptions = setup_.dynamicOptions,
                          .rawQuery = rawQuery_,
                          .selectedIndex = selectedIndex_,
                          .usage = stats,
                          .activityWords = setup_.activityWords,
                          .now = Date::now()});
}

// An index past the end means the last row: 7 among three rows gives row 2. The empty check must
// come first, because size() - 1 would wrap around on an empty list.
std::optional<CommandOption> CommandPaletteModel::selectedOption() const {
  const std::vector<CommandOption> shown = list();
  if (!selectedIndex_ || shown.empty()) return std::nullopt;
  return shown[std::min(*selectedIndex_, shown.size() - 1)];
}

void CommandPaletteModel::handleKeyboardEvent(PaletteKeyboardEvent event) {
  const std::size_t n = list().size();
  switch (event) {
    case PaletteKeyboardEvent::moveUp:
      if (n == 0) return;
      // With three rows, up from no selection or from row 0 goes to 2, and from 2 to 1. The stored
      // index is not clamped first, so 7 becomes 6.
      setSelectedIndex(!selectedIndex_ || *selectedIndex_ == 0 ? n - 1 : *selectedIndex_ - 1);
      return;
    case PaletteKeyboardEvent::moveDown:
      if (n == 0) return;
      // Down from no selection, from the last row or from beyond it goes to 0. The return above
      // keeps n - 1 from wrapping.
      setSelectedIndex(!selectedIndex_ || *selectedIndex_ >= n - 1 ? 0 : *selectedIndex_ + 1);
      return;
    case PaletteKeyboardEvent::moveLeft:
    case PaletteKeyboardEvent::moveRight:
      return;
    case PaletteKeyboardEvent::exit:
      close();
      return;
    case PaletteKeyboardEvent::submit:
    case PaletteKeyboardEvent::submitAlternate:
      // Without a selected row, Return does nothing and the palette stays open.
      if (const auto option = selectedOption()) {
        run(*option, event == PaletteKeyboardEvent::submit ? CommandModifier::primary : CommandModifier::alternate);
      }
      return;
  }
}

void CommandPaletteModel::run(CommandOption option, CommandModifier modifier) {
  // An alternate run of an option without an alternate action falls through and is treated as a
  // primary one.
  if (modifier == CommandModifier::alternate && option.alternateAction()) {
    record(option);
    close();
    option.alternateAction()();
    return;
  }
  if (option.asksForArgument()) {
    // Nothing is recorded yet; the use counts only once the argument is submitted.
    argumentMode_ = PaletteArgumentMode{.option = option, .value = option.argumentDefault().value_or("")};
    changed.emit();
    return;
  }
  // The action comes last, so it finds the use recorded and the palette already closed.
  record(option);
  close();
  // Calling an empty std::function throws, hence the test; an option without an action is still
  // recorded and closes the palette.
  if (option.action()) option.action()();
}

void CommandPaletteModel::submitArgument() {
  if (!argumentMode_) return;
  // Copies, because closing clears the mode that holds them.
  const CommandOption option = argumentMode_->option;
  const std::string value = argumentMode_->value;
  record(option);
  close();
  // No test is needed here: run enters argument mode only for an option whose argumentAction is
  // set. The text is passed on untrimmed.
  option.argumentAction()(value);
}

// Goes back to the list with the query and selection as they were; the palette stays open.
void CommandPaletteModel::cancelArgument() {
  argumentMode_.reset();
  changed.emit();
}

std::string CommandPaletteModel::argumentValue() const { return argumentMode_ ? argumentMode_->value : std::string(); }

void CommandPaletteModel::setArgumentValue(std::string text) {
  // Text that arrives after the field has closed is dropped.
  if (!argumentMode_) return;
  argumentMode_->value = std::move(text);
  changed.emit();
}

PaletteFooterLook CommandPaletteModel::footer() const {
  const auto selected = selectedOption();
  PaletteFooterLook look{.primaryLabel = selected && selected->asksForArgument() ? "enter argument" : "run",
                         .showsRecent = trimmedQuery().empty()};
  if (selected) look.alternateHint = selected->alternateHint();
  return look;
}

std::vector<PaletteRowLook> CommandPaletteModel::rows() const {
  const std::vector<CommandOption> shown = list();
  const std::string query = trimmedQuery();
  std::vector<PaletteRowLook> looks;
  looks.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const CommandOption &option = shown[i];
    // Clamps as selectedOption does, so the marked row is the one Return would run: index 9 of two
    // rows marks row 1.
    const bool selected =
        selectedIndex_ && (*selectedIndex_ == i || (*selectedIndex_ >= shown.size() && i + 1 == shown.size()));
    PaletteRowLook look{.option = option,
                        .selected = selected,
                        .hovered = hoveredOptionID_ == option.id(),
                        .emphasisedBorder = option.emphasis() && !selected,
                        .argumentMarker = option.asksForArgument(),
                        .badgeShown = option.badge() && !option.badge()->empty(),
                        .toolTip = option.description().value_or("")};
    if (option.alternateHint() && option.alternateAction()) look.contextMenuItem = option.alternateHint();
    if (!query.empty()) {
      // The subtitle is tried only when the title does not match, so a row never has highlights in
      // both.
      if (auto inTitle = FuzzyMatch::matchedIndices(query, option.title())) {
        look.titleHighlights = std::move(*inTitle);
      } else if (option.subtitle()) {
        if (auto inSubtitle = FuzzyMatch::matchedIndices(query, *option.subtitle())) {
          look.subtitleHighlights = std::move(*inSubtitle);
        }
      }
    }
    looks.push_back(std::move(look));
  }
  return looks;
}

std::string CommandPaletteModel::argumentIcon() const {
  return argumentMode_ ? argumentMode_->option.leadingIcon().value_or(defaultArgumentIcon) : defaultArgumentIcon;
}

std::string CommandPaletteModel::argumentPlaceholder() const {
  return argumentMode_ ? argumentMode_->option.argumentPrompt().value_or(defaultArgumentPlaceholder)
                       : defaultArgumentPlaceholder;
}

// The clearing is left to the isPresented watcher, so closing from outside the model has the same
// effect.
void CommandPaletteModel::close() { setup_.isPresented->set(false); }

void CommandPaletteModel::record(const CommandOption &option) {
  if (setup_.usage) setup_.usage->record(option.commandID());
}

}  // namespace vorlix
