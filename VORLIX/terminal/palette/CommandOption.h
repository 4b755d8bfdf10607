#pragma once

// One row the command palette can list: what it shows, what it is matched
// and ranked on, and what runs when it is picked. Options are rebuilt each
// time a palette builds its list; two built for one command are different
// values.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/AnySortKey.h"
#include "base/Rgba.h"
#include "base/UUID.h"

namespace vorlix {

// How an option is run: Return or a click, or the alternate Return.
enum class CommandModifier { primary, alternate };

struct CommandOptionFields {
  std::optional<std::string> commandID{};
  std::string title{};
  std::optional<std::string> subtitle{};
  std::optional<std::string> description{};
  std::optional<std::vector<std::string>> symbols{};
  std::optional<std::string> leadingIcon{};
  std::optional<Rgba> leadingColor{};
  std::optional<std::string> badge{};
  bool emphasis = false;
  std::optional<AnySortKey> sortKey{};
  std::optional<std::string> argumentPrompt{};
  std::optional<std::string> argumentDefault{};
  std::function<void(const std::string&)> argumentAction{};
  std::optional<std::string> alternateHint{};
  std::function<void()> alternateAction{};
  std::function<void()> action{};
};

class CommandOption {
 public:
  // A new random id; the lowered title and subtitle are made here, once.
  explicit CommandOption(CommandOptionFields fields);

  const UUID& id() const { return id_; }
  const std::optional<std::string>& commandID() const { return fields_.commandID; }
  const std::string& title() const { return fields_.title; }
  const std::optional<std::string>& subtitle() const { return fields_.subtitle; }
  const std::optional<std::string>& description() const { return fields_.description; }
  const std::optional<std::vector<std::string>>& symbols() const { return fields_.symbols; }
  const std::optional<std::string>& leadingIcon() const { return fields_.leadingIcon; }
  const std::optional<Rgba>& leadingColor() const { return fields_.leadingColor; }
  const std::optional<std::string>& badge() const { return fields_.badge; }
  bool emphasis() const { return fields_.emphasis; }
  const std::optional<AnySortKey>& sortKey() const { return fields_.sortKey; }
  const std::optional<std::string>& argumentPrompt() const { return fields_.argumentPrompt; }
  const std::optional<std::string>& argumentDefault() const { return fields_.argumentDefault; }
  const std::function<void(const std::string&)>& argumentAction() const { return fields_.argumentAction; }
  const std::optional<std::string>& alternateHint() const { return fields_.alternateHint; }
  const std::function<void()>& alternateAction() const { return fields_.alternateAction; }
  const std::function<void()>& action() const { return fields_.action; }
  const std::string& loweredTitle() const { return loweredTitle_; }
  const std::string& loweredSubtitle() const { return loweredSubtitle_; }

  // Only an option with both a prompt and an argument action asks for one.
  bool asksForArgument() const { return fields_.argumentPrompt && fields_.argumentAction; }

  friend bool operator==(const CommandOption& a, const CommandOption& b) { return a.id_ == b.id_; }

 private:
  UUID id_;
  CommandOptionFields fields_;
  std::string loweredTitle_;
  std::string loweredSubtitle_;
};

}  // namespace vorlix

template <>
struct std::hash<vorlix::CommandOption> {
  std::size_t operator()(const vorlix::CommandOption& option) const noexcept;
};
