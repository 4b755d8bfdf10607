# The core's split bindings change the window's panes. First, with the
# default confirmation: `sleep 100` in the second of two panes, then
# close_surface, shows "Close Terminal?"; Return takes the pane away and
# undo brings it back in its place with the same id. Then, without
# confirmation, with the panes 1000 points wide: a resize of the root split by
# 10 moves its ratio by 0.01, and a random sequence of 12 bindings (its
# seed printed; SEED sets it), then a drop of the focused pane beside
# another, run against an independent model of the tree (a close that hands
# the focus into a neighbouring split first): after every step
# the tab's "tree", "zoomed" and "focusedPane" are the model's. SHOT, when set, names a file for a grab of the panes side by
# side.
source "$(dirname "$0")/lib.sh"

model_tool() { python3 "$(dirname "$0")/split_model.py" "$model" "$@"; }
model=$HOME/split-model.json
config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
# Each launch starts afresh, not with the windows the last one left.
printf 'window-save-state = never\n' >>"$config"
base_config=$(<"$config")
bindings=("alt+r=new_split:right" "alt+d=new_split:down" "alt+n=goto_split:next" "alt+p=goto_split:previous"
  "alt+l=goto_split:right" "alt+z=toggle_split_zoom" "alt+e=resize_split:right,10" "alt+q=equalize_splits"
  "alt+w=close_surface")
write_config() {
  { printf '%s\n' "$base_config" "cursor-style-blink = false" "undo-timeout = 30s" "$@"
    printf 'keybind = %s\n' "${bindings[@]}"; } >"$config"
}
key_of() {
  local binding
  for binding in "${bindings[@]}"; do [[ "${binding#*=}" == "$1" ]] && { echo "${binding%%=*}"; return; }; done
  fail "no binding for $1"
}
press() { focus_window && xdotool key "$(key_of "$1")"; }
tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
tab_state() { control '{"cmd":"state"}' | jq -c '.state.windows[0].tabs[0] | {tree, zoomed, focusedPane}'; }
press_on_sheet() {
  local sheet
  sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
  sheet_pause
  xdotool windowfocus --sync "$sheet" key "$1"
}
# sh's prompt is "# " for root.
shows_sleep() { control '{"cmd":"text"}' --get /text 2>/dev/null | grep -qE '^[$#] sleep 100$'; }
panes_count() { tab /tree | jq '[.. | objects | select(has("pane"))] | length'; }

write_config
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first=$(tab /focusedPane)
press new_split:right
wait_for "no second pane" test "$(panes_count)" = 2
wait_for "the new pane has no focus" test "$(tab /focusedPane)" != "$first"
second=$(tab /focusedPane)
[[ "$(tab /tree | jq -c .)" == "{\"split\":{\"direction\":\"horizontal\",\"ratio\":0.5,\"left\":{\"pane\":\"$first\"},\"right\":{\"pane\":\"$second\"}}}" ]] ||
  fail "the split is $(tab /tree | jq -c .)"
wait_for "the two panes do not show side by side" \
  test "$(tab /panes | jq '[.[].rect[0]] | sort | .[0] < .[1] and (map(.) | length) == 2')" = true
wait_prompt
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
type_line "sleep 100"
wait_for "no row 'sleep 100' in the pane" shows_sleep
tree_before=$(tab /tree | jq -c .)
press close_surface
wait_state /windows/0/tabs/0/alert/message 'Close Terminal?'
press_on_sheet Return
wait_state /windows/0/tabs/0/alert null
wait_state /windows/0/tabs/0/tree/pane "$first"
control '{"cmd":"undo"}' >/dev/null || fail "undo fails"
wait_for "undo does not bring the pane back in its place" test "$(tab /tree | jq -c .)" = "$tree_before"
stop_vorlix

write_config "confirm-close-surface = false"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
focus_window
# The sidebars beside the panes take their width from the window, the
# right one first as it narrows: the window grows by what the pane lacks
# until the pane is 1000 points wide.
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
for _ in 1 2 3; do
  pane_width=$(tab /panes/0/rect/2)
  [[ "$pane_width" == 1000 ]] && break
  window_width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
  xdotool windowsize --sync "$window" $((window_width + 1000 - pane_width)) 700
  sleep 0.5
done
wait_for "the pane is not 1000 points wide" test "$(tab /panes/0/rect/2)" = 1000
first=$(tab /focusedPane)
height=$(tab /panes/0/rect/3)
model_tool init "{\"pane\":\"$first\"}" "$first" 1000 "$height"

check_model() {
  local deadline=$((SECONDS + 10)) got=
  until got=$(tab_state) && model_tool matches "$got"; do
    ((SECONDS < deadline)) || fail "after $1 the tab is $got, the model $(<"$model")"
    sleep 0.1
  done
}
step() {
  model_tool apply "$1"
  press "$1"
  check_model "$1"
}

step new_split:right
ratio=$(tab /tree/split/ratio)
step resize_split:right,10
moved=$(jq -n "$(tab /tree/split/ratio) - $ratio")
jq -en "($moved - 0.01) | fabs < 0.0005" >/dev/null || fail "a resize by 10 of a 1000 points wide split moves it by $moved"
# A close whose pane's neighbour is a split hands the focus into that split,
# and the pane that takes it is not closed by the same press.
for action in goto_split:previous new_split:right goto_split:next close_surface; do step "$action"; done

seed=${SEED:-$RANDOM}
echo "splits: seed $seed"
RANDOM=$seed
actions=(new_split:right new_split:down goto_split:next goto_split:previous toggle_split_zoom
  resize_split:right,10 equalize_splits close_surface)
for ((i = 0; i < 12; i++)); do
  action=${actions[RANDOM % ${#actions[@]}]}
  # The last pane's close would close the window.
  [[ "$action" != close_surface || "$(model_tool panes)" -gt 1 ]] || action=new_split:down
  echo "splits: step $((i + 1)): $action"
  step "$action"
done

# A drop driven without a drag: the focused pane onto the left of the
# first other one.
[[ "$(model_tool panes)" -gt 1 ]] || step new_split:right
focused=$(tab /focusedPane)
onto=$(tab /tree | jq -r --arg focused "$focused" '[.. | objects | select(has("pane")) | .pane | select(. != $focused)][0]')
model_tool apply "drop:$focused:$onto:left"
control "{\"cmd\":\"perform\",\"action\":\"splitDidDrop:\",\"payload\":\"$focused\",\"destination\":\"$onto\",\"zone\":\"left\"}" >/dev/null ||
  fail "the drop is refused"
check_model "the drop of $focused onto $onto"
stop_vorlix
