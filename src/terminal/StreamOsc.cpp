// The OSC commands the terminal-only stream carries out: titles, prompt
// marks, pointer shapes, colours and hyperlinks. Colour queries go
// unanswered: this stream sends no colour reports.

#include <variant>

#include "terminal/MouseShapeNames.h"
#include "terminal/ProgramColors.h"
#include "terminal/Screen.h"
#include "terminal/StreamHandler.h"
#include "terminal/StreamWarnings.h"
#include "terminal/osc/Command.h"

namespace nimbrel::terminal {
namespace {

namespace xterm = osc::parsers::color;
namespace kitty_color = kitty::color;

}  // namespace

// Carries out one parsed OSC command by its type. Kinds without a branch, such as clipboard or
// notification commands, fall through the chain and change nothing.
void StreamHandler::oscDispatch(const osc::Command& command) noexcept {
  // The check logs what it refuses.
  if (!acceptOsc(command)) return;
  std::visit(
      [this]<class Kind>(const Kind& item) {
        if constexpr (std::is_same_v<Kind, osc::ChangeWindowTitle>) {
          setTitle(item.value.view());
        } else if constexpr (std::is_same_v<Kind, osc::SemanticPrompt>) {
          semanticPrompt(item);
        } else if constexpr (std::is_same_v<Kind, osc::MouseShape>) {
          // Dereferenced without a check: this relies on acceptOsc having refused names that
          // mouseShapeFromName does not know, so the check above must stay first.
          terminal.mouse_shape = *mouseShapeFromName(item.value.view());
        } else if constexpr (std::is_same_v<Kind, osc::ColorOperation>) {
          colorOperation(item);
        } else if constexpr (std::is_same_v<Kind, osc::KittyColorProtocol>) {
          kittyColorReport(item);
        } else if constexpr (std::is_same_v<Kind, osc::HyperlinkStart>) {
          // A link without an id is passed on as nullopt, which keeps it distinct from a link that
          // names one.
          startHyperlink(item.uri.view(),
                         item.id ? std::optional<std::string_view>(item.id->view()) : std::nullopt);
        } else if constexpr (std::is_same_v<Kind, osc::HyperlinkEnd>) {
          terminal.screen().endHyperlink();
        }
      },
      static_cast<const osc::CommandVariant&>(command));
}

// The outcome goes to report under the action's name, as in startHyperlink; the method returns
// nothing, so its caller does not learn of a failure.
void StreamHandler::semanticPrompt(const osc::SemanticPrompt& command) noexcept {
  report("semantic_prompt", terminal.semanticPrompt(command));
}

void StreamHandler::startHyperlink(std::string_view uri, std::optional<std::string_view> id) noexcept {
  report("start_hyperlink", terminal.screen().startHyperlink(uri, id));
}

// Applies the requests in the order they came, so a later one for the same target wins. A colour
// sets the target and nullopt returns it to its default. The result of applyColor is dropped on
// purpose: a target it does not take, such as a special colour, is ignored without stopping the
// rest of the list.
void StreamHandler::colorOperation(const osc::ColorOperation& operation) noexcept {
  for (const xterm::Request& request : operation.requests) {
    std::visit(
        [this]<class Request>(const Request& item) {
          if constexpr (std::is_same_v<Request, xterm::Set>) {
            (void)applyColor(terminal, item.target, rgbOf(item.color));
          } else if constexpr (std::is_same_v<Request, xterm::Reset>) {
            (void)applyColor(terminal, item.target, std::nullopt);
          } else if constexpr (std::is_same_v<Request, xterm::ResetPalette>) {
            // Only entries marked as changed are reset; with 1 and 2 set, the others are passed
            // over.
            for (std::size_t index = 0; index < terminal.colors.changed.size(); ++index) {
              if (terminal.colors.changed.test(index)) resetPaletteColor(terminal, std::uint8_t(index));
            }
          }
        },
        request);
  }
}

// Despite its name it reports nothing: a query such as foreground=? matches neither branch and is
// skipped, while the sets and resets around it in the same list still apply.
void StreamHandler::kittyColorReport(const osc::KittyColorProtocol& list) noexcept {
  for (const kitty_color::OSC::Request& request : list.list.items()) {
    std::visit(
        [this]<class Request>(const Request& item) {
          if constexpr (std::is_same_v<Request, kitty_color::OSC::Set>) {
            (void)applyColor(terminal, item.key, rgbOf(item.color));
          } else if constexpr (std::is_same_v<Request, kitty_color::OSC::Reset>) {
            (void)applyColor(terminal, item.key, std::nullopt);
          }
        },
        request);
  }
}

}  // namespace nimbrel::terminal
