/*
 * Publishes the stored window frame by formatting the defaults value as text and parsing that text
 * into JSON at each read.
 */
#include "ui/app/WindowPositionReadout.h"

#include "base/Defaults.h"
#include "base/LastWindowPosition.h"
#include "ui/app/TestControl.h"

namespace vorlix::ui {

void addWindowPositionReadout() {
  TestControl::addStateProvider("lastPosition", []() -> Json {
    const std::optional<DefaultsValue> stored = Defaults::standard().object(LastWindowPosition::shared().positionKey());
    return stored ? Json::parse(formatDefaultsValue(*stored)) : Json();
  });
}

}  // namespace vorlix::ui
