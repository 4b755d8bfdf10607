# The pane's grid follows its window: after each of two window sizes the
# shell's `stty size` prints the grid the state shows. Run again with Qt
# scaling by two at the same logical sizes, the grids are the same and the
# pane's scale is 2. RESIZE_SHOT, when set, names a file for a grab of the
# last window.
source "$(dirname "$0")/lib.sh"

# Both fit the virtual screen at twice their size.
sizes=("480 300" "620 380")
grids=()

# The grid after each size, at Qt scale $1.
grids_at() {
  local scale=$1 window size width height before columns rows
  QT_SCALE_FACTOR=$scale start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
  focus_window
  window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  for size in "${sizes[@]}"; do
    read -r width height <<<"$size"
    before=$(pane /grid)
    xdotool windowsize --sync "$window" $((width * scale)) $((height * scale))
    local deadline=$((SECONDS + 10))
    while [[ "$(pane /grid)" == "$before" ]]; do
      ((SECONDS < deadline)) || fail "the grid stays $before at $size points, scale $scale"
      sleep 0.1
    done
    read -r columns rows <<<"$(json_numbers "$(pane /grid)")"
    xdotool type --delay 30 "stty size"
    xdotool key Return
    wait_row "$rows $columns"
    grids+=("$scale: $columns x $rows")
  done
  awk -v got="$(pane /scale)" -v want="$scale" 'BEGIN { exit !(got == want) }' ||
    fail "the pane's scale is $(pane /scale), not $scale"
  [[ -z "${RESIZE_SHOT:-}" ]] || grab "$RESIZE_SHOT"
  stop_vorlix
}

grids_at 1
grids_at 2
for ((i = 0; i < ${#sizes[@]}; ++i)); do
  single=${grids[i]#*: } double=${grids[i + ${#sizes[@]}]#*: }
  [[ "$single" == "$double" ]] || fail "at ${sizes[i]} points the grid is $single, but $double at scale 2"
done
printf '%s\n' "${grids[@]}"
