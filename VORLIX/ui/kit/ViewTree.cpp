#include "ui/kit/ViewTree.h"

#include <QtWidgets/QBoxLayout>
#include <functional>

namespace vorlix::ui {

namespace {

using ViewTest = std::function<bool(const QWidget&)>;

bool isOfClass(const QWidget& view, std::string_view className) {
  return view.metaObject()->className() == className;
}

ViewTest ofClass(std::string_view className) {
  return [className](const QWidget& view) { return isOfClass(view, className); };
}

// Visits `view`'s descendants depth first until `visit` gives true; whether
// it did.
bool visitDescendants(const QWidget& view, const std::function<bool(QWidget&)>& visit) {
  for (QObject* child : view.children()) {
    auto* const widget = qobject_cast<QWidget*>(child);
    if (widget && (visit(*widget) || visitDescendants(*widget, visit))) return true;
  }
  return false;
}

QWidget* firstDescendantWhere(const QWidget& view, const ViewTest& matches) {
  QWidget* found = nullptr;
  visitDescendants(view, [&](QWidget& descendant) {
    if (matches(descendant)) found = &descendant;
    return found != nullptr;
  });
  return found;
}

}  // namespace

QWidget* firstDescendant(const QWidget& view, std::string_view className) {
  return firstDescendantWhere(view, ofClass(className));
}

bool containsView(const QWidget& view, std::string_view className) {
  return isOfClass(view, className) || firstDescendant(view, className) != nullptr;
}

QWidget* firstViewInWindowTree(const QWidget& view, std::string_view className) {
  QWidget* const window = view.window();
  return isOfClass(*window, className) ? window : firstDescendant(*window, className);
}

QWidget* firstAncestor(const QWidget& view, std::string_view className) {
  for (QWidget* ancestor = view.isWindow() ? nullptr : view.parentWidget(); ancestor;
       ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget()) {
    if (isOfClass(*ancestor, className)) return ancestor;
  }
  return nullptr;
}

std::vector<QWidget*> descendants(const QWidget& view, std::string_view className) {
  std::vector<QWidget*> found;
  visitDescendants(view, [&](QWidget& descendant) {
    if (isOfClass(descendant, className)) found.push_back(&descendant);
    return false;
  });
  return found;
}

QWidget* firstDescendantWithIdentifier(const QWidget& view, std::string_view identifier) {
  if (identifier.empty()) return nullptr;
  const QString wanted = QString::fromUtf8(identifier.data(), static_cast<qsizetype>(identifier.size()));
  return firstDescendantWhere(view, [&](const QWidget& descendant) { return descendant.objectName() == wanted; });
}

void pinEdgesToSuperview(QWidget& view) {
  QWidget* const parent = view.parentWidget();
  if (!parent || view.isWindow() || parent->layout()) return;
  auto* const layout = new QVBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(&view);
}

}  // namespace vorlix::ui
