#!/usr/bin/env bash
# Renders the README's example timing diagram: lab3-trace writes the SVG of a
# scripted run, rsvg-convert makes the PNG the README shows.
#   tools/timing-diagram.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."

cmake --build "$build" --target lab3-trace
echo "0 start; 1000 speed 200; 3000 stop; 3500 end" | "$build/lab3-trace/lab3-trace" - -o docs/timing-diagram.svg
rsvg-convert -w 1200 -b white -o docs/timing-diagram.png docs/timing-diagram.svg
