#!/usr/bin/env bash
# Renders the main window offscreen into docs/window.png (as first shown,
# all black) and docs/window-running.png (during the alternation).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target lab3shot
mkdir -p docs
export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0
"$BUILD/tools/lab3shot" docs/window.png
"$BUILD/tools/lab3shot" docs/window-running.png start
echo "wrote docs/window.png and docs/window-running.png"
