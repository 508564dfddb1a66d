#!/usr/bin/env bash
# Drives the windowed game under Xvfb with xdotool. Usage: window_input.sh BRIXVALE DIR steer|pause
# Writes DIR/report.json; the test reads where the vehicle ended and whether the run was paused.
set -euo pipefail
bin=$1 dir=$2 what=$3
export SDL_AUDIODRIVER=dummy
"$bin" --seed 1 --scene BRXRun --seconds 6 --save-dir "$dir" --report "$dir/report.json" > "$dir/out.txt" 2>&1 &
pid=$!
wid=$(xdotool search --sync --onlyvisible --name '^Brixvale$' | head -n 1)
xdotool mousemove --window "$wid" 640 360
sleep 1.8  # the start roll is over
xdotool windowfocus "$wid"  # no window manager gives it the keyboard
case "$what" in
  steer)
    # Held again and again to the end, so that a slow start on a busy machine cannot swallow it.
    while kill -0 "$pid" 2> /dev/null; do
      xdotool keydown Right
      sleep 0.8
      xdotool keyup Right
      sleep 0.05
    done
    wait "$pid"
    exit 0
    ;;
  pause)
    # The pause control sits at the top right of the 1280×720 canvas. Clicked again and again (once
    # paused, the pause screen takes the clicks), so that a slow start cannot swallow it.
    # The window closes a little before the process ends: a click that finds it gone ends the loop.
    while kill -0 "$pid" 2> /dev/null; do
      xdotool mousemove --window "$wid" 1240 150 click 1 2> /dev/null || break
      sleep 0.7
    done
    wait "$pid"
    exit 0
    ;;
esac
wait "$pid"
