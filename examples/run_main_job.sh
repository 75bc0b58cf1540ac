#!/usr/bin/env bash
# The README's main job: open-run-save on the bundled two-crossing project, then its full
# report as a Word document. It runs on a copy under the build tree, because the runs write
# beside the project and open-run-save saves it on exit; the committed example stays as it is.
set -euo pipefail
BUILD=${1:?build folder}
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "$BUILD" && pwd)
WORK="$BUILD/main_job"
mkdir -p "$WORK"
cp "$HERE/open_run_save/two_crossings.qv7" "$WORK/two_crossings.qv7"
# Batch modes never need a display.
env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/bin/qv7" -openrunsave "$WORK/two_crossings.qv7"
env -u DISPLAY -u WAYLAND_DISPLAY "$BUILD/bin/qv7" -buildfullreport GENERATE "$WORK/two_crossings.qv7"
echo
echo "Result tables:   $WORK/two_crossings.rst"
echo "Flow records:    $WORK/two_crossings.rsql"
echo "Profile series:  $WORK/two_crossings.plt"
echo "Full report:     $WORK/two_crossings.docx"
echo
echo "Crossing summaries:"
# The files use CR LF; print the crossing summary tables without the CR.
tr -d '\r' < "$WORK/two_crossings.rst" |
  awk '/^CrossingGUID:/ {print} /^Table: 0$/ {show=1} show {print} show && /^$/ {show=0}'
