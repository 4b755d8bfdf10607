# The left sidebar's tab list beside the project rail: one row per tab of
# the window, the selected one active; a click on a row selects its tab.
# "Close All Tabs" of the close-tabs bar's menu, with a process running in
# one tab, asks once, on the first tab with a pane that asks before it
# closes, and Cancel keeps every tab. sh marks no prompts for the core, so
# an idle sh pane asks too: the sheet is the first tab's. SHOT, when
# set, names a file for a grab of the window with its list.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
# Every tab has its own sidebar: the selected tab's is the one shown.
selected() { state /windows/0/tabs | jq '[.[].selected] | index(true)'; }
list() { state "/windows/0/tabs/$(selected)/tabList$1"; }
click_at() {
  local x y
  read -r x y < <(json_numbers "$1")
  focus_window
  xdotool mousemove --sync "$x" "$y" click 1
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
[[ "$(list /broadcast)" == "Broadcast input off" ]] || fail "the broadcast bar says $(list /broadcast)"

for tab in 1 2; do
  reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
  wait_state "/windows/0/tabs/$tab/selected" true
  wait_state "/windows/0/tabs/$tab/panes/0/focused" true
  wait_prompt
done
wait_state /windows/0/tabs/2/tabList/rows/2/active true
[[ "$(list /rows | jq length)" == 3 ]] || fail "the list shows $(list /rows | jq -c .)"
items=$(list /items | jq -c .)
grep -qF '"closeTabsBar"' <<<"$items" && grep -qF '"row:2","endZone"' <<<"$items" || fail "the items are $items"

# A click on the first row selects the first tab.
click_at "$(list /rows/0/centre)"
wait_state /windows/0/tabs/0/selected true
wait_state /windows/0/tabs/0/tabList/rows/0/active true
[[ "$(list /rows/2/active)" == false ]] || fail "the third row stays active"

# A process runs in the second tab only.
click_at "$(list /rows/1/centre)"
wait_state /windows/0/tabs/1/selected true
wait_state /windows/0/tabs/1/panes/0/focused true
type_line "sleep 600"
wait_for "no row 'sleep 600' in the second tab" grep -qE '^[$#] sleep 600$' < <(control '{"cmd":"text"}' --get /text)

[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

click_at "$(list /closeTabsBar)"
wait_state /windows/0/tabs/1/tabList/closeMenu/open true
close_all=$(state /windows/0/tabs/1/tabList/closeMenu/items | jq -c '[.[] | select(.title | test("^Close (All|Project) Tabs"))][0]')
[[ "$close_all" != null ]] || fail "the menu holds $(state /windows/0/tabs/1/tabList/closeMenu/items | jq -c .)"
# The item counts the tabs: "Close All Tabs (3)".
action=$(jq -r '.title | sub(" \\([0-9]+\\)$"; "")' <<<"$close_all")
xdotool mousemove --sync $(json_numbers "$(jq -c .centre <<<"$close_all")") click 1

wait_state /windows/0/tabs/0/alert/message "$action?"
[[ "$(state /windows/0/tabs/0/alert/informative)" == "Tabs with running processes will be terminated." ]] ||
  fail "the sheet says $(state /windows/0/tabs/0/alert/informative)"
[[ "$(state /windows/0/tabs/0/alert/buttons | jq -c .)" == "[\"$action\",\"Cancel\"]" ]] ||
  fail "the sheet's buttons are $(state /windows/0/tabs/0/alert/buttons | jq -c .)"
for tab in 1 2; do
  [[ "$(state /windows/0/tabs/$tab/alert)" == null ]] || fail "tab $tab shows a sheet too"
done

# Cancel keeps every tab.
sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
sheet_pause
xdotool windowfocus --sync "$sheet" key Escape
wait_state /windows/0/tabs/0/alert null
sleep 0.3
[[ "$(state /windows/0/tabs | jq length)" == 3 ]] || fail "a tab closed after Cancel"
[[ "$(state /windows/0/tabs | jq -c '[.[].alert]')" == '[null,null,null]' ]] || fail "a second sheet followed"

stop_vorlix
