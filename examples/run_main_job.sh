#!/usr/bin/env bash
# The README's main job: runs the most end-to-end capability on a bundled example.
set -euo pipefail
BUILD=${1:?build folder}
HERE=$(cd "$(dirname "$0")" && pwd)
"$BUILD/bin/channel_demo" "$HERE/channel_demo/trapezoid.chc"
