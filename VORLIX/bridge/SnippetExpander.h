#pragma once

// What a pane does with text typed outside a key press (an input method's
// commit, dictation, the character viewer): the prompt library may
// recognise a trigger in it and type its expansion instead. Until the
// library registers its expanders, each pane gets one that leaves every
// text as it is. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class SnippetExpander {
 public:
  using Send = std::function<void(std::string_view)>;
  using Maker = std::function<std::unique_ptr<SnippetExpander>(Send)>;

  virtual ~SnippetExpander() = default;

  // None: send the text unchanged. Otherwise the text to send instead;
  // empty when the expander has sent the expansion itself.
  virtual std::optional<std::string> handleTypedText(std::string_view text) = 0;

  // The expander of a new pane, which sends its expansions with `send`.
  static std::unique_ptr<SnippetExpander> make(Send send);
  // Makes the expanders of panes made from now on; an empty maker returns
  // to the one leaving texts unchanged.
  static void registerMaker(Maker maker);
};

}  // namespace vorlix
