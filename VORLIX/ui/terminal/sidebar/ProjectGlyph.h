#pragma once

// The small square standing for a project wherever a list names projects:
// its icon image, the terminal symbol for the default project, or its
// initial in its colour inside a faint rounded outline. It draws again
// whenever the icon cache gets an image.

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/sidebar/ProjectRailTile.h"
#include "terminal/windows/ProjectDirectory.h"
#include "ui/terminal/sidebar/ProjectIconCache.h"

namespace vorlix::ui {

class ProjectGlyph final : public QWidget {
 public:
  ProjectGlyph(TerminalProject project, double size, ProjectIconCache& cache = ProjectIconCache::shared(),
               QWidget* parent = nullptr);

  void setProject(TerminalProject project);
  const TerminalProject& project() const { return project_; }

  // What it shows now.
  TileFace face() const;
  QFont initialFont() const;
  double symbolPoints() const { return 0.7 * size_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TerminalProject project_;
  double size_;
  ProjectIconCache& cache_;
  Connection redraw_;
};

}  // namespace vorlix::ui
