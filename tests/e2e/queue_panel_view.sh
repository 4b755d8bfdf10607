# The Queue panel in the real window's right sidebar: shown through the
# control socket, a command typed into its composer and queued with
# Ctrl+Return runs at once in the idle pane with auto-run on; one queued
# while the pane runs sleep waits in the panel's rows as the pane's next,
# and leaves them when the shell reports the command finished (OSC 133 C,
# then D with code 0). SHOT, when set, names a file for a grab of the
# window with the waiting row.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

panel_state() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0/queuePanel$1"; }
rows() { panel_state /rows | jq -c '[.[] | [.index, .text, .next, .badges]]'; }
rows_are() { [[ $(rows) == "$1" ]]; }
# Types `command` into the composer after a click into it, and queues it.
compose() {
  local x y w h
  read -r x y w h < <(json_numbers "$(panel_state /composer)")
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
  sleep 0.2
  xdotool type --delay 15 "$1"
  xdotool key ctrl+Return
}
# A click into the pane, left of the sidebar, gives it the keys back.
focus_pane() {
  local window
  window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
  xdotool mousemove --sync --window "$window" $((120 + $(tab_list_width))) 160 click 1
  wait_state /windows/0/tabs/0/panes/0/focused true
}

[[ $(control '{"cmd":"panes","op":"showQueuePanel"}' | jq -r .ok) == true ]] || fail "the panel does not show"
has_panel() { panel_state /composer >/dev/null; }
wait_for "no queue panel in the state" has_panel
[[ $(panel_state /target) == "→ "* ]] || fail "the panel names no target: $(panel_state '')"
control '{"cmd":"panes","op":"queuePanel","autoRun":true,"pressEnter":true,"stopOnError":false}' >/dev/null

compose 'echo from-panel-$((5*5))'
focus_pane
wait_row "from-panel-25"
wait_prompt
[[ $(rows) == '[]' ]] || fail "the panel still lists $(rows)"

type_line "sleep 5"
sleep 0.5
compose 'echo second-$((2+3))'
focus_pane
wait_for "the waiting command is not listed: $(rows)" rows_are '[[1,"echo second-$((2+3))",true,[]]]'
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
wait_prompt
type_line "printf '\\033]133;C\\007'; printf '\\033]133;D;0\\007'"
wait_row "second-5"
wait_for "the drained command is still listed" rows_are '[]'
stop_vorlix
