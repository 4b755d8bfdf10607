/*
 * Connects dividers to Qt's accessibility through a factory that wraps each one in an adjustable
 * element. The element keeps no reading of its own: texts are taken from the divider at each
 * request, and its two actions end in the same write callback as a drag.
 */
#include "ui/terminal/splits/SplitDividerAccessible.h"

#include "ui/terminal/splits/SplitDivider.h"

namespace vorlix::ui {
namespace {

QAccessibleInterface* splitDividerAccessibleFor(const QString& /*className*/, QObject* object) {
  // Qt asks the factory about objects of other classes too; null leaves those to the next factory.
  auto* const divider = dynamic_cast<SplitDivider*>(object);
  return divider != nullptr ? new SplitDividerAccessible(divider) : nullptr;
}

}  // namespace

void installSplitDividerAccessibility() {
  // The initializer runs on the first call only, so each divider's constructor can call this.
  static const bool installed = [] {
    QAccessible::installFactory(splitDividerAccessibleFor);
    return true;
  }();
  (void)installed;
}

SplitDividerAccessible::SplitDividerAccessible(SplitDivider* divider) : QAccessibleWidget(divider, QAccessible::Button) {}

SplitDivider& SplitDividerAccessible::divider() const { return *static_cast<SplitDivider*>(widget()); }

QString SplitDividerAccessible::text(QAccessible::Text kind) const {
  const SplitDividerAccessibility reading = divider().accessibility();
  switch (kind) {
    case QAccessible::Name:
      return QString::fromStdString(reading.label);
    case QAccessible::Description:
    case QAccessible::Help:
      return QString::fromStdString(reading.hint);
    case QAccessible::Value:
      return QString::fromStdString(reading.value);
    default:
      return QAccessibleWidget::text(kind);
  }
}

QStringList SplitDividerAccessible::actionNames() const {
  return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void SplitDividerAccessible::doAction(const QString& name) {
  // A name that is neither of the two does nothing.
  if (name == QAccessibleActionInterface::increaseAction()) divider().increment();
  if (name == QAccessibleActionInterface::decreaseAction()) divider().decrement();
}

}  // namespace vorlix::ui
