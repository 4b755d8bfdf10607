# Terminal windows come back after a restart, with the same XDG folders
# each time. A window of two tabs, the second in /tmp and selected, stopped
# with SIGTERM, comes back with both tabs, the second selected and its
# shell in /tmp. A window split in two, the first pane in /tmp printing
# "marker-one", the second printing "marker-two" and focused, quit by a key,
# comes back as one frame of the same two panes, the first in /tmp, the
# second focused and showing "marker-two" again. The layout saved as the
# session "work" is listed with its tab, and reopening it adds a frame of
# two new panes, the first in /tmp. With "window-save-state = never" the
# next launch opens one fresh pane. SHOT, when set, names a file for a grab
# of the restored split.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' 'confirm-close-surface = false' 'keybind = alt+r=new_split:right' 'keybind = alt+p=goto_split:previous' 'keybind = alt+x=quit' >>"$config"

state() { control '{"cmd":"state"}' --get "/state$1"; }
# Per window, per tab: whether it is selected and how many panes it holds.
shape() { control '{"cmd":"state"}' | jq -c '[.state.windows[] | [.tabs[] | [.selected, (.panes | length)]]]'; }
panes_of() { state "/windows/$1/tabs/0/tree" | jq -r '[.. | objects | select(has("pane")) | .pane] | join(" ")'; }
# Changes the shell's folder and tells the terminal where it is.
go_to_tmp() {
  type_line "cd /tmp; printf '\\033]7;file://localhost/tmp\\007'"
  wait_prompt
}
press() { focus_window && xdotool key "$1"; }
panes_request() { control "{\"cmd\":\"panes\",$1}" --get /reply; }
forget_saved_windows() { rm -f "$XDG_DATA_HOME/vorlix/restoration.json"; }
# A restored pane shows its replayed output, which may end in the old
# prompt, before the new shell's prompt.
ends_in_prompt() {
  local text
  text=$(control '{"cmd":"text"}' --get /text 2>/dev/null) && [[ "${text##*$'\n'}" =~ [\$#]$ ]]
}

# Stopped by a signal.
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
go_to_tmp
wait_state /windows/0/tabs/1/panes/0/pwd /tmp
kill -TERM "$VORLIX_PID"
wait "$VORLIX_PID" || true
VORLIX_PID=
start_vorlix
wait_state /windows/0/tabs/1/panes/0/focused true
[[ "$(shape)" == '[[[false,1],[true,1]]]' ]] || fail "after SIGTERM the launch shows $(shape)"
wait_for "no prompt in the restored pane" ends_in_prompt
type_line "pwd"
wait_row /tmp
stop_vorlix
forget_saved_windows

# Quit by a key, its split and output kept.
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
go_to_tmp
type_line "echo marker-one"
wait_row marker-one
first=$(state /windows/0/tabs/0/focusedPane)
press alt+r
wait_for "no second pane with the focus" test "$(state /windows/0/tabs/0/focusedPane)" != "$first"
second=$(state /windows/0/tabs/0/focusedPane)
wait_prompt
type_line "echo marker-two"
wait_row marker-two
press alt+x
status=0
wait "$VORLIX_PID" || status=$?
VORLIX_PID=
((status == 0)) || fail "the quit by key ended with status $status"
grep -q '"name":"auto"' "$XDG_DATA_HOME/vorlix/sessions.json" || fail "the quit saved no automatic session"

start_vorlix
wait_for "the split does not come back" test "$(shape)" = '[[[true,2]]]'
[[ "$(panes_of 0)" == "$first $second" ]] || fail "the restored panes are $(panes_of 0), not $first $second"
wait_state /windows/0/tabs/0/focusedPane "$second"
wait_row marker-two
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
press alt+p
wait_state /windows/0/tabs/0/focusedPane "$first"
wait_for "no prompt in the restored first pane" ends_in_prompt
type_line "pwd"
wait_row /tmp

# A named session, listed and reopened beside the open panes.
id=$(panes_request '"op":"saveNamedSession","name":"  work "' | jq -r .id)
[[ "$id" =~ ^[0-9A-F-]{36}$ ]] || fail "saving the session answers $id"
listed=$(panes_request '"op":"sessions"' | jq -c '[.named[] | {name, tabs: [.windows[].tabs[] | .workingDirectory]}]')
[[ "$listed" == '[{"name":"work","tabs":["/tmp"]}]' ]] || fail "the sessions listed are $listed"
tree=$(panes_request '"op":"sessions"' | jq -r '.named[0].windows[0].tabs[0].splitTreeData' | base64 -d |
  jq -r '[.. | objects | select(has("uuid")) | .uuid] | join(" ")')
[[ "$tree" == "$first $second" ]] || fail "the saved tree holds panes $tree"
[[ "$(panes_request "\"op\":\"restoreSession\",\"id\":\"$id\"" | jq -c .)" == '{"restored":true}' ]] ||
  fail "the session was not reopened"
wait_for "no second frame of two panes" test "$(shape)" = '[[[true,2]],[[true,2]]]'
read -r reopened_first reopened_second <<<"$(panes_of 1)"
for pane in "$reopened_first" "$reopened_second"; do
  [[ "$pane" != "$first" && "$pane" != "$second" ]] || fail "the reopened frame has the open pane $pane"
done
# Its first pane's shell started in /tmp.
frame=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
xdotool windowfocus --sync "$frame"
wait_for "the reopened frame is not active" test "$(state /windows/1/active)" = true
xdotool mousemove --window "$frame" $((150 + $(tab_list_width 1))) 250 click 1
wait_state /focus/pane "$reopened_first"
wait_prompt
type_line "pwd"
wait_row /tmp
stop_vorlix

printf 'window-save-state = never\n' >>"$config"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
sleep 1
[[ "$(shape)" == '[[[true,1]]]' ]] || fail "with window-save-state = never the launch shows $(shape)"
stop_vorlix
echo "ok"
