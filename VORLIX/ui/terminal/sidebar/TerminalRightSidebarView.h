#pragma once

// A window's right sidebar: the plug-in status strip when one is
// registered, the header row, and the panel area showing the shown tab's
// panel. The agent page is made the first time the agent tab shows and kept
// from then on, hidden and disabled while another tab shows; any other
// page is made when its tab shows and goes when another does, while its
// model stays with the sidebar's model. The browser page is made anew for
// each browser model the sidebar's model publishes. Each appearance lets
// the plug-ins start, once per launch.

#include <optional>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/sidebar/RightSidebarTab.h"
#include "terminal/sidebar/RightSidebarViewModel.h"
#include "ui/terminal/sidebar/RightSidebarHeader.h"
#include "ui/terminal/sidebar/RightSidebarViewRegistry.h"

class QStackedWidget;

namespace vorlix::ui {

class TerminalRightSidebarView final : public QWidget {
 public:
  TerminalRightSidebarView(RightSidebarViewModel& model, RightSidebarViewRegistry& views,
                           RightSidebarHeader::ActionDispatch dispatch, QWidget* parent = nullptr);

  RightSidebarHeader& header() const { return *header_; }
  QStackedWidget& panelArea() const { return *panels_; }
  // None until the agent tab has shown.
  QWidget* agentPage() const { return agent_page_; }
  // The page of the shown tab other than the agent's; none while the agent
  // shows.
  QWidget* tabPage() const { return tab_page_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the shown tab's page, making it when it has none.
  void showPage();
  void dropTabPage();
  SidebarVMBase* panelModel(RightSidebarTab tab);

  RightSidebarViewModel& model_;
  RightSidebarViewRegistry& views_;
  RightSidebarHeader* header_;
  QStackedWidget* panels_;
  QWidget* agent_page_ = nullptr;
  QWidget* tab_page_ = nullptr;
  std::optional<RightSidebarTab> page_tab_;
  // The model the tab page was made with.
  SidebarVMBase* page_model_ = nullptr;
  Connection selection_changed_;
  Connection browser_changed_;
};

}  // namespace vorlix::ui
