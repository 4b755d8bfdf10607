# The Queue panel's model of the real window, driven through the control
# socket: with auto-run on, a command queued for the idle pane runs at once;
# one queued while a command runs waits as the pane's head, also in the
# pane's "queue" read-out; the shell's report that a command finished (OSC
# 133 C, then D with code 0) types it, and the list is empty again. SHOT,
# when set, names a file for a grab of the window at the end.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

panel() { control "{\"cmd\":\"panes\",\"op\":\"queuePanel\"$1}"; }

answer=$(panel ',"autoRun":true,"pressEnter":true,"stopOnError":false,"draft":"echo q-$((1+1))","enqueue":true')
[[ $(jq -c .entries <<<"$answer") == '[]' ]] || fail "the command was not typed at once: $answer"
wait_row "q-2"
wait_prompt

# Busy with sleep, the pane keeps what is queued.
type_line "sleep 2"
sleep 0.3
answer=$(panel ',"draft":"echo second-$((2+2))","enqueue":true')
[[ $(jq -c '[.entries[] | [.text, .position]]' <<<"$answer") == '[["echo second-$((2+2))",1]]' ]] ||
  fail "the waiting command is not the pane's head: $answer"
[[ $(jq -r .targetLabel <<<"$answer") != "" ]] || fail "the panel names no target pane: $answer"
[[ $(pane /queue/texts | jq -c .) == '["echo second-$((2+2))"]' ]] || fail "the pane's queue reads $(pane /queue)"
wait_prompt

xdotool type --delay 15 "printf '\\033]133;C\\007'; printf '\\033]133;D;0\\007'"
xdotool key Return
wait_row "second-4"
wait_state /windows/0/tabs/0/panes/0/queue/entries 0
[[ $(panel '' | jq -c .entries) == '[]' ]] || fail "the panel still lists $(panel '')"
[[ $(panel '' | jq -c .abortNotice) == 'null' ]] || fail "the panel shows an abort notice"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
