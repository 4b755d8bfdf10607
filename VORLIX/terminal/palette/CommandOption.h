#pragma once

// One row the command palette can list: what it shows, what it is matched
// and ranked on, and what runs when it is picked. Options are rebuilt each
// time a palette builds its list; two built for one command are different
// values. An option never changes once made, so copies share its fields,
// which keeps a ranked list of a large catalogue cheap to hand out.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/AnySortKey.h"
#include "base/Rgba.h"
#include "base/UUID.h"

namespace vorlix {

class AgentSidebarViewModel;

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

  // The commands on the window's agent, titled from its state now. Building
  // changes nothing; each action reads the state again when it runs. The
  // options keep the view model alive.
  static std::vector<CommandOption> agentCatalog(AgentSidebarViewModel& viewModel);

  const UUID& id() const { return id_; }
  const std::optional<std::string>& commandID() const { return made_->fields.commandID; }
  const std::string& title() const { return made_->fields.title; }
  const std::optional<std::string>& subtitle() const { return made_->fields.subtitle; }
  const std::optional<std::string>& description() const { return made_->fields.description; }
  const std::optional<std::vector<std::string>>& symbols() const { return made_->fields.symbols; }
  const std::optional<std::string>& leadingIcon() const { return made_->fields.leadingIcon; }
  const std::optional<Rgba>& leadingColor() const { return made_->fields.leadingColor; }
  const std::optional<std::string>& badge() const { return made_->fields.badge; }
  bool emphasis() const { return made_->fields.emphasis; }
  const std::optional<AnySortKey>& sortKey() const { return made_->fields.sortKey; }
  const std::optional<std::string>& argumentPrompt() const { return made_->fields.argumentPrompt; }
  const std::optional<std::string>& argumentDefault() const { return made_->fields.argumentDefault; }
  const std::function<void(const std::string&)>& argumentAction() const { return made_->fields.argumentAction; }
  const std::optional<std::string>& alternateHint() const { return made_->fields.alternateHint; }
  const std::function<void()>& alternateAction() const { return made_->fields.alternateAction; }
  const std::function<void()>& action() const { return made_->fields.action; }
  const std::string& loweredTitle() const { return made_->loweredTitle; }
  const std::string& loweredSubtitle() const { return made_->loweredSubtitle; }

  // Only an option with both a prompt and an argument action asks for one.
  bool asksForArgument() const { return made_->fields.argumentPrompt && made_->fields.argumentAction; }

  friend bool operator==(const CommandOption& a, const CommandOption& b) { return a.id_ == b.id_; }

 private:
  struct Made {
    explicit Made(CommandOptionFields&& from);

    CommandOptionFields fields;
    std::string loweredTitle;
    std::string loweredSubtitle;
  };

  UUID id_;
  std::shared_ptr<const Made> made_;
};

}  // namespace vorlix

template <>
struct std::hash<vorlix::CommandOption> {
  std::size_t operator()(const vorlix::CommandOption& option) const noexcept;
};
