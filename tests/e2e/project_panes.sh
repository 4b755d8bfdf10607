# A project opened in a new window: the window's pane starts in the
# project's active worktree with the variables of the project's env file
# (less those that could change how programs start), its own variables and
# the VORLIX_ ones naming the project and workspace. Opening the project
# again brings that window forward and makes the project current. The
# window is scoped to the project and workspace.
# PROJECT_PANES_SHOT, when set, names a file for a grab of the new window.
source "$(dirname "$0")/lib.sh"

app_id=0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6
primary_id=1A2B3C4D-0000-4000-8000-000000000001
feature_id=1A2B3C4D-0000-4000-8000-000000000002
default_id=00000000-0000-0000-0000-000000000001
mkdir -p "$HOME/code/app" "$HOME/code/app-feature" "$XDG_CONFIG_HOME/vorlix"
printf 'FOO=bar\nexport QUOTED="a b"\nLD_PRELOAD=/x.so\nVORLIX_PROJECT_ID=forged\n' >"$HOME/code/app/.env"
projects=$(jq -cn --arg home "$HOME" --arg id "$app_id" --arg primary "$primary_id" --arg feature "$feature_id" '[{
  id: $id, name: "App", folderPath: ($home + "/code/app"), hiddenFromRail: false, isDefault: false,
  envFilePath: "~/code/app/.env", envOverlay: {OVERLAY: "yes"},
  workspaces: [
    {id: $primary, name: "main", folderPath: ($home + "/code/app"), isPrimary: true, createdAt: 1},
    {id: $feature, name: "feature", folderPath: ($home + "/code/app-feature"), branch: "feat/x",
     isPrimary: false, createdAt: 1}],
  activeWorkspaceId: $feature}]')
store_projects "$projects" "$default_id"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first_window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
open_project() {
  control "{\"cmd\":\"open-project\",\"projectId\":\"$app_id\",\"in\":\"$1\"}" --get /opened ||
    fail "open-project $1 was refused"
}
[[ "$(open_project window)" == true ]] || fail "the project did not open in a new window"
wait_state /windows/1/tabs/0/panes/0/focused true
wait_state /windows/1/tabs/0/projectId "$app_id"
wait_state /windows/1/tabs/0/workspaceId "$feature_id"
wait_prompt
type_line 'pwd; echo "[$FOO|$QUOTED|$OVERLAY|${LD_PRELOAD-none}]"'
wait_row "$HOME/code/app-feature"
wait_row "[bar|a b|yes|none]"
type_line 'echo "<$VORLIX_PROJECT_ID|$VORLIX_PROJECT_NAME|$VORLIX_WORKSPACE_NAME|$VORLIX_WORKTREE_BRANCH>"'
wait_row "<$app_id|App|feature|feat/x>"
[[ -z "${PROJECT_PANES_SHOT:-}" ]] || grab_settled "$PROJECT_PANES_SHOT"

xdotool windowfocus --sync "$first_window"
wait_state /windows/0/active true
# Without a window manager the X server takes a focus request only if it is
# newer than the last focus change: a key press brings the application's
# clock up to date.
xdotool key shift
[[ "$(open_project open)" == true ]] || fail "opening the project again found nothing"
wait_state /windows/1/active true
wait_state /currentProjectId "$app_id"
control '{"cmd":"state"}' --get /state/windows/2 >/dev/null 2>&1 && fail "opening the project again opened a window"
stop_vorlix
