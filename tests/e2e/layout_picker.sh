# The layout picker: the window's "showLayoutPicker:" action opens it under
# the content's top-left corner with the six grids and, once a layout was
# saved (here by the tool that shares the user defaults), the saved ones;
# clicking a thumbnail divides the focused pane into that shape and closes
# the picker. PICKER_SHOT, when set, names a file for a grab of the screen
# with the picker open.
source "$(dirname "$0")/lib.sh"
: "${VORLIX_SPLITTREE:=$e2e_root/build/tests/tools/vorlix-splittree}"

state() { control '{"cmd":"state"}' --get "/state$1"; }
picker() { state "/layoutPicker$1"; }
panes_are() { [[ "$(control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes | jq length)" == "$1" ]]; }
click_at() { xdotool mousemove --sync $(json_numbers "$1") click 1; }
open_picker() {
  reply=$(control '{"cmd":"perform","action":"showLayoutPicker:"}') || fail "the picker's action fails: $reply"
  wait_state /layoutPicker/visible true
}

row='{"split":{"direction":"vertical","ratio":0.5,"left":{"leaf":{}},"right":{"leaf":{}}}}'
saved=$("$VORLIX_SPLITTREE" <<<"preset-save \"Stacked pair\" - $row")
[[ "$saved" == *'"name":"Stacked pair"'* ]] || fail "the layout was not saved: $saved"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first_pane=$(state /windows/0/tabs/0/panes/0/id)

open_picker
[[ "$(picker /sections)" == '["GRIDS","SAVED LAYOUTS"]' ]] || fail "the picker shows $(picker /sections)"
[[ "$(picker /grids | jq -c 'map(.title)')" == '["Two Columns","Two Rows","Three Columns","Grid 2×2","Grid 3×2","Main + Stack"]' ]] ||
  fail "the grids are $(picker /grids)"
[[ "$(picker /saved | jq -r '.[0].toolTip')" == "Stacked pair — 2 panes" ]] || fail "the saved layout is $(picker /saved)"
# The content starts after the project rail and the tab list at the
# window's leading edge.
rail_width=$(state /windows/0/tabs/0/rail/width)
[[ "$rail_width" != null ]] || rail_width=0
list_width=$(state /windows/0/tabs/0/tabList/width)
[[ "$list_width" != null ]] || list_width=0
rail_width=$((rail_width + list_width))
window_left=$(($(state /windows/0/geometry | jq '.[0]') + rail_width))
picker_left=$(picker /geometry | jq '.[0]')
((picker_left > window_left && picker_left < window_left + 60)) ||
  fail "the picker opens at x $picker_left, the window at $window_left"
[[ -z "${PICKER_SHOT:-}" ]] || { sleep 0.5 && import -window root "$PICKER_SHOT"; }

click_at "$(picker /grids/3/centre)"
wait_state /layoutPicker/visible false
wait_for "no four panes" panes_are 4
[[ "$(state /windows/0/tabs/0/panes/0/id)" == "$first_pane" ]] || fail "the old pane is not top-left"

open_picker
click_at "$(picker /saved/0/centre)"
wait_state /layoutPicker/visible false
wait_for "no five panes" panes_are 5

# The action closes a picker it opened.
open_picker
control '{"cmd":"perform","action":"showLayoutPicker:"}' >/dev/null
wait_state /layoutPicker/visible false
panes_are 5 || fail "closing the picker changed the panes"
stop_vorlix
