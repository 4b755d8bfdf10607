#pragma once

// The rules of the thin strip above a window's panes: the folder of the
// pane that last had the focus with its project's git branch, and, for the
// strip's target pane, the menu of split, tab, window, layout and close
// commands, the prompt-input buttons and file attaching. The strip keeps no
// state: it is rebuilt from what the root view passes. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Menu.h"

namespace vorlix {

class Pasteboard;
class ProjectDirectory;
class SurfaceViewModel;
class URLOpener;
class WindowServices;

class FocusedFolderStripModel {
 public:
  struct Inputs {
    // The working directory the strip shows.
    std::optional<std::string> path = {};
    // The pane the controls act on.
    std::shared_ptr<SurfaceViewModel> target = {};
    // Every pane of the window's tree, in leaf order.
    std::vector<std::shared_ptr<SurfaceViewModel>> panes = {};
  };

  // `projects` none: no project, so no branch. `home`: the user's home
  // folder, shown as "~".
  FocusedFolderStripModel(Inputs inputs, const ProjectDirectory* projects, WindowServices& services,
                          std::string home);

  // Without a folder and a target pane the strip takes no space.
  bool isPresent() const;
  bool hasPath() const { return inputs_.path && !inputs_.path->empty(); }
  const Inputs& inputs() const { return inputs_; }

  // The path with the home folder as "~"; empty without one.
  std::string displayPath() const;
  // The branch of the innermost project holding the path, with "*" while
  // its checkout is dirty; none without a branch.
  std::optional<std::string> gitBranchLabel() const;
  // The raw path, with " — " and the branch when there is one.
  std::string folderToolTip() const;
  std::string attachHelpText() const;
  // The paperclip offers a menu of the panes only when there are several.
  bool hasAttachMenu() const { return inputs_.panes.size() > 1; }
  // Its number in the window's numbering, its title cut to 44 characters,
  // else its folder's name, else "Pane"; " ✓" when marked.
  std::string paneTitle(const SurfaceViewModel& pane, bool markFocused) const;
  // The plus menu's items, each sending its action to the target pane's
  // responders; empty without a target.
  std::shared_ptr<Menu> paneMenu() const;

  // Performs a pane menu item for the target pane: the cloud item hands it
  // over, every other sends its action (sendMenuAction).
  void perform(const MenuItem& item, const std::function<void(SurfaceViewModel&)>& makeFirstResponder,
               const std::function<bool(std::string_view)>& application) const;
  // The target pane becomes its window's first responder, then the action
  // goes to the pane's own actions, its controller's, then the
  // application's, as the responder chain would. False when none took it.
  bool sendMenuAction(std::string_view selector, const std::function<void(SurfaceViewModel&)>& makeFirstResponder,
                      const std::function<bool(std::string_view)>& application) const;

  // What is typed at the pane's prompt up to the cursor, onto the
  // clipboard; nothing while a program runs or the line is empty.
  static void copyPromptInput(SurfaceViewModel& pane, Pasteboard& pasteboard);
  // End of line, then erase to its start; nothing while a program runs.
  static void clearPromptInput(SurfaceViewModel& pane);
  // Shows the folder selected in the file manager; without one that can,
  // opens the folder's parent.
  static void revealInFileManager(const std::string& path, URLOpener* opener);
  // Opens an existing folder in the default file manager. Anything else is
  // whatever a program reported, and opening a file could run it: a beep.
  static bool openFolder(const std::string& path, URLOpener* opener);

  static constexpr std::string_view actionMoveToCloud = "moveSurfaceToCloud:";

 private:
  std::optional<int> paneNumber(const SurfaceViewModel& pane) const;

  Inputs inputs_;
  const ProjectDirectory* projects_;
  WindowServices& services_;
  std::string home_;
};

}  // namespace vorlix
