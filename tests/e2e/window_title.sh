# The tab's title follows its focused pane: the title the shell sets, with
# the bell's mark in front while the pane rings and "bell-features" has the
# title; the tab's tooltip is the folder the shell reports.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "bell-features = title" >"$config"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
type_line "printf '\\033]2;p11-title\\007'"
wait_state /windows/0/tabs/0/title "p11-title"
type_line "printf '\\a'"
wait_state /windows/0/tabs/0/bell true
wait_state /windows/0/tabs/0/title "🔔 p11-title"
# The shell reports no folder by itself.
type_line "cd /tmp; printf '\\033]7;file://localhost/tmp\\007'"
wait_state /windows/0/tabs/0/tooltip "/tmp"
stop_vorlix
