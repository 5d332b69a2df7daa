#!/bin/sh
# under_xvfb.sh command...: runs the command on a private Xvfb display; ends with
# 77 (the tests' skip code) only where xvfb-run is not installed.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed"; exit 77; }
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
