#pragma once

// Small objects kept as bytes under a class name, read back only as the class
// the reader expects:
//
//   {"$archive":"vorlix.keyed","$class":"StoredPermission","result":true,"expiry":{"$date":"…"}}
//
// The values take the defaults file's JSON form (dates as {"$date": …},
// bytes as {"$data": …}).

#include <optional>
#include <string>
#include <string_view>

#include "base/DefaultsValue.h"

namespace vorlix {

std::string archiveKeyed(std::string_view className, const DefaultsValue::Dictionary& values);

// The archived values; nothing for bytes that are not an archive, or an
// archive of any class but `allowedClass`.
std::optional<DefaultsValue::Dictionary> unarchiveKeyed(std::string_view bytes, std::string_view allowedClass);

}  // namespace vorlix
