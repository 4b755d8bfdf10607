#pragma once

// Finding widgets inside a window by class name or identifier, for the
// parts of a window no accessor reaches. A widget's class name is its
// metaObject()'s, its identifier its objectName(); searches go depth first
// through child widgets in the order of children(), a widget before its own
// children.

#include <string_view>
#include <vector>

#include <QtWidgets/QWidget>

namespace vorlix::ui {

// The first descendant of `view` (never `view` itself) of that class.
QWidget* firstDescendant(const QWidget& view, std::string_view className);

// Whether `view` or one of its descendants is of that class.
bool containsView(const QWidget& view, std::string_view className);

// `view`'s window when it is of that class, else its window's first
// descendant of that class.
QWidget* firstViewInWindowTree(const QWidget& view, std::string_view className);

// The nearest ancestor of `view` within its window (never `view` itself) of
// that class.
QWidget* firstAncestor(const QWidget& view, std::string_view className);

// Every descendant of `view` of that class, in search order.
std::vector<QWidget*> descendants(const QWidget& view, std::string_view className);

// The first descendant of `view` with that identifier; widgets without one
// never match.
QWidget* firstDescendantWithIdentifier(const QWidget& view, std::string_view identifier);

// Lays `view` over the whole of its parent widget with a layout of no
// margins; nothing without a parent, or when the parent has a layout.
void pinEdgesToSuperview(QWidget& view);

}  // namespace vorlix::ui
