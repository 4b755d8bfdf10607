# The Worktree menu stands directly before Window. With a stored project of
# two workspaces current, its Switch to submenu lists them as
# "name — branch" with Ctrl+Alt+1 and 2; without a project of workspaces
# it holds only the disabled placeholder that names New Worktree…'s keys.
# Choosing the feature workspace there makes it the project's active one,
# which the menu then checks, the window brings up and the stored projects
# keep; View › Right Sidebar › Queue selects the queue panel. SHOT, when
# set, names a file for a grab of the window after both.
# WORKTREE_MENU_SHOT, when set, names a file for a grab of the screen with
# the Worktree menu open.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
worktree_items() { state /menus | jq -c '.[] | select(.title == "Worktree") | .items'; }
switch_menu() { worktree_items | jq -c '.[] | select(.title? == "Switch to") | .submenu'; }
switch_items() { switch_menu | jq -c 'map({title, enabled, shortcut})'; }
switch_checks() { switch_menu | jq -c 'map(.title + "=" + (.checked | tostring) + "," + (.enabled | tostring))'; }
selected_tab() { state /windows/0 | jq '.selectedTab as $id | .tabs | map(.id) | index($id)'; }
feature_checked() { [[ $(switch_checks) == '["main=false,true","feature — feat/x=true,false"]' ]]; }
stored() { jq -r --arg key "$1" '.[$key] | if type == "object" then .["$data"] | @base64d else . end' \
  "$XDG_CONFIG_HOME/vorlix/defaults.json"; }

check_menu_bar() {
  local titles
  titles=$(state /menus | jq -c '[.[].title]')
  [[ "$titles" == '["File","Edit","View","Worktree","Window","Help"]' ]] || fail "the menu bar reads $titles"
  local commands
  commands=$(worktree_items | jq -c 'map(if .separator then "-" else .title + "=" + .shortcut end)')
  [[ "$commands" == '["New Worktree…=Ctrl+Alt+N","Switch to=","Next Worktree=Ctrl+Alt+]","Previous Worktree=Ctrl+Alt+[","-","Manage Worktrees…="]' ]] ||
    fail "the Worktree menu reads $commands"
}

# No stored project: the default one, which has no workspaces, is current.
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
check_menu_bar
placeholder=$(switch_items)
[[ "$placeholder" == '[{"title":"No Worktrees — Create One with Ctrl+Alt+N","enabled":false,"shortcut":""}]' ]] ||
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
store_projects "$projects" "$app_id"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /currentProjectId "$app_id"
check_menu_bar
listed=$(switch_items | jq -c 'map(.title + "=" + .shortcut)')
[[ "$listed" == '["main=Ctrl+Alt+1","feature — feat/x=Ctrl+Alt+2"]' ]] || fail "Switch to lists $listed"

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

# The window switches to the project in a new tab, whose tab sidebar the
# commands then act on.
control "{\"cmd\":\"open-project\",\"projectId\":\"$app_id\",\"in\":\"switch\"}" >/dev/null ||
  fail "the window cannot switch to the project"
wait_state /windows/0/tabs/1/projectId "$app_id"
wait_state /windows/0/selectedTab "$(state /windows/0/tabs/1/id)"
choose_menu_item Worktree "Switch to" "feature — feat/x"
wait_for "Switch to does not check feature — feat/x" feature_checked
# The window brings up a tab of the feature workspace.
wait_for "no tab of the feature workspace is selected" eval \
  '[[ $(state "/windows/0/tabs/$(selected_tab)/workspaceId") == "$feature_id" ]]'
tab=$(selected_tab)
# A first launch selects the agent, which this build leaves out: the queue,
# its one panel, shows in its stead.
[[ $(state "/windows/0/tabs/$tab/sidebars/right/selectedTab") == agent ]] || fail "the right sidebar starts past the agent"
choose_menu_item View "Right Sidebar" Queue
wait_state "/windows/0/tabs/$tab/sidebars/right/selectedTab" queue
wait_state "/windows/0/tabs/$tab/sidebars/right/visible" true
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
active=$(stored vorlix.sidebar.projects | jq -r --arg id "$app_id" '.[] | select(.id == $id) | .activeWorkspaceId')
[[ "$active" == "$feature_id" ]] || fail "the stored project's active workspace is $active"
[[ $(stored vorlix.rightSidebar.selectedTab) == queue ]] || fail "the stored right sidebar tab is not the queue"
