#include "terminal/addons/ScrollbackExport.h"

#include <algorithm>

#include "base/AsciiText.h"
#include "base/AtomicWrite.h"
#include "base/SharedDateFormats.h"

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

}  // namespace vorlix::ScrollbackExport
