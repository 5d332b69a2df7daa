#!/bin/sh
# under_xvfb.sh command...: runs the command on a private Xvfb display; ends with
# 77 (the tests' skip code) only where xvfb-run is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
# Parallel tests look for a free display from different numbers, so that two of
# them do not pick the same one.
exec xvfb-run -a -n $(( $$ % 500 + 100 )) -s "-screen 0 1024x768x24" "$@"
