#!/usr/bin/env bash
# Builds the game and the signed sample packages of levels 10-13, serves them on 127.0.0.1
# and starts the game pointed at that server. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target gloamfen level10_package level11_package level12_package level13_package
port=${PORT:-8765}
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/levelserver >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 0.5
./build/gloamfen --level-server "http://127.0.0.1:$port" "$@"
