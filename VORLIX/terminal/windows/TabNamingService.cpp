#include "terminal/windows/TabNamingService.h"

namespace vorlix {
namespace {

// Returns the pointer by reference, so install() can assign through it.
TabNamingService*& registered() {
  static TabNamingService* service = nullptr;
  return service;
}

}  // namespace

TabNamingService& TabNamingService::installed() {
  static UnavailableTabNamingService standIn;
  TabNamingService* const service = registered();
  return service != nullptr ? *service : standIn;
}

void TabNamingService::install(TabNamingService* service) { registered() = service; }

AppError UnavailableTabNamingService::unavailable() {
  return AppError{.domain = "TabNamingService", .code = 1, .message = std::string(description), .underlying = nullptr};
}

Expected<std::optional<std::string>> UnavailableTabNamingService::apiKey() { return std::unexpected(unavailable()); }

Expected<std::string> UnavailableTabNamingService::scrub(const std::string&) { return std::unexpected(unavailable()); }

Task<Expected<std::string>> UnavailableTabNamingService::requestTitle(TabTitleRequest, std::string) {
  co_return std::unexpected(unavailable());
}

}  // namespace vorlix
