# The projects stored in the user defaults before the start are the
# application's: it repairs them as it loads them (the built-in "Terminal"
# project first, in the home folder), keeps the stored current project,
# detects the kind of each project's folder and stores the repaired list,
# which the test control reads back and the defaults hold after quitting.
# PROJECTS_SHOT, when set, names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

default_id=00000000-0000-0000-0000-000000000001
web_id=0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6
mkdir -p "$HOME/code/web" "$XDG_CONFIG_HOME/vorlix"
echo '{}' >"$HOME/code/web/package.json"
projects=$(jq -cn --arg folder "$HOME/code/web" --arg id "$web_id" \
  '[{id: ($id | ascii_downcase), name: "Web App", folderPath: $folder, hiddenFromRail: false, isDefault: false}]')
store_projects "$projects" "$web_id"

start_vorlix
wait_state /windows/0/visible true
wait_state /projects/0/id "$default_id"
wait_state /projects/0/folderPath "$HOME"
wait_state /projects/1/id "$web_id"
wait_state /projects/1/name "Web App"
wait_state /currentProjectId "$web_id"
wait_state /projects/1/detectedKind node
wait_state /projects/0/detectedKind generic
wait_prompt
[[ -z "${PROJECTS_SHOT:-}" ]] || grab_settled "$PROJECTS_SHOT"
stop_vorlix

stored=$(jq -r '."vorlix.sidebar.projects"."$data"' "$XDG_CONFIG_HOME/vorlix/defaults.json" | base64 -d)
[[ "$(jq -c '[.[] | [.id, .aliasSlug, (.detectedKind // null), (.browserDefaultURL // null)]]' <<<"$stored")" == \
  "[[\"$default_id\",\"terminal\",\"generic\",null],[\"$web_id\",\"webapp\",\"node\",\"http://localhost:3000\"]]" ]] ||
  fail "the stored projects are $stored"
[[ "$(jq -r '."vorlix.sidebar.currentProjectId"' "$XDG_CONFIG_HOME/vorlix/defaults.json")" == "$web_id" ]] ||
  fail "the stored current project is not $web_id"
