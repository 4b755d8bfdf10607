# The first window of a fresh start has room for the terminal: a focused
# pane of at least 80 × 24 cells beside both sidebars, and with
# window-width = 100 and window-height = 30 exactly 100 × 30. Its layout
# holds nothing cut and nothing overlapping, as layout-lint answers, with
# every tab of the right sidebar shown (its default width is its least),
# with the left sidebar dragged to its least width and with it collapsed to
# its rail. SHOT, when set, names a file for a grab of the first window;
# beside it go "-configured", "-queue" and "-narrow" before its extension.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
state() { control '{"cmd":"state"}' --get "/state$1"; }
shot() { [[ -z "${SHOT:-}" ]] || grab_settled "${SHOT%.png}$1.png"; }
tabs=(agent prompts jobs queue connections files plugins browser notes chat kanban review workflows local-llm
  activity help devices docker access-keys)

lint_every_right_tab() {
  local tab
  for tab in "${tabs[@]}"; do
    control "{\"cmd\":\"perform\",\"action\":\"showRightSidebarTab:\",\"represented\":\"$tab\"}" >/dev/null ||
      fail "the right sidebar cannot show $tab"
    wait_state /windows/0/tabs/0/sidebars/right/selectedTab "$tab"
    sleep 0.2
    lint_clean "$1 with the $tab tab"
    [[ "$tab" != queue ]] || shot "-queue"
  done
}
# Starts afresh, without the windows of the run before to restore, and
# waits for the pane's prompt with its grid counted.
open_first_window() {
  find "$XDG_DATA_HOME" -name restoration.json -delete
  start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
  sleep 0.3
}
grid() { read -r columns rows <<<"$(json_numbers "$(state /windows/0/tabs/0/panes/0/grid)")"; }
# Drags the left sidebar's handle left in steps, to the screen's edge or
# 300 pixels, past its least width, where it stops.
drag_left_sidebar_to_least() {
  local handle_x handle_y handle_w handle_h x y step
  focus_window
  read -r handle_x handle_y handle_w handle_h <<<"$(json_numbers "$(state /windows/0/tabs/0/sidebars/left/handle | jq -c .)")"
  x=$((handle_x + handle_w / 2)) y=$((handle_y + handle_h / 2))
  xdotool mousemove --sync "$x" "$y" mousedown 1
  for step in 1 2 3; do
    sleep 0.1
    xdotool mousemove --sync $((x > 100 * step ? x - 100 * step : 0)) "$y"
  done
  sleep 0.1
  xdotool mouseup 1
}

open_first_window
grid
((columns >= 80 && rows >= 24)) || fail "the first pane is $columns × $rows"
for side in left right; do
  [[ "$(state /windows/0/tabs/0/sidebars/$side/collapsed)" == false ]] || fail "the $side sidebar is collapsed"
done
[[ "$(state /windows/0/tabs/0/sidebars/right/visible)" == true ]] || fail "the right sidebar does not show"
read -r _ _ width height <<<"$(json_numbers "$(state /windows/0/geometry)")"
((width <= 1280 && height <= 800)) || fail "the window is ${width}x$height on a screen of 1280x800"
lint_clean "the first window"
shot ""
lint_every_right_tab "the first window"
drag_left_sidebar_to_least
wait_state /windows/0/tabs/0/sidebars/left/width 140.0
sleep 0.3
lint_clean "the first window with its left sidebar at its least width"
shot "-narrow"
control '{"cmd":"perform","action":"toggleLeftSidebar:"}' >/dev/null
wait_state /windows/0/tabs/0/sidebars/left/collapsed true
sleep 0.4
lint_clean "the first window with its left sidebar collapsed"
stop_vorlix

printf '%s\n' "$(<"$config")" "window-width = 100" "window-height = 30" >"$config"
open_first_window
grid
[[ "$columns × $rows" == "100 × 30" ]] || fail "with window-width 100 and window-height 30 the pane is $columns × $rows"
lint_clean "the window of 100 × 30"
shot "-configured"
stop_vorlix
