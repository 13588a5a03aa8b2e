#!/usr/bin/env bash
# Renders the main window offscreen into docs/window.png (as first shown,
# all black), docs/window-running.png (during the alternation) and
# docs/window-running-safe.png (the same in the colour-safe inks), and
# docs/diagram-window.png (the live timing diagram beside it, paused).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build  # the plain preset's folder
[ -f "$BUILD/build.ninja" ] || cmake --preset plain
cmake --build "$BUILD" --target lab3shot
mkdir -p docs
export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0
"$BUILD/tools/lab3shot" docs/window.png
"$BUILD/tools/lab3shot" docs/window-running.png start
"$BUILD/tools/lab3shot" docs/window-running-safe.png start safe
"$BUILD/tools/lab3shot" docs/diagram-window.png diagram
echo "wrote docs/window.png, docs/window-running.png, docs/window-running-safe.png and docs/diagram-window.png"
