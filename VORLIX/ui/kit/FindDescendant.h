#pragma once

// The first descendant of `parent` that is a T. Qt's findChild casts through
// the meta-object, and a class without Q_OBJECT has none of its own: findChild
// would answer the first widget of any kind.

#include <QtCore/QObject>

namespace vorlix::ui {

template <class T>
T* findDescendant(const QObject& parent) {
  for (QObject* const child : parent.findChildren<QObject*>()) {
    if (auto* const found = dynamic_cast<T*>(child)) return found;
  }
  return nullptr;
}

}  // namespace vorlix::ui
