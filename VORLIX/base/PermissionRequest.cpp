#include "base/PermissionRequest.h"

#include "base/KeyedArchive.h"

namespace vorlix {

namespace {

constexpr std::string_view storedPermissionClass = "StoredPermission";

}  // namespace

std::optional<bool> PermissionRequest::storedDecision(std::string_view key) const {
  const std::optional<DefaultsValue::Data> data = defaults_.dataValue(key);
  if (!data) return std::nullopt;
  const std::optional<DefaultsValue::Dictionary> stored =
      unarchiveKeyed(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), storedPermissionClass);
  if (!stored) return std::nullopt;
  const auto expiry = stored->find("expiry");
  const Date* expiryDate = expiry == stored->end() ? nullptr : expiry->second.get<Date>();
  if (!expiryDate) return std::nullopt;
  if (now_() > *expiryDate) {
    defaults_.remove(key);
    return std::nullopt;
  }
  const auto result = stored->find("result");
  const bool* allowed = result == stored->end() ? nullptr : result->second.get<bool>();
  return allowed && *allowed;
}

void PermissionRequest::remember(bool decision, std::string key, double seconds) const {
  const Date expiry = Date::fromSecondsSince1970(now_().secondsSince1970() + seconds);
  const std::string archive = archiveKeyed(storedPermissionClass, {{"result", decision}, {"expiry", expiry}});
  defaults_.set(std::move(key), DefaultsValue::Data(archive.begin(), archive.end()));
}

}  // namespace vorlix
