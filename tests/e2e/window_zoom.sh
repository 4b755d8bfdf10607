# The window zoom stored in the user defaults magnifies the window's
# content from the start: "vorlix.windowZoom" 1.3 loads as the level 1.25,
# and the focused pane's cells are 1.25 times as tall as in a run without
# the key; a value that is no number loads as 1.0. The left sidebar's
# broadcast bar stands as tall as the close-tabs bar above it, at zoom 1.0
# and after View › Zoom In to 1.1 alike. Without a right sidebar
# the window offers to hide the right sidebar, and no tab is in pane
# fullscreen. SHOT, when set, names a file for a grab of the zoomed window.
source "$(dirname "$0")/lib.sh"

# Each launch starts afresh, not with the window the last one saved.
printf 'window-save-state = never\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
defaults=$XDG_CONFIG_HOME/vorlix/defaults.json
mkdir -p "$(dirname "$defaults")"
state() { control '{"cmd":"state"}' --get "/state$1"; }
same_number() { python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 1e-9)' "$1" "$2"; }
cell_height() { pane /cell | jq '.[1]'; }
bar_heights() { control '{"cmd":"state"}' --get /state/windows/0/tabs/0/tabList | jq -c '[.broadcastHeight, .closeTabsBarHeight]'; }
# Starts with the defaults given (none: no file) and waits for the prompt.
start_with() {
  if [[ -n "$1" ]]; then printf '%s\n' "$1" >"$defaults"; else rm -f "$defaults"; fi
  start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
}

start_with ""
same_number "$(state /windowZoom)" 1 || fail "without the key the zoom is $(state /windowZoom)"
plain=$(cell_height)
((plain > 0)) || fail "the pane's cell is $(pane /cell)"
title=$(control '{"cmd":"validate","action":"toggleRightSidebar:"}' --get /title)
[[ "$title" == "Hide Right Sidebar" ]] || fail "the right sidebar's item reads '$title'"
bars=$(bar_heights)
[[ "$(jq '.[0] == .[1] and .[0] > 0' <<<"$bars")" == true ]] || fail "the broadcast and close-tabs bars are $bars tall"
choose_menu_item View "Zoom In"
wait_for "the zoom at 1.1" eval 'same_number "$(state /windowZoom)" 1.1'
[[ "$(bar_heights)" == "$bars" ]] || fail "at zoom 1.1 the bars are $(bar_heights) tall, at 1.0 $bars"
# The left sidebar is the project rail alone.
[[ "$(state /windows/0/tabs/0/paneFullscreen)" != true ]] || fail "a tab with only the rail is in pane fullscreen"
stop_vorlix

start_with '{"vorlix.windowZoom": 1.3}'
same_number "$(state /windowZoom)" 1.25 || fail "1.3 loads as $(state /windowZoom)"
zoomed=$(cell_height)
python3 -c 'import sys; sys.exit(abs(float(sys.argv[2]) / float(sys.argv[1]) - 1.25) > 0.05)' "$plain" "$zoomed" ||
  fail "the zoomed cell is $zoomed pixels tall, the plain one $plain"
type_line "echo zoomed"
wait_row zoomed
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
title=$(control '{"cmd":"validate","action":"toggleRightSidebar:"}' --get /title)
[[ "$title" == "Hide Right Sidebar" ]] || fail "zoomed, the right sidebar's item reads '$title'"
stop_vorlix
[[ "$(jq '."vorlix.windowZoom"' "$defaults")" == 1.3 ]] || fail "the stored zoom changed to $(jq -c . "$defaults")"

start_with '{"vorlix.windowZoom": "abc"}'
same_number "$(state /windowZoom)" 1 || fail "\"abc\" loads as $(state /windowZoom)"
[[ "$(cell_height)" == "$plain" ]] || fail "at zoom 1.0 the cell is $(cell_height) pixels tall, not $plain"
stop_vorlix
