# The helpers of the end-to-end scripts, which run-e2e starts under a virtual
# X server with a private session bus and folders of their own. A script
# sources this file, starts the application, drives it through its test
# control socket and xdotool, and stops it; any failed step ends the script
# with its reason.
#
#   start_vorlix [ARGUMENTS]      start it and wait until its socket answers
#   control JSON [OPTIONS]        one request (vorlix-control's options)
#   wait_state POINTER VALUE [S]  wait until the state at POINTER (within
#                                 "state", as /windows/0/visible) is VALUE
#   wait_for WHAT COMMAND...      wait until COMMAND succeeds; after 10s
#                                 (WAIT_SECONDS, when set) fail with "WHAT
#                                 after 10s"
#   focus_window                  give its window the X input focus
#   sheet_pause                   wait as a person does before answering a
#                                 sheet that just came up
#   widen_window [WIDTH]          make its window WIDTH (1260) pixels wide
#   grab FILE                     write a PNG of the active window
#   stop_vorlix                   quit it through the quit's termination, as
#                                 File › Quit does but asking nothing (sh at
#                                 its prompt counts as a running program); it
#                                 must end with status 0
#   wait_exit SECONDS             wait until the application, asked to quit
#                                 another way, has ended with status 0
#   pane POINTER                  the focused pane's state at POINTER (/grid)
#   wait_row TEXT [SECONDS]       wait until a row of the pane's text is TEXT
#   wait_prompt                   wait until the pane's last row is sh's prompt
#   open_tabs COUNT               open tabs until the window has COUNT, each
#                                 focused in turn, then show the first again
#   type_line LINE                type LINE and a return into the focused pane
#   lint_clean WHAT               layout-lint finds nothing cut and nothing
#                                 overlapping in the window; WHAT tells where
#   check_echo_glyphs FILE        in the grab FILE, the row "hi" below the
#                                 command row "... echo hi" shows that row's
#                                 h and i: the same glyphs over the background
#
# VORLIX, VORLIX_CONTROL and PNG_REGION name the programs, by default the
# build tree's.

set -euo pipefail

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${VORLIX:=$e2e_root/build/bin/vorlix}"
: "${VORLIX_CONTROL:=$e2e_root/build/tests/tools/vorlix-control}"
: "${PNG_REGION:=$e2e_root/build/tests/tools/png-region}"
VORLIX_SOCKET=$XDG_RUNTIME_DIR/vorlix-control.sock
VORLIX_PID=

fail() {
  echo "e2e: $*" >&2
  exit 1
}

start_vorlix() {
  VORLIX_TEST_CONTROL=$VORLIX_SOCKET "$VORLIX" "$@" &
  VORLIX_PID=$!
  trap '[[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
  control '{"cmd":"ping"}' --wait 60 >/dev/null || fail "the application does not answer at $VORLIX_SOCKET"
}

control() {
  "$VORLIX_CONTROL" "$VORLIX_SOCKET" "$@"
}

wait_state() {
  local pointer=$1 value=$2 seconds=${3:-10} got=
  local deadline=$((SECONDS + seconds))
  until got=$(control '{"cmd":"state"}' --get "/state$pointer" 2>/dev/null) && [[ "$got" == "$value" ]]; do
    ((SECONDS < deadline)) || fail "the state at $pointer is '$got', not '$value', after ${seconds}s"
    sleep 0.1
  done
}

wait_for() {
  local what=$1 seconds=${WAIT_SECONDS:-10}
  local deadline=$((SECONDS + seconds))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what after ${seconds}s"
    sleep 0.1
  done
}

# Chooses TITLE in the open context menu with the keyboard: no item is lit
# when the menu opens, and separators and disabled items take no key.
choose_context_item() {
  local title=$1 steps
  context_items() { control '{"cmd":"state"}' --get /state/contextMenu; }
  wait_for "no enabled $title in the context menu" eval \
    '[[ $(context_items | jq --arg t "$title" "[.[] | select(.title == \$t and .enabled)] | length") == 1 ]]'
  steps=$(context_items | jq --arg t "$title" '[.[] | select(.title != "" and .enabled) | .title] | index($t)')
  for ((step = 0; step <= steps; ++step)); do xdotool key Down; done
  xdotool key Return
}

# The width of the tab list beside the project rail in frame N's (0 by
# default) first tab, 0 while it is collapsed: a click meant for the panes
# at a fixed place moves right by it.
tab_list_width() {
  local width
  width=$(control '{"cmd":"state"}' --get "/state/windows/${1:-0}/tabs/0/tabList/width" 2>/dev/null) || width=0
  [[ "$width" =~ ^[0-9]+$ ]] && echo "$width" || echo 0
}

# A sheet takes no key that comes within the desktop's double-click
# interval (400 ms) of its showing, nor one that follows a refused key that
# fast: such keys were typed for something else.
sheet_pause() { sleep 0.5; }

focus_window() {
  local window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  xdotool windowfocus --sync "$window"
}

# The window WIDTH pixels wide (1260 by default), so that the panes keep
# room for long rows beside both sidebars.
widen_window() {
  local window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  xdotool windowsize --sync "$window" "${1:-1260}" 700
}

grab() {
  local path
  path=$(realpath -m "$1")
  path=${path//\\/\\\\}
  control "{\"cmd\":\"grab\",\"path\":\"${path//\"/\\\"}\"}" >/dev/null || fail "cannot grab the window into $1"
}

# A grab once the window has stopped changing for INTERVAL seconds (0.3 by
# default): the renderer draws what the pane holds a frame later, and the
# scroller shows for a second after the core reports a scroll.
grab_settled() {
  local path=$1 interval=${2:-0.3} previous="$1.previous" deadline=$((SECONDS + 10))
  grab "$previous"
  while sleep "$interval"; do
    grab "$path"
    cmp -s "$path" "$previous" && { rm -f "$previous"; return; }
    ((SECONDS < deadline)) || fail "the window still changes after 10s"
    mv "$path" "$previous"
  done
}

stop_vorlix() {
  control '{"cmd":"quit","force":true}' >/dev/null || fail "the application refuses to quit"
  local status=0
  wait "$VORLIX_PID" || status=$?
  VORLIX_PID=
  ((status == 0)) || fail "the application ended with status $status"
  [[ ! -e "$VORLIX_SOCKET" ]] || fail "the socket $VORLIX_SOCKET is left behind"
}

wait_exit() {
  local deadline=$((SECONDS + $1)) status=0
  while kill -0 "$VORLIX_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the application still runs $1s after the quit"
    sleep 0.1
  done
  wait "$VORLIX_PID" || status=$?
  VORLIX_PID=
  ((status == 0)) || fail "the application ended with status $status"
  [[ ! -e "$VORLIX_SOCKET" ]] || fail "the socket $VORLIX_SOCKET is left behind"
}

# Chooses the menu item at the path of titles given, as a click does.
choose_menu_item() {
  local reply
  reply=$(control "{\"cmd\":\"menu\",\"path\":$(jq -cn '$ARGS.positional' --args "$@")}" || true)
  [[ "$reply" == '{"ok":true}' ]] || fail "choosing $* answers $reply"
}

# Stores PROJECTS (a JSON array) as the sidebar's projects, with CURRENT as
# the current project, for the next start.
store_projects() {
  mkdir -p "$XDG_CONFIG_HOME/vorlix"
  jq -n --arg data "$(printf '%s' "$1" | base64 -w0)" --arg current "$2" \
    '{"vorlix.sidebar.projects": {"$data": $data}, "vorlix.sidebar.currentProjectId": $current}' \
    >"$XDG_CONFIG_HOME/vorlix/defaults.json"
}

pane() {
  local focused
  focused=$(control '{"cmd":"state"}' --get /state/focus/pane) || fail "no state"
  control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/id | grep -qxF "$focused" ||
    fail "the focused pane is $focused, not the window's first"
  control '{"cmd":"state"}' --get "/state/windows/0/tabs/0/panes/0$1"
}

wait_row() {
  local row=$1 seconds=${2:-10} text=
  local deadline=$((SECONDS + seconds))
  until text=$(control '{"cmd":"text"}' --get /text 2>/dev/null) && grep -qxF -- "$row" <<<"$text"; do
    ((SECONDS < deadline)) || fail "no row '$row' after ${seconds}s in the pane's text:"$'\n'"$text"
    sleep 0.1
  done
}

wait_prompt() {
  local deadline=$((SECONDS + 10)) text=
  # "# " for root.
  until text=$(control '{"cmd":"text"}' --get /text 2>/dev/null) && [[ "${text##*$'\n'}" == [\$#] ]]; do
    ((SECONDS < deadline)) || fail "no prompt after 10s in the pane's text:"$'\n'"$text"
    sleep 0.1
  done
}

open_tabs() {
  local tab
  for ((tab = 1; tab < $1; ++tab)); do
    control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "the new-tab action fails"
    wait_state "/windows/0/tabs/$tab/panes/0/focused" true
  done
  focus_window
  xdotool key alt+1
  wait_state /windows/0/tabs/0/selected true
}

type_line() {
  control "{\"cmd\":\"type\",\"text\":$(jq -Rn --arg line "$1"$'\r' '$line')}" >/dev/null || fail "cannot type $1"
}

lint_clean() {
  local findings
  findings=$(control '{"cmd":"layout-lint"}' --get /findings | jq -c .) || fail "no layout-lint answer"
  [[ "$findings" == "[]" ]] || fail "$1: layout-lint finds $(jq . <<<"$findings")"
}

# Numbers of a JSON array such as [1,2,3], separated by spaces.
json_numbers() { tr '[],' '   ' <<<"$1"; }

check_echo_glyphs() {
  local shot=$1 text rows=() r
  text=$(control '{"cmd":"text"}' --get /text) || fail "no text"
  mapfile -t rows <<<"$text"
  for ((r = ${#rows[@]} - 1; r > 0; --r)); do
    [[ "${rows[r]}" == hi && "${rows[r - 1]}" == *"echo hi" ]] && break
  done
  ((r > 0)) || fail "no row hi below a command row echo hi:"$'\n'"$text"
  local x y w h cell_w cell_h columns scale
  read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
  read -r cell_w cell_h <<<"$(json_numbers "$(pane /cell)")"
  read -r columns _ <<<"$(json_numbers "$(pane /grid)")"
  scale=$(control '{"cmd":"state"}' --get /state/windows/0/scale)
  # The grid starts inside the configuration's default padding of 2 points.
  local pad
  pad=$(awk -v s="$scale" 'BEGIN { print int(2 * s) }')
  local command_h=$((${#rows[r - 1]} - 2))
  cell() { echo $((x + pad + $1 * cell_w)) $((y + pad + $2 * cell_h)) "$cell_w" "$cell_h"; }
  local described
  # shellcheck disable=SC2046
  described=$("$PNG_REGION" "$shot" $(cell 0 "$r") $(cell 1 "$r") $(cell "$command_h" $((r - 1))) \
    $(cell $((command_h + 1)) $((r - 1))) $(cell $((columns - 1)) "$r")) || fail "cannot read the cells of $shot"
  local out_h out_i in_h in_i blank
  { read -r out_h; read -r out_i; read -r in_h; read -r in_i; read -r blank; } <<<"$described"
  [[ "$out_h" == "$in_h" ]] || fail "the h of row $r is '$out_h', the command's '$in_h'"
  [[ "$out_i" == "$in_i" ]] || fail "the i of row $r is '$out_i', the command's '$in_i'"
  [[ "$out_h" != "$out_i" ]] || fail "h and i look alike: $out_h"
  # An empty cell is of one colour, the background, which is also what
  # most of a glyph's cell shows.
  read -r _ blank_colours background <<<"$blank"
  ((blank_colours == 1)) || fail "the last cell of row $r is not empty: $blank"
  local glyph
  for glyph in "$out_h" "$out_i"; do
    read -r _ colours common <<<"$glyph"
    ((colours > 1)) && [[ "$common" == "$background" ]] || fail "'$glyph' is no glyph over the background $background"
  done
}
