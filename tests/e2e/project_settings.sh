# The "Project Settings" window of a stored project, the window's own,
# opened from the rail's add menu by real clicks: its fields show what is
# stored; a name and a font size typed into them are stored on Return
# (Save), with what the window does not edit kept; a name typed and then
# dropped with Escape (Cancel) changes nothing. SHOT, when set, names a
# file for a grab of the screen with the window open.
source "$(dirname "$0")/lib.sh"

id=5A1D0C3E-2B4F-4A6E-9C80-000000000001
mkdir -p "$XDG_CONFIG_HOME/vorlix" "$HOME/code/alpha"
project=$(jq -nc --arg id "$id" --arg folder "$HOME/code/alpha" '{
  id: $id, name: "alpha", folderPath: $folder, hiddenFromRail: false, isDefault: false,
  colorHex: "#3366CC", defaultShell: "/bin/bash", startupCommand: "make watch", theme: "Builtin Dark",
  fontSize: 13, browserDefaultURL: "http://localhost:8080",
  browserAdditionalURLs: ["http://localhost:8081/docs", "http://localhost:8082"],
  emoji: "🚀", envOverlay: {STAGE: "dev"}}')
defaults=$XDG_CONFIG_HOME/vorlix/defaults.json
jq -n --arg data "$(printf '[%s]' "$project" | base64 -w0)" --arg current "$id" \
  '{"vorlix.sidebar.projects": {"$data": $data}, "vorlix.sidebar.currentProjectId": $current}' >"$defaults"

# The tab that switching the window to the project opens, which the
# settings window covers.
tab=/windows/0/tabs/1
alert() { control '{"cmd":"state"}' --get "/state$tab/alert$1"; }
# The project as the store last wrote it.
stored() { jq -r '."vorlix.sidebar.projects"."$data"' "$defaults" | base64 -d | jq -c --arg id "$id" ".[] | select(.id == \$id)$1"; }
stored_is() { [[ "$(stored "$1")" == "$2" ]]; }
click_at() {
  local x y
  read -r x y < <(json_numbers "$1")
  xdotool mousemove --sync "$x" "$y" click 1
}
open_settings() {
  focus_window
  click_at "$(control '{"cmd":"state"}' --get /state$tab/rail/addButton)"
  wait_state $tab/rail/addMenuOpen true
  local rail entry
  rail=$(control '{"cmd":"state"}' --get /state$tab/rail)
  entry=$(jq '.addMenu | index("Project Settings…")' <<<"$rail")
  [[ "$entry" != null ]] || fail "no Project Settings entry in $(jq -c .addMenu <<<"$rail")"
  click_at "$(jq -c ".addMenuCentres[$entry]" <<<"$rail")"
  wait_state $tab/alert/title "Project Settings"
  sheet_pause
}
# Clicks into the form's field NAME and types TEXT over what it holds.
retype() {
  click_at "$(alert "/fieldCentres/$1" | jq -c .)"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  wait_state "$tab/alert/fields/$1" "$2"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# The add menu offers the settings of the window's own project: the one of
# the tab the switch opens.
control "{\"cmd\":\"open-project\",\"projectId\":\"$id\",\"in\":\"switch\"}" --get /opened | grep -qx true ||
  fail "cannot switch the window to the project"
wait_state /windows/0/tabs/1/projectId "$id"
wait_state $tab/panes/0/focused true
[[ "$(alert "")" == null ]] || fail "an alert before one was asked for: $(alert "")"

open_settings
expected=$(jq -nc --arg folder "$HOME/code/alpha" '{
  name: "alpha", folderPath: $folder, iconPath: "", colorHex: "#3366CC", defaultShell: "/bin/bash",
  startupCommand: "make watch", envFilePath: "", theme: "Builtin Dark", fontSizeText: "13",
  browserDefaultURL: "http://localhost:8080",
  browserAdditionalURLsText: "http://localhost:8081/docs\nhttp://localhost:8082",
  xcodeScheme: "", xcodeConfiguration: "", xcodeDestination: ""}')
[[ "$(alert /fields | jq -cS .)" == "$(jq -cS . <<<"$expected")" ]] || fail "the fields are $(alert /fields | jq -c .)"
[[ "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/alert)" == null ]] ||
  fail "the tab behind reads the window as its own alert"

sleep 0.5
if [[ -n "${SHOT:-}" ]]; then
  path=$(realpath -m "$SHOT")
  control "{\"cmd\":\"grab\",\"path\":\"$path\",\"screen\":true}" >/dev/null || fail "cannot grab the screen"
fi

retype name "alpha prime"
retype fontSizeText "15.5"
xdotool key Return
wait_state $tab/alert null
wait_state $tab/rail/tiles/1 "alpha prime"
wait_for "the new name and size stored" stored_is '| [.name, .fontSize]' '["alpha prime",15.5]'
stored_is '| [.theme, .defaultShell, .emoji, .envOverlay.STAGE, .browserAdditionalURLs[1]]' \
  '["Builtin Dark","/bin/bash","🚀","dev","http://localhost:8082"]' || fail "Save lost a setting: $(stored "")"
saved=$(stored "")

open_settings
[[ "$(alert /fields/name)" == "alpha prime" && "$(alert /fields/fontSizeText)" == 15.5 ]] ||
  fail "the window reopens with $(alert /fields | jq -c '{name, fontSizeText}')"
retype name "dropped"
xdotool key Escape
wait_state $tab/alert null
wait_state $tab/rail/tiles/1 "alpha prime"
[[ "$(control '{"cmd":"state"}' --get /state/projects | jq -r --arg id "$id" '.[] | select(.id == $id) | .name')" == "alpha prime" ]] ||
  fail "Cancel renamed the project: $(control '{"cmd":"state"}' --get /state/projects | jq -c .)"

stop_vorlix
[[ "$(stored "")" == "$saved" ]] || fail "the stored project changed after Cancel: $(stored "")"
