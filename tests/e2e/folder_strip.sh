# The folder strip above a window's panes and the window's layout actions.
# A `cd` that the shell reports with OSC 7 shows in the strip, the home
# folder as "~"; a single pane's menu offers the splits, a new tab or
# window, the layout picker and "Close Tab" last. "applyBuiltInGridLayout:"
# with "grid-2x2" divides the pane into two equal columns of two, and
# "newTmuxPane:" opens a pane below the focused one that runs tmux, whose
# status line shows in the pane's text. SHOT, when set, names a file for a
# grab of the window with the strip over the grid.
source "$(dirname "$0")/lib.sh"

# tmux's server and socket stay in this run's own folder.
export TMUX_TMPDIR=$HOME/tmux
mkdir -p "$TMUX_TMPDIR"
tmux_server_down() { tmux kill-server 2>/dev/null || true; }

tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
strip() { tab "/folderStrip$1"; }
panes_are() { [[ "$(tab /panes | jq length)" == "$1" ]]; }
perform() {
  local reply
  reply=$(control "$1") || fail "the action fails: $1: $reply"
}
report_folder() { type_line "cd $1 && printf '\\033]7;file://localhost%s\\007' \"\$PWD\""; }

start_vorlix
trap 'tmux_server_down; [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
widen_window

report_folder /tmp
wait_state /windows/0/tabs/0/folderStrip/displayPath /tmp
report_folder "$HOME"
wait_state /windows/0/tabs/0/folderStrip/displayPath "~"
[[ "$(strip /branch)" == null ]] || fail "a folder of no project shows the branch $(strip /branch)"
[[ "$(strip /attachHelp)" == "Attach a file — types its path into this pane" ]] ||
  fail "the paperclip's help is $(strip /attachHelp)"

menu=$(strip /paneMenu | jq -c .)
[[ "$menu" == '["Split Right","Split Down",["Split Left","Split Up"],"New Tab","New Window","Choose Layout…",'* ]] ||
  fail "the pane menu starts $menu"
[[ "$(jq -r 'last' <<<"$menu")" == "Close Tab" ]] || fail "the pane menu ends $menu"
[[ "$(jq 'index("Close Pane")' <<<"$menu")" == null ]] || fail "a single pane offers Close Pane: $menu"

perform '{"cmd":"perform","action":"applyBuiltInGridLayout:","represented":"grid-2x2"}'
wait_for "no four panes" panes_are 4
# Two columns of equal width, two panes in each.
columns=$(tab /panes | jq -c '[.[].rect] | group_by(.[0]) | map({x: .[0][0], width: .[0][2], rows: length})')
jq -e 'length == 2 and all(.rows == 2) and (.[0].width - .[1].width | fabs) <= 2' <<<"$columns" >/dev/null ||
  fail "the grid's columns are $columns"
wait_for "the strip lost its folder" test "$(strip /displayPath)" = "~"
[[ "$(strip /paneMenu | jq -r 'last')" == "Close Tab" ]] || fail "four panes' menu is $(strip /paneMenu)"
strip /paneMenu | jq -e 'index("Close Pane") and index("Zoom Pane") and index("Equalize Panes")' >/dev/null ||
  fail "four panes' menu lacks the pane items: $(strip /paneMenu)"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

focused=$(tab /focusedPane)
perform '{"cmd":"perform","action":"newTmuxPane:"}'
wait_for "no fifth pane" panes_are 5
wait_for "the tmux pane has no focus" test "$(tab /focusedPane)" != "$focused"
tmux_pane=$(tab /focusedPane)
below=$(tab /panes | jq --arg old "$focused" --arg new "$tmux_pane" \
  '(map(select(.id == $old))[0].rect) as $o | (map(select(.id == $new))[0].rect) as $n |
   $n[1] > $o[1] and $n[0] == $o[0]')
[[ "$below" == true ]] || fail "the tmux pane is not below the focused one: $(tab /panes | jq -c 'map({id, rect})')"
shows_status() { control '{"cmd":"text"}' --get /text 2>/dev/null | grep -qE '^\[[0-9]+\] +0:'; }
deadline=$((SECONDS + 5))
until shows_status; do
  ((SECONDS < deadline)) || fail "no tmux status line after 5s:"$'\n'"$(control '{"cmd":"text"}' --get /text)"
  sleep 0.1
done
tmux_server_down
wait_prompt
stop_vorlix
