# The application opens its window: one window, visible and active, where X
# has it; a grab of it is a PNG of its size; the process maps one core and
# one application image; quit ends it with status 0.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/visible true
wait_state /windows/0/active true
if control '{"cmd":"state"}' --get /state/windows/1 >/dev/null 2>&1; then fail "there is more than one window"; fi

geometry=$(control '{"cmd":"state"}' --get /state/windows/0/geometry)
read -r x y width height <<<"$(tr '[],' '   ' <<<"$geometry")"
window=$(xdotool search --sync --onlyvisible --class vorlix)
[[ $(wc -l <<<"$window") -eq 1 ]] || fail "X has these windows of class vorlix: $window"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$X $Y $WIDTH $HEIGHT" == "$x $y $width $height" ]] ||
  fail "X has the window at $X,$Y ${WIDTH}x$HEIGHT; the state says $geometry"

shot=$HOME/window.png
grab "$shot"
# A PNG's width and height: big-endian words at bytes 16 and 20.
read -r png_width png_height <<<"$(od -An -tu1 -j16 -N8 "$shot" |
  awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')"
[[ "$png_width $png_height" == "$width $height" ]] || fail "the grab is ${png_width}x$png_height"

for image in libnimbrel.so.1 libvorlix-gui.so; do
  copies=$(awk -v image="/$image" 'substr($6, length($6) - length(image) + 1) == image { print $6 }' \
    "/proc/$VORLIX_PID/maps" | sort -u)
  [[ $(wc -l <<<"$copies") -eq 1 && -n "$copies" ]] || fail "the process maps $image as: ${copies:-nothing}"
done

stop_vorlix
