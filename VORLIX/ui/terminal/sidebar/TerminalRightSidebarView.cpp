/*
 * Stacks the strip, the header and the panel area in a column, and lets showPage() alone decide
 * which page is in front. It runs at construction, when the selected tab changes and when a new
 * browser model is published. The agent page has its own pointer and stays in the stack; the other
 * pages take turns in tab_page_, remembered with their tab and model.
 */
#include "ui/terminal/sidebar/TerminalRightSidebarView.h"

#include <memory>

#include <QtGui/QShowEvent>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace vorlix::ui {

namespace {

constexpr QMargins header_insets{10, 8, 10, 6};

// What stands for a page nothing makes: the area stays, empty.
QWidget* pageOrEmpty(std::unique_ptr<QWidget> page) { return page ? page.release() : new QWidget(); }

}  // namespace

TerminalRightSidebarView::TerminalRightSidebarView(RightSidebarViewModel& model, RightSidebarViewRegistry& views,
                                                   RightSidebarHeader::ActionDispatch dispatch, QWidget* parent)
    : QWidget(parent), model_(model), views_(views) {
  auto* const column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (std::unique_ptr<QWidget> strip = views.makePluginStatusStrip()) column->addWidget(strip.release());
  header_ = new RightSidebarHeader(model, views, std::move(dispatch), this);
  header_->layout()->setContentsMargins(header_insets);
  column->addWidget(header_);
  panels_ = new QStackedWidget(this);
  column->addWidget(panels_, 1);

  selection_changed_ = model.selectedTabChanged().connect([this](RightSidebarTab /*tab*/) { showPage(); });
  browser_changed_ = model.browserViewModelChanged().connect([this](const auto& /*browser*/) { showPage(); });
  showPage();
}

void TerminalRightSidebarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored,
  // and do not count as an appearance.
  if (!event->spontaneous()) views_.startPluginsIfAllowed();
}

SidebarVMBase* TerminalRightSidebarView::panelModel(RightSidebarTab tab) {
  if (tab == RightSidebarTab::browser) return model_.browserViewModel().get().get();
  return model_.panelViewModel(tab);
}

void TerminalRightSidebarView::showPage() {
  const std::optional<RightSidebarTab> shown = model_.shownTab();
  if (shown == RightSidebarTab::agent) {
    dropTabPage();
    if (agent_page_ == nullptr) {
      AgentSidebarViewModel* const agent = model_.agentViewModel();
      agent_page_ = pageOrEmpty(agent != nullptr ? views_.makeAgentView(*agent) : nullptr);
      panels_->addWidget(agent_page_);
    }
    agent_page_->setEnabled(true);
    panels_->setCurrentWidget(agent_page_);
    return;
  }
  SidebarVMBase* const page_model = shown ? panelModel(*shown) : nullptr;
  // The page is kept only if both tab and model match. A new browser model under the same tab
  // therefore gets a new page, while a repeated call for an unchanged tab makes nothing.
  if (tab_page_ == nullptr || shown != page_tab_ || page_model != page_model_) {
    dropTabPage();
    tab_page_ = pageOrEmpty(shown ? views_.makePanelView(*shown, page_model) : nullptr);
    page_tab_ = shown;
    page_model_ = page_model;
    panels_->addWidget(tab_page_);
  }
  panels_->setCurrentWidget(tab_page_);
  if (agent_page_ != nullptr) agent_page_->setEnabled(false);
}

void TerminalRightSidebarView::dropTabPage() {
  if (tab_page_ == nullptr) return;
  // Removing a page from the stack neither deletes it nor changes its parent, so it still has to
  // be hidden and deleted below.
  panels_->removeWidget(tab_page_);
  // Later: the page may be what led here.
  tab_page_->hide();
  tab_page_->deleteLater();
  tab_page_ = nullptr;
  page_tab_.reset();
  page_model_ = nullptr;
}

}  // namespace vorlix::ui
