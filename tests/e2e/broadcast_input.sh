# Broadcast input in a window split in two, switched on through the
# window's toggleBroadcastInput: action: keys typed on the X server into the
# focused pane run in both shells. `echo mirror-$((6*7))` and Return show
# "mirror-42" in both; `echo abcd`, two BackSpaces, ` ok` and Return show
# "ab ok" in both; `sleep 100` and Ctrl+C give both their prompt back within
# 2 s. While it broadcasts, each pane's banner and number badge float over
# the top of the pane at their sizes and insets, the first row's text in
# sight beside them. What is typed into the command palette's field or the
# find bar's field stays in that field: neither shell gets it. Switched off
# again, `echo solo` shows "solo" in the focused pane only. SHOT, when set,
# names a file for a grab of the broadcasting panes.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf 'window-save-state = never\ncursor-style-blink = false\nkeybind = alt+r=new_split:right\n' >>"$config"
printf 'keybind = ctrl+shift+f=start_search\nwindow-padding-x = 2\nwindow-padding-y = 2\n' >>"$config"
padding=2

tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
pane_text() { control "{\"cmd\":\"text\",\"pane\":\"$1\"}" --get /text 2>/dev/null; }
shows_row() { pane_text "$1" | grep -qxF -- "$2"; }
shows_sleep() { pane_text "$1" | grep -qxE '[$#] sleep 100'; }
# sh's prompt, "# " for root, on the pane's last row.
shows_prompt() {
  local text
  text=$(pane_text "$1") && [[ "${text##*$'\n'}" == [\$#] ]]
}
both() {
  local check=$1
  shift
  "$check" "$first" "$@" && "$check" "$second" "$@"
}
toggle_broadcast() {
  control '{"cmd":"perform","action":"toggleBroadcastInput:"}' >/dev/null || fail "cannot toggle broadcast input"
  wait_state /windows/0/tabs/0/broadcasting "$1"
}
type_keys() {
  focus_window
  xdotool type --delay 40 "$1"
}
# The banner of the pane at INDEX has slid in: its capsule 6 px below the
# pane's top.
banner_rests() {
  local x y w h bx by bw bh
  read -r x y w h <<<"$(json_numbers "$(tab "/panes/$1/rect")")"
  read -r bx by bw bh <<<"$(json_numbers "$(tab "/panes/$1/banner" 2>/dev/null)")"
  [[ -n "$bh" ]] && ((by == y + 6))
}
# The banner's capsule centred over the pane at INDEX and its number badge
# 6 px inside its top-right corner, neither taller than a row of the
# terminal, so that the first row's text shows beside them: its first cell
# lies left of the capsule and, in the grab FILE, holds its glyph.
check_overlays() {
  local x y w h cw ch bx by bw bh gx gy gw gh
  read -r x y w h <<<"$(json_numbers "$(tab "/panes/$1/rect")")"
  read -r cw ch <<<"$(json_numbers "$(tab "/panes/$1/cell")")"
  read -r bx by bw bh <<<"$(json_numbers "$(tab "/panes/$1/banner")")"
  read -r gx gy gw gh <<<"$(json_numbers "$(tab "/panes/$1/badge")")"
  [[ -n "$bh" && -n "$gh" ]] ||
    fail "pane $1 shows the banner at '$bx $by $bw $bh' and the badge at '$gx $gy $gw $gh'"
  local left=$((bx - x)) right=$((x + w - bx - bw))
  ((left - right <= 1 && right - left <= 1)) || fail "pane $1's banner is $left px from its left edge, $right px from its right"
  ((gy == y + 6 && gx + gw == x + w - 6)) || fail "pane $1's badge is at $gx,$gy ${gw}x$gh in the pane at $x,$y ${w}x$h"
  ((bh <= ch && gh <= ch)) || fail "pane $1's banner is $bh px and its badge $gh px high, over rows of $ch px"
  local first_row
  first_row=$(pane_text "$(tab "/panes/$1/id")" | head -n 1)
  [[ "$first_row" == '# echo mirror-$((6*7))' ]] || fail "pane $1's first row is '$first_row'"
  ((x + padding + cw <= bx)) ||
    fail "pane $1's banner at x $bx covers the first cell, $((x + padding)) to $((x + padding + cw))"
  local colours
  read -r _ colours _ <<<"$("$PNG_REGION" "$2" $((x + padding)) $((y + padding)) "$cw" "$ch")"
  ((colours > 1)) || fail "pane $1's first cell shows no glyph in $2"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first=$(tab /focusedPane)
focus_window
xdotool key alt+r
wait_for "no second pane" test "$(tab /panes | jq length)" = 2
wait_for "the new pane has no focus" test "$(tab /focusedPane)" != "$first"
second=$(tab /focusedPane)
wait_for "no prompt in both panes" both shows_prompt

toggle_broadcast true
type_keys 'echo mirror-$((6*7))'
xdotool key Return
wait_for "no row mirror-42 in both panes" both shows_row mirror-42
for index in 0 1; do wait_for "pane $index's banner is not in place" banner_rests "$index"; done
grab_settled "$HOME/broadcasting.png"
[[ -z "${SHOT:-}" ]] || cp "$HOME/broadcasting.png" "$SHOT"
for index in 0 1; do check_overlays "$index" "$HOME/broadcasting.png"; done

type_keys 'echo abcd'
xdotool key --delay 40 BackSpace BackSpace
type_keys ' ok'
xdotool key Return
wait_for "no row 'ab ok' in both panes" both shows_row 'ab ok'

type_keys 'sleep 100'
xdotool key Return
wait_for "no sleep in both panes" both shows_sleep
xdotool key ctrl+c
deadline=$(($(date +%s%N) + 2000000000))
until both shows_prompt; do
  (($(date +%s%N) < deadline)) || fail "a pane has no prompt 2s after Ctrl+C:"$'\n'"$(pane_text "$first")"$'\n'"---"$'\n'"$(pane_text "$second")"
  sleep 0.05
done

# The text of no pane holds TEXT, once a shell that was sent it would have
# echoed it.
in_no_pane() {
  sleep 0.5
  local pane
  for pane in "$first" "$second"; do
    ! pane_text "$pane" | grep -qF -- "$1" || fail "a pane got what was typed into a field:"$'\n'"$(pane_text "$pane")"
  done
}
field_holds() { [[ "$(control '{"cmd":"state"}' --get "/state/windows/0$1" 2>/dev/null)" == "$2" ]]; }

focus_window
xdotool key ctrl+shift+p
wait_for "no palette after Ctrl+Shift+P" field_holds /palette/open true
xdotool type --delay 40 'zq palette'
wait_for "the palette's field does not hold the typing" field_holds /palette/query 'zq palette'
in_no_pane 'zq palette'
xdotool key Escape
wait_for "the palette stays open after Escape" field_holds /palette null
wait_state /windows/0/tabs/0/panes/1/focused true
sleep 0.5

xdotool key ctrl+shift+f
wait_state /windows/0/tabs/0/panes/1/searchBar/focused true
xdotool type --delay 40 'zq find'
wait_state /windows/0/tabs/0/panes/1/search/needle 'zq find'
in_no_pane 'zq find'
xdotool key ctrl+a BackSpace
wait_state /windows/0/tabs/0/panes/1/search/needle ''
xdotool key Escape
wait_state /windows/0/tabs/0/panes/1/search null
wait_state /windows/0/tabs/0/panes/1/focused true
# The pane takes the keyboard back on a later turn.
sleep 0.5

toggle_broadcast false
type_keys 'echo solo'
xdotool key Return
wait_for "no row solo in the focused pane" shows_row "$second" solo
# Long enough for the other shell to have echoed anything it was sent.
sleep 0.5
! pane_text "$first" | grep -qF solo || fail "the other pane got the typing:"$'\n'"$(pane_text "$first")"
stop_vorlix
