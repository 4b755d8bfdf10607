# e2e-screen: 1024x600
# On a screen of 1024 × 600 the first window fits the screen's available
# area, with its focused pane beside both sidebars, and its layout holds
# nothing cut and nothing overlapping, as layout-lint answers. SHOT, when
# set, names a file for a grab of it.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
sleep 0.3
read -r x y width height <<<"$(json_numbers "$(state /windows/0/geometry)")"
((x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 600)) ||
  fail "the window is at $x,$y ${width}x$height on a screen of 1024x600"
read -r columns rows <<<"$(json_numbers "$(state /windows/0/tabs/0/panes/0/grid)")"
((columns > 0 && rows > 0)) || fail "the pane is $columns × $rows"
for side in left right; do
  [[ "$(state /windows/0/tabs/0/sidebars/$side/collapsed)" == false ]] || fail "the $side sidebar is collapsed"
done
lint_clean "the first window on a screen of 1024x600"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
