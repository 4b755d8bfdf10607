# A pane's newest output is kept on disk: a few seconds after the pane goes
# quiet its raw output is in "scrollback/<PANE-ID>.vt" of the data folder
# (the folder 0700, the file 0600), and what it printed just before a quit
# (SIGTERM, which goes through the application's own end) is written by
# the quit itself and stays after it. SHOT, when set, names a file for a
# grab of the window before the quit.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
# The saved file holds TEXT, within SECONDS.
wait_saved() {
  local text=$1 seconds=$2 deadline=$((SECONDS + $2))
  until [[ -f "$file" ]] && grep -qF -- "$text" "$file"; do
    ((SECONDS < deadline)) || fail "'$text' is not in $file after ${seconds}s"
    sleep 0.1
  done
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
pane_id=$(state /windows/0/tabs/0/panes/0/id)
folder=$XDG_DATA_HOME/vorlix/scrollback
file=$folder/$pane_id.vt

type_line 'echo saved-when-quiet'
wait_row saved-when-quiet
# Saved at the first 3-second tick after 3 quiet seconds.
wait_saved saved-when-quiet 8
[[ "$(stat -c %a "$folder")" == 700 ]] || fail "the scrollback folder has mode $(stat -c %a "$folder")"
[[ "$(stat -c %a "$file")" == 600 ]] || fail "$file has mode $(stat -c %a "$file")"
grep -q $'saved-when-quiet\r$' "$file" || fail "$file does not hold the raw output, CR LF included"

type_line 'echo written-by-the-quit'
wait_row written-by-the-quit
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
kill -TERM "$VORLIX_PID"
status=0
wait "$VORLIX_PID" || status=$?
VORLIX_PID=
((status == 0)) || fail "the application ended with status $status"
[[ -f "$file" ]] || fail "the quit left no scrollback file"
grep -qF written-by-the-quit "$file" || fail "the quit did not write the pane's last output"
echo "ok"
