# The Worktree menu stands directly before Window. With a stored project of
# two workspaces current, its Switch to submenu lists them as
# "name — branch" with Super+Ctrl+1 and 2; without a project of workspaces
# it holds only the disabled placeholder that names New Worktree…'s keys.
# WORKTREE_MENU_SHOT, when set, names a file for a grab of the screen with
# the Worktree menu open.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
worktree_items() { state /menus | jq -c '.[] | select(.title == "Worktree") | .items'; }
switch_items() {
  worktree_items | jq -c '.[] | select(.title? == "Switch to") | .submenu | map({title, enabled, shortcut})'
}

check_menu_bar() {
  local titles
  titles=$(state /menus | jq -c '[.[].title]')
  [[ "$titles" == '["File","Edit","View","Worktree","Window","Help"]' ]] || fail "the menu bar reads $titles"
  local commands
  commands=$(worktree_items | jq -c 'map(if .separator then "-" else .title + "=" + .shortcut end)')
  [[ "$commands" == '["New Worktree…=Meta+Ctrl+N","Switch to=","Next Worktree=Meta+Ctrl+]","Previous Worktree=Meta+Ctrl+[","-","Manage Worktrees…="]' ]] ||
    fail "the Worktree menu reads $commands"
}

# No stored project: the default one, which has no workspaces, is current.
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
check_menu_bar
placeholder=$(switch_items)
[[ "$placeholder" == '[{"title":"No Worktrees — Create One with ⌃⌘N","enabled":false,"shortcut":""}]' ]] ||
  fail "without workspaces Switch to lists $placeholder"
stop_vorlix

app_id=0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6
primary_id=1A2B3C4D-0000-4000-8000-000000000001
feature_id=1A2B3C4D-0000-4000-8000-000000000002
mkdir -p "$HOME/code/app" "$HOME/code/app-feature" "$XDG_CONFIG_HOME/vorlix"
projects=$(jq -cn --arg home "$HOME" --arg id "$app_id" --arg primary "$primary_id" --arg feature "$feature_id" '[{
  id: $id, name: "App", folderPath: ($home + "/code/app"), hiddenFromRail: false, isDefault: false,
  workspaces: [
    {id: $primary, name: "main", folderPath: ($home + "/code/app"), isPrimary: true, createdAt: 1},
    {id: $feature, name: "feature", folderPath: ($home + "/code/app-feature"), branch: "feat/x",
     isPrimary: false, createdAt: 1}],
  activeWorkspaceId: $primary}]')
jq -n --arg data "$(printf '%s' "$projects" | base64 -w0)" --arg current "$app_id" \
  '{"vorlix.sidebar.projects": {"$data": $data}, "vorlix.sidebar.currentProjectId": $current}' \
  >"$XDG_CONFIG_HOME/vorlix/defaults.json"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /currentProjectId "$app_id"
check_menu_bar
listed=$(switch_items | jq -c 'map(.title + "=" + .shortcut)')
[[ "$listed" == '["main=Meta+Ctrl+1","feature — feat/x=Meta+Ctrl+2"]' ]] || fail "Switch to lists $listed"

if [[ -n "${WORKTREE_MENU_SHOT:-}" ]]; then
  # The bar's fourth title, past File, Edit and View; then Switch to, the
  # menu's second item, opens its submenu.
  focus_window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + ${WORKTREE_MENU_X:-150})) $((Y + 12)) click 1
  sleep 0.5
  xdotool mousemove_relative 0 40
  sleep 0.5
  control "{\"cmd\":\"grab\",\"screen\":true,\"path\":\"$(realpath -m "$WORKTREE_MENU_SHOT")\"}" >/dev/null ||
    fail "cannot grab the screen"
  xdotool key Escape Escape
fi
stop_vorlix
