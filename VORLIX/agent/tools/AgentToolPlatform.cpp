// Which platform class each built-in tool needs: a few prefix rules and four
// fixed sets, tried in order, so a name that matches two rules takes the
// first ("prompt_queue_add" is an application tool, not a pane tool).

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "agent/tools/AgentToolName.h"

namespace vorlix {
namespace {

constexpr std::array<std::string_view, 4> desktop_set{
    "osa_exec", "screenshot", "figma_export", "open_in_editor"};

constexpr std::array<std::string_view, 18> application_set{
    "post_notification", "container_exec", "image_describe", "wish_submit", "list_all_tabs", "open_tab",
    "run_runbook", "run_workflow_steps", "prompt_queue_add", "prompt_queue_list", "prompt_queue_remove",
    "conversation_send", "agent_stop_turn", "audit_list", "terminal_history_search", "terminal_history_read",
    "file_download", "file_upload"};

constexpr std::array<std::string_view, 30> terminal_set{
    "read_terminal", "send_keys", "terminal_press_enter", "terminal_press_key", "run_command", "watch_terminal",
    "wait_for_panes_idle", "list_panes", "list_tabs", "attach_to_tab", "spawn_and_read", "pipe_panes",
    "focus_split", "zoom_split", "equalize_splits", "apply_split_preset", "save_split_preset",
    "delete_split_preset", "list_split_presets", "split_pane", "shell_state", "command_provenance", "command_stats",
    "get_command_errors", "job_output_digest", "add_tab_monitor_rule", "list_tab_monitor_rules",
    "remove_tab_monitor_rule", "update_tab_monitor_rule", "set_tab_monitor_rule_enabled"};

constexpr std::array<std::string_view, 140> universal_set{
    "image_generate", "read_file", "write_file", "edit_file", "apply_patch", "glob", "grep", "find_files",
    "list_dir", "search_files", "code_search", "symbol_search", "ast_rename", "notebook_read", "notebook_edit",
    "bash", "run_tests", "xcodebuild", "run_background_job", "list_background_jobs", "stop_background_job",
    "update_job_progress", "process_info", "git_status", "git_diff", "git_log", "git_log_line", "git_blame",
    "git_stage", "git_unstage", "git_discard", "git_apply", "git_commit", "gh_pr_create", "gh_pr_view",
    "gh_pr_diff", "gh_pr_files", "gh_pr_comment", "gh_pr_comments", "gh_pr_merge", "worktree_create",
    "worktree_list", "worktree_switch", "worktree_rename", "worktree_remove", "worktree_adopt",
    "worktree_merge_cleanup", "project_list", "project_create", "kanban_add", "kanban_list", "kanban_move",
    "kanban_update", "kanban_remove", "kanban_archive", "kanban_claim", "kanban_ready", "kanban_depend",
    "kanban_columns", "kanban_undo", "kanban_boards", "diff_comment_add", "diff_comment_list", "diff_comment_flush",
    "usage_read", "feedback_submit", "tracker_issue_context", "chat_threads", "chat_read", "chat_post", "chat_wait",
    "chat_thread_create", "chat_thread_update", "chat_thread_delete", "chat_identify", "ports_list", "ports_check",
    "ports_claim", "ports_release", "ports_reserve", "ports_declared", "ports_import_declared",
    "ports_kill_listener", "ports_resolve_alias", "ports_suggest_free", "port_forward_list", "port_forward_apply",
    "ssh_exec", "sftp_read", "sftp_write", "web_fetch", "web_search", "lsp_hover", "lsp_diagnostics",
    "lsp_find_references", "lsp_goto_definition", "get_context", "notes_read", "notes_write", "notes_list",
    "notes_add", "notes_rename", "notes_delete", "notes_select", "plan_create", "plan_list", "plan_execute",
    "judge_panel", "debug_hypotheses", "spawn_subagent", "conversation_save", "conversation_list",
    "conversation_get", "conversation_archive", "conversation_delete", "list_prompts", "run_prompt", "save_prompt",
    "list_runbooks", "save_runbook", "update_runbook", "delete_runbook", "list_workflow_runs", "list_workflow_tags",
    "set_workflow_tags", "list_write_snapshots", "revert_write_snapshot", "dry_run_begin", "dry_run_diff",
    "dry_run_apply", "dry_run_discard", "access_key_list", "access_key_get", "access_key_set", "access_key_delete",
    "access_key_push_cloud", "list_claude_code_sessions", "read_claude_code_session", "agent_mcp_server",
    "events_tail"};

struct PlatformRule {
  ToolPlatform platform;
  std::span<const std::string_view> prefixes;
  std::span<const std::string_view> names;
};

constexpr std::array<std::string_view, 1> browser_prefixes{"browser_"};
constexpr std::array<std::string_view, 6> desktop_prefixes{"ax_", "app_", "mouse_", "key_", "screen_", "clipboard_"};
constexpr std::array<std::string_view, 8> application_prefixes{"activity_", "awake_", "docker_", "fleet_",
                                                               "race_",     "help_",  "schedule_", "surface_"};
constexpr std::array<std::string_view, 7> terminal_prefixes{"queue_", "prompt_queue_", "session_", "split_",
                                                            "run_in_", "tab_monitor_", "pane_"};

constexpr std::array<PlatformRule, 5> platform_rules{{
    {ToolPlatform::browserEngine, browser_prefixes, {}},
    {ToolPlatform::macOSDesktop, desktop_prefixes, desktop_set},
    {ToolPlatform::macOSApp, application_prefixes, application_set},
    {ToolPlatform::terminalPane, terminal_prefixes, terminal_set},
    {ToolPlatform::universal, {}, universal_set},
}};

// Each rule's names as a set, built once (thread-safe static).
const std::array<std::unordered_set<std::string_view>, platform_rules.size()>& ruleNameSets() {
  static const auto sets = [] {
    std::array<std::unordered_set<std::string_view>, platform_rules.size()> built;
    for (std::size_t index = 0; index < platform_rules.size(); ++index) {
      built[index].insert(platform_rules[index].names.begin(), platform_rules[index].names.end());
    }
    return built;
  }();
  return sets;
}

ToolPlatform platformByRules(std::string_view wire) {
  const auto& sets = ruleNameSets();
  for (std::size_t index = 0; index < platform_rules.size(); ++index) {
    const PlatformRule& rule = platform_rules[index];
    const bool prefixed =
        std::ranges::any_of(rule.prefixes, [wire](std::string_view prefix) { return wire.starts_with(prefix); });
    if (prefixed || sets[index].contains(wire)) return rule.platform;
  }
  // Only a name added without a class reaches here.
  return ToolPlatform::macOSApp;
}

}  // namespace

// Every call of a tool asks: each case's class is worked out once.
ToolPlatform platform(AgentToolName name) {
  static const auto platforms = [] {
    std::vector<ToolPlatform> classes(AgentToolNames::allCases().size());
    for (const AgentToolName tool : AgentToolNames::allCases()) {
      classes[static_cast<std::size_t>(tool)] = platformByRules(wireName(tool));
    }
    return classes;
  }();
  return platforms[static_cast<std::size_t>(name)];
}

}  // namespace vorlix
