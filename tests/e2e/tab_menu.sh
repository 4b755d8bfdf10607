# A tab's context menu and renaming tabs, in a window of three tabs whose
# third is key: the second tab's menu lists the system's four items with
# "Close Tabs to the Right" right after "Close Other Tabs", then a
# separator, "Rename Tab...", "Rename with AI", "Move to Project" (the
# store's projects) and the palette, the same when asked
# again; the palette's swatch 4 colours that tab red; "Rename with AI"
# shows the "AI Tab Naming" sheet saying why it could not; a double click on
# the first tab's button opens the inline editor, where "Work" and Return
# rename it and an empty title brings the computed one back; "Move Tab to
# New Window" gives a second window. SHOT, when set, names a file for a
# grab of the window while the editor is open.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
tab_menu() { control "{\"cmd\":\"tab-menu\",\"tab\":\"$1\"${2:-}}"; }
titles() { jq -c '[.items[] | if .separator then "-" else .title end]'; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
for tab in 1 2; do
  control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "the new-tab action fails"
  wait_state "/windows/0/tabs/$tab/panes/0/focused" true
done
focus_window
wait_state /windows/0/active true
first=$(state /windows/0/tabs/0/id)
second=$(state /windows/0/tabs/1/id)

menu=$(tab_menu "$second") || fail "no menu for the second tab: $menu"
expected='["Close Tab","Close Other Tabs","Close Tabs to the Right","Move Tab to New Window","Show All Tabs","-","Rename Tab...","Rename with AI","Move to Project",""]'
[[ "$(titles <<<"$menu")" == "$expected" ]] || fail "the menu is $(titles <<<"$menu")"
[[ "$(jq -c '.items[:5] | map(.action)' <<<"$menu")" == \
  '["performClose:","performCloseOtherTabs:","closeTabsOnTheRight:","moveTabToNewWindow:","toggleTabOverview:"]' ]] ||
  fail "the system items send $(jq -c '.items[:5] | map(.action)' <<<"$menu")"
# The store always holds its built-in project; a tab in none lists them all.
projects=$(jq -c '.items[8].submenu | map({title, enabled, action})' <<<"$menu")
store=$(control '{"cmd":"state"}' | jq -c '.state.projects | map({title: .name, enabled: true, action: "moveTabToProjectFromContextMenu:"})')
[[ "$store" != "[]" && "$projects" == "$store" ]] || fail "Move to Project holds $projects, the store $store"
[[ "$(jq -r '.items[9].identifier' <<<"$menu")" == com.tobrennik.nimbrel.tabColorPalette ]] ||
  fail "the last item is $(jq -c '.items[9]' <<<"$menu")"
again=$(tab_menu "$second")
[[ "$again" == "$menu" ]] || fail "asked again, the menu is $(titles <<<"$again")"

tab_menu "$second" ',"color":4' >/dev/null || fail "the palette refuses colour 4"
wait_state /windows/0/tabs/1/tabColor 4
wait_state /windows/0/tabs/1/accessory/dot '#ff3a30'
expect_tab_colour() { [[ "$(state "/windows/0/tabs/$1/tabColor")" == "$2" ]] || fail "tab $1 has colour $(state "/windows/0/tabs/$1/tabColor")"; }
expect_tab_colour 0 0
expect_tab_colour 2 0

tab_menu "$first" ',"choose":"Rename with AI"' >/dev/null || fail "Rename with AI cannot be chosen"
wait_state /windows/0/tabs/0/alert/message 'AI Tab Naming'
informative=$(state /windows/0/tabs/0/alert/informative)
[[ "$informative" == "Couldn't rename tab: "* ]] || fail "the sheet says $informative"
sheet_pause
xdotool key Return
wait_state /windows/0/tabs/0/alert null

window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
rename_first() {
  local x y w h
  read -r x y w h <<<"$(json_numbers "$(state /windows/0/tabs/0/stripRect)")"
  [[ -n "$h" ]] || fail "the first tab has no button in the strip"
  focus_window
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 60 1
  wait_state /windows/0/tabs/0/editing true
  [[ "$(state /windows/0/tabs/1/editing)" == false ]] || fail "the second tab is being edited too"
}
rename_first
# Shown now, the tab takes its pane's title in place of the application's
# name.
wait_for "the first tab has no title of its pane" test "$(state /windows/0/tabs/0/title)" != VORLIX
computed=$(state /windows/0/tabs/0/title)
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
xdotool key ctrl+a
xdotool type --delay 20 Work
xdotool key Return
wait_state /windows/0/tabs/0/editing false
wait_state /windows/0/tabs/0/title Work
rename_first
xdotool key ctrl+a BackSpace Return
wait_state /windows/0/tabs/0/editing false
wait_state /windows/0/tabs/0/title "$computed"

third=$(state /windows/0/tabs/2/id)
tab_menu "$third" ',"choose":"Move Tab to New Window"' >/dev/null || fail "the tab cannot move to a new window"
wait_for "the tab did not move to a window of its own" test "$(control '{"cmd":"state"}' | jq '.state.windows | length')" = 2
[[ "$(control '{"cmd":"state"}' | jq '[.state.windows[].tabs | length] | sort')" == "$(jq -n '[1,2]')" ]] ||
  fail "the windows hold $(control '{"cmd":"state"}' | jq -c '[.state.windows[].tabs | length]') tabs"
stop_vorlix
