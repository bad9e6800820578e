#!/usr/bin/env bash
# The game in a real window under a virtual X display, played as a person plays it: first with
# the mouse (hold GAS, press JUMP, wait for the end panel, click RESTART), then with the keyboard
# (hold Space, press Enter, wait for the end panel, press R). After each restart a screenshot of
# the X display must show the pre-play panel again and no end panel.
#   smoke.sh GAME_BINARY WORK_DIR
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
log="$work/game.log"

fail() {
  echo "smoke: $*" >&2
  [ -f "$log" ] && tail -n 40 "$log" >&2
  exit 1
}

# Xvfb picks a free display number itself and writes it to the given descriptor.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

SDL_AUDIODRIVER=dummy "$game" --scene 1 --data-dir "$work/data" --lang en --max-seconds 200 \
  --stats-json "$work/stats.json" > "$log" 2>&1 &
game_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Stickman Hurtle" | head -n1) || fail "no window"
xdotool windowfocus --sync "$window" || true
sleep 2

# Where the controls sit on a 1280 x 720 window (content/ui/HudLayout.h; X counts y downward).
GAS="1120 674"
JUMP="160 674"
RESTART="478 584"

pixel() {  # the colour at x y of the X display, as r,g,b
  xwd -root -silent | convert xwd:- -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
near() {  # near r,g,b R,G,B: each channel within 24
  local IFS=, a b c x y z d
  read -r a b c <<< "$1"
  read -r x y z <<< "$2"
  for d in $((a - x)) $((b - y)) $((c - z)); do (( d < 25 && d > -25 )) || return 1; done
}
runs() { if [ -f "$work/stats.json" ]; then grep -c '"airTime"' "$work/stats.json" || true; else echo 0; fi; }
wait_runs() {  # wait_runs N: until N runs are written (the end panel is up)
  for _ in $(seq 1200); do [ "$(runs)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "run $1 did not end"
}
# The pre-play panel is back: the green GAS button at its place, no end panel in the middle
# (polled: a loaded machine may take a while to reload the level).
expect_preplay() {
  local gas centre
  for _ in $(seq 60); do
    sleep 0.5
    xwd -root -silent | convert xwd:- "$work/$1.png"
    gas=$(pixel 1120 674)
    centre=$(pixel 640 300)
    if near "$gas" "67,160,71" && ! near "$centre" "38,50,56"; then
      echo "smoke: $1 restarted the level"
      return 0
    fi
  done
  fail "$1: no pre-play panel after the restart (GAS $gas, centre $centre), see $work/$1.png"
}
# First pass: the mouse.
xdotool mousemove $GAS mousedown 1
sleep 1.5
xdotool mouseup 1 mousemove $JUMP mousedown 1
sleep 0.3
xdotool mouseup 1 mousemove $GAS mousedown 1
wait_runs 1  # the gas is held through the flight, as a player's finger may be
xdotool mouseup 1
sleep 1
xwd -root -silent | convert xwd:- "$work/end-mouse.png"
xdotool mousemove $RESTART click 1
expect_preplay restart-mouse

# Second pass: the keyboard.
xdotool keydown space
sleep 1.5
xdotool key Return
wait_runs 2
xdotool keyup space
sleep 1
xwd -root -silent | convert xwd:- "$work/end-keyboard.png"
xdotool key r
expect_preplay restart-keyboard
grep -q "is not in the resource folder" "$log" && fail "a resource is missing"
exit 0
