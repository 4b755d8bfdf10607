# The session is saved to the data folder's restoration.json while it
# changes and when the application quits: a window of two tabs, the second
# moved to /tmp, is written within two seconds as one window of two tabs,
# each under the terminal restoration's identifier with its state's
# version, and the file is the user's alone. Moving the window leaves its
# frame for the next one. With "window-save-state = never" the next launch
# opens one window of one tab. RESTORATION_SHOT, when set, names a file for
# a grab of the two tabs.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }

# The saved windows' tabs as IDENTIFIER:VERSION and the number of windows.
saved_tabs() {
  python3 -c '
import json, sys
saved = json.load(open(sys.argv[1]))
tabs = [t["identifier"] + ":" + str(t["coder"].get("version")) for w in saved["windows"] for t in w["tabs"]]
print(" ".join(tabs), len(saved["windows"]))
' "$1"
}

restoration_file() { find "$XDG_DATA_HOME" -name restoration.json | head -n 1; }

# Whether the last position is a frame of four numbers whose left edge is
# at x = $1.
last_position_is_at() {
  state /lastPosition |
    jq -e --argjson x "$1" 'type == "array" and length == 4 and all(.[]; type == "number") and .[0] == $x' >/dev/null
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
type_line "cd /tmp; printf '\\033]7;file://localhost/tmp\\007'"
wait_prompt
sleep 2
file=$(restoration_file)
[[ -n "$file" ]] || fail "no restoration.json under $XDG_DATA_HOME two seconds after the change"
[[ "$(stat -c %a "$file")" == 600 ]] || fail "restoration.json has mode $(stat -c %a "$file")"
summary=$(saved_tabs "$file")
[[ "$summary" == "TerminalWindowRestoration:9 TerminalWindowRestoration:9 1" ]] ||
  fail "two seconds after the change restoration.json holds $summary"
[[ -z "${RESTORATION_SHOT:-}" ]] || grab_settled "$RESTORATION_SHOT"

# A tab moved to a project that is not there belongs to none.
move='{"cmd":"perform","action":"moveTabToProjectFromContextMenu:","represented":"0B7D6C1E-4F7A-4E39-9E0B-2D6C1B1A5F00"}'
reply=$(control "$move") || fail "the move to a project fails: $reply"
project=$(state /windows/0/tabs/1/projectId)
[[ "$project" == null ]] || fail "the tab is in project $project"

focus_window
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
xdotool windowmove --sync "$window" 140 90
wait_for "no last position of four numbers at x = 140" last_position_is_at 140
stop_vorlix

summary=$(saved_tabs "$(restoration_file)")
[[ "$summary" == "TerminalWindowRestoration:9 TerminalWindowRestoration:9 1" ]] ||
  fail "after the quit restoration.json holds $summary"

printf 'window-save-state = never\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
sleep 1
shape=$(control '{"cmd":"state"}' --get /state | python3 -c '
import json, sys
state = json.load(sys.stdin)
print(len(state["windows"]), [len(w["tabs"]) for w in state["windows"]])
')
[[ "$shape" == "1 [1]" ]] || fail "with window-save-state = never the launch shows windows and tabs $shape"
stop_vorlix
echo "ok"
