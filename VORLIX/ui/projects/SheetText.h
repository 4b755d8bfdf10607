#pragma once

// The sheets' texts, in the user's language where there is a translation.

#include <QtCore/QString>

#include "base/LocalizedText.h"

namespace vorlix::ui {

inline QString sheetText(const char* key, const char* english) {
  return QString::fromStdString(localizedText(key, english));
}

}  // namespace vorlix::ui
