# After the build's desktop entry is installed for the user, vorlix:// links
# go to VORLIX; Edit › Set as Default Terminal makes it the desktop's
# application for shell scripts, and the next opening of the menu shows the
# item disabled.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
item_enabled() { state /menus | jq -c '.[] | select(.title == "Edit") | .items[] | select(.title? == "Set as Default Terminal") | .enabled'; }

"$(dirname "$0")/../../scripts/install-desktop-entry" "$(dirname "$(dirname "$VORLIX")")" >/dev/null ||
  fail "the desktop entry does not install"
[[ "$(xdg-mime query default x-scheme-handler/vorlix)" == vorlix.desktop ]] ||
  fail "vorlix:// links go to $(xdg-mime query default x-scheme-handler/vorlix)"

start_vorlix
wait_state /windows/0/visible true
[[ "$(item_enabled)" == true ]] || fail "Set as Default Terminal is not offered: $(item_enabled)"
control '{"cmd":"menu","path":["Edit","Set as Default Terminal"]}' >/dev/null || fail "the menu item does not run"
scripts_handler() { [[ "$(xdg-mime query default application/x-shellscript)" == vorlix.desktop ]]; }
wait_for "shell scripts do not go to VORLIX" scripts_handler
disabled() { [[ "$(item_enabled)" == false ]]; }
wait_for "Set as Default Terminal is still offered" disabled
stop_vorlix
