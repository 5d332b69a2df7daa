#!/usr/bin/env bash
# with-cluster.sh STATE_DIR command...: runs the command with the test cluster's
# connection settings in its environment.
set -eu
state_dir=$1; shift
if [ ! -f "$state_dir/env" ]; then
  echo "with-cluster.sh: the test cluster is not running (no $state_dir/env)" >&2
  exit 1
fi
. "$state_dir/env"
exec "$@"
