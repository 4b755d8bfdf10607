#include "terminal/addons/ScrollbackExport.h"

#include <algorithm>

#include "base/AsciiText.h"
#include "base/AtomicWrite.h"
#include "base/SharedDateFormats.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix::ScrollbackExport {

std::string suggestedFileName(std::string_view title, Date moment) {
  std::string flattened(title);
  std::ranges::replace(flattened, '/', '-');
  std::string name(trimmedWhiteSpace(flattened));
  if (name.empty()) name = "terminal";
  return name + " \u2014 " + formatDate(SharedDateFormat::dayTimeForNames, moment) + ".txt";
}

Expected<void> write(const std::filesystem::path& target, std::string_view text) {
  return writeFileAtomicallyWithMode(target, text, 0666);
}

Task<void> writeScrollback(std::shared_ptr<SurfaceViewModel> pane, std::filesystem::path target, WindowId window,
                           Interaction& interaction) {
  const std::string text = pane->cachedScreenContents ? pane->cachedScreenContents->get() : std::string();
  if (const Expected<void> written = write(target, text); !written) {
    co_await interaction.warning(written.error().message, "", window);
  }
}

Task<void> presentScrollbackExport(std::shared_ptr<SurfaceViewModel> pane, WindowId window, Interaction& interaction,
                                   Date moment) {
  ChooserOptions options;
  options.title = dialogTitle;
  options.suggestedName = suggestedFileName(pane->titleState.title.get(), moment);
  options.nameFilters.assign(fileFilters.begin(), fileFilters.end());
  options.sheetOn = window;
  const std::optional<std::string> chosen = co_await interaction.chooseSaveLocation(std::move(options));
  if (!chosen) co_return;
  co_await writeScrollback(std::move(pane), *chosen, window, interaction);
}

}  // namespace vorlix::ScrollbackExport
