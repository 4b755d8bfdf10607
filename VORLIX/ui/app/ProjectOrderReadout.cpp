/*
 * Turns the open "Project Order" sheet into JSON for the test control's state. The provider looks
 * the sheet up afresh at each call, answers null when none is shown, and otherwise walks the rows
 * and reads their child widgets by object name. The values are therefore what the widgets show,
 * not what a store holds.
 */
#include "ui/app/ProjectOrderReadout.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include "ui/app/TestControl.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/projects/ProjectOrderView.h"

namespace vorlix::ui {
namespace {

Json centreOf(const QWidget& widget) {
  const QPoint centre = widget.mapToGlobal(widget.rect().center());
  return {centre.x(), centre.y()};
}

// The lookups go by object name, so a renamed child breaks them. The labels "number" and "name"
// must be in each row, as their text is read without a null test.
Json rowOf(const QWidget& row) {
  // A row may lack its arrows: null then, as distinct from false for an arrow that is there but
  // disabled.
  const auto* const up = row.findChild<QToolButton*>(QStringLiteral("chevron.up"));
  const auto* const down = row.findChild<QToolButton*>(QStringLiteral("chevron.down"));
  return {{"number", row.findChild<QLabel*>(QStringLiteral("number"))->text().toStdString()},
          {"name", row.findChild<ElidedLabel*>(QStringLiteral("name"))->text().toStdString()},
          {"hidden", row.findChild<QLabel*>(QStringLiteral("hidden")) != nullptr},
          {"pinned", row.findChild<QLabel*>(QStringLiteral("pinned")) != nullptr},
          {"up", up != nullptr ? Json(up->isEnabled()) : Json()},
          {"down", down != nullptr ? Json(down->isEnabled()) : Json()},
          {"upCentre", up != nullptr ? centreOf(*up) : Json()},
          {"downCentre", down != nullptr ? centreOf(*down) : Json()}};
}

}  // namespace

void addProjectOrderReadout() {
  TestControl::addStateProvider("projectOrder", []() -> Json {
    const ProjectOrderView* const view = ProjectOrderView::shown();
    if (view == nullptr) return Json();
    const QWidget* const window = view->window();
    Json rows = Json::array();
    // The loop ends at the first index for which the view has no row.
    for (int index = 0; const QWidget* const row = view->row(index); ++index) rows.push_back(rowOf(*row));
    return {{"title", window->windowTitle().toStdString()},
            {"size", {window->width(), window->height()}},
            {"rows", rows},
            {"done", centreOf(view->doneButton())}};
  });
}

}  // namespace vorlix::ui
