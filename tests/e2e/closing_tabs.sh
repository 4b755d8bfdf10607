# Closing asks first while a process would be killed, and can be undone: the
# core's close_tab binding on a tab running `sleep 100` puts "Close Tab?" on
# that tab; Escape keeps it, Return closes it; undo brings it back at its
# place with the same pane, which still shows the command, and redo closes
# it again. The close_window binding on a window whose pane runs a command
# asks "Close Window?". SHEET_SHOT and UNDO_SHOT, when set, name files for
# grabs of the sheet and of the window with its tab back.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "cursor-style-blink = false" "undo-timeout = 30s" \
  "keybind = ctrl+shift+t=new_tab" "keybind = ctrl+shift+n=new_window" \
  "keybind = ctrl+shift+w=close_tab:this" "keybind = ctrl+shift+q=close_window" \
  "keybind = alt+1=goto_tab:1" "keybind = alt+2=goto_tab:2" "keybind = alt+3=goto_tab:3" >"$config"
state() { control '{"cmd":"state"}' --get "/state$1"; }
absent() { ! control '{"cmd":"state"}' --get "/state$1" >/dev/null 2>&1; }
# The focused pane shows the command typed after sh's prompt ("# " for root).
wait_sleep_row() {
  local deadline=$((SECONDS + 10)) text=
  until text=$(control '{"cmd":"text"}' --get /text 2>/dev/null) && grep -qE '^[$#] sleep 100$' <<<"$text"; do
    ((SECONDS < deadline)) || fail "no row 'sleep 100' after 10s in the pane's text:"$'\n'"$text"
    sleep 0.1
  done
}
# The sheet is a window of its own: the keys go to the newest one shown.
press_on_sheet() {
  local sheet
  sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
  sheet_pause
  xdotool windowfocus --sync "$sheet" key "$1"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
xdotool key ctrl+shift+t
wait_state /windows/0/tabs/1/panes/0/focused true
wait_prompt
second_pane=$(state /windows/0/tabs/1/panes/0/id)
type_line "sleep 100"
wait_sleep_row

xdotool key ctrl+shift+w
wait_state /windows/0/tabs/1/alert/message 'Close Tab?'
[[ "$(state /windows/0/tabs/1/alert/buttons/0),$(state /windows/0/tabs/1/alert/buttons/1)" == Close,Cancel ]] ||
  fail "the sheet's buttons are not Close and Cancel"
[[ "$(state /windows/0/tabs/0/alert)" == null ]] || fail "the first tab shows a sheet too"
[[ -z "${SHEET_SHOT:-}" ]] || grab_settled "$SHEET_SHOT"
press_on_sheet Escape
wait_state /windows/0/tabs/1/alert null
[[ "$(state /windows/0/tabs/1/panes/0/id)" == "$second_pane" ]] || fail "Escape closed the tab"

focus_window
xdotool key ctrl+shift+w
wait_state /windows/0/tabs/1/alert/message 'Close Tab?'
press_on_sheet Return
until absent /windows/0/tabs/1; do ((SECONDS < 60)) || fail "Return leaves the tab open"; sleep 0.1; done

control '{"cmd":"undo"}' >/dev/null || fail "undo fails"
wait_state /windows/0/tabs/1/panes/0/id "$second_pane"
absent /windows/1 || fail "the tab came back as a window of its own"
wait_state /windows/0/tabs/1/selected true
wait_sleep_row
[[ -z "${UNDO_SHOT:-}" ]] || { focus_window && grab_settled "$UNDO_SHOT"; }

control '{"cmd":"redo"}' >/dev/null || fail "redo fails"
until absent /windows/0/tabs/1; do ((SECONDS < 60)) || fail "redo leaves the tab open"; sleep 0.1; done

wait_state /windows/0/tabs/0/panes/0/focused true
focus_window
type_line "sleep 100"
wait_sleep_row
xdotool key ctrl+shift+q
wait_state /windows/0/tabs/0/alert/message 'Close Window?'
[[ "$(state /windows/0/tabs/0/alert/informative)" == 'All terminal sessions in this window will be terminated.' ]] ||
  fail "the window's sheet says something else"
press_on_sheet Escape
wait_state /windows/0/tabs/0/alert null
stop_vorlix
