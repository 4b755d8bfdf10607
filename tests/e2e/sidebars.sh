# Both sidebars beside the terminal: the stored widths are bounded at
# launch, a stored right collapse leaves the 14-pixel expand rail, a drag
# of the left handle resizes the left sidebar and saves its width when it
# ends, a second window starts with the stored state, and a click on the
# rail expands the right sidebar in every window and stores it. SHOT, when
# set, names a file for a grab of the first window; beside it, "-expanded"
# before its extension, goes a grab of the front window once expanded.
source "$(dirname "$0")/lib.sh"

mkdir -p "$XDG_CONFIG_HOME/vorlix"
stored="$XDG_CONFIG_HOME/vorlix/defaults.json"
jq -n '{"TerminalSidebarWidth": 300.0, "TerminalRightSidebarWidth": 100.0, "vorlix.rightSidebar.collapsed": true}' >"$stored"

sidebars() { control '{"cmd":"state"}' --get "/state/windows/$1/tabs/0/sidebars$2"; }
stored_value() { jq -c --arg key "$1" '.[$key]' "$stored"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/0/sidebars/left/width 300.0
wait_state /windows/0/tabs/0/sidebars/right/collapsed true
[[ "$(sidebars 0 /right/visible)" == false ]] || fail "a collapsed right sidebar shows"
[[ "$(sidebars 0 /right/handle)" == null ]] || fail "a collapsed right sidebar has a handle"
read -r rail_x rail_y rail_w rail_h < <(json_numbers "$(sidebars 0 /expandRail | jq -c .)")
((rail_w == 14)) || fail "the expand rail is $rail_w wide"

[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

# The left handle, dragged 40 pixels right in two steps, widens the left
# sidebar to 340, which is saved once the button is up.
focus_window
read -r handle_x handle_y handle_w handle_h < <(json_numbers "$(sidebars 0 /left/handle | jq -c .)")
x=$((handle_x + handle_w / 2)) y=$((handle_y + handle_h / 2))
xdotool mousemove --sync "$x" "$y" mousedown 1
sleep 0.1
xdotool mousemove --sync $((x + 20)) "$y"
sleep 0.1
xdotool mousemove --sync $((x + 40)) "$y"
sleep 0.1
xdotool mouseup 1
wait_state /windows/0/tabs/0/sidebars/left/width 340.0
wait_for "the left width saved as 340" test "$(stored_value TerminalSidebarWidth)" = 340

# A second window starts with what is stored; the right width was bounded.
control '{"cmd":"perform","action":"newWindow:"}' >/dev/null || fail "no new window"
wait_state /windows/1/tabs/0/sidebars/left/width 340.0
wait_state /windows/1/tabs/0/sidebars/right/collapsed true

# A click on the new window's rail, in front, expands the right sidebar in
# both windows.
wait_for "the new window in front" test "$(control '{"cmd":"state"}' --get /state/windows/1/tabs/0/panes/0/focused)" = true
read -r rail_x rail_y rail_w rail_h < <(json_numbers "$(sidebars 1 /expandRail | jq -c .)")
xdotool mousemove --sync $((rail_x + rail_w / 2)) $((rail_y + rail_h / 2)) click 1
wait_state /windows/1/tabs/0/sidebars/right/visible true
wait_state /windows/0/tabs/0/sidebars/right/collapsed false
wait_state /windows/0/tabs/0/sidebars/right/width 320.0
wait_state /windows/0/tabs/0/sidebars/expandRail null
wait_for "the right collapse stored as false" test "$(stored_value vorlix.rightSidebar.collapsed)" = false
[[ -z "${SHOT:-}" ]] || grab_settled "${SHOT%.*}-expanded.${SHOT##*.}"

stop_vorlix
