#!/usr/bin/env bash
# scripts/strays.sh in a repository of its own: a file a run leaves behind fails the check and is
# named; files there before, ignored ones and the build folder do not.
#   strays_test.sh STRAYS_SH WORKDIR
set -euo pipefail
strays=$1 work=$2
rm -rf "$work" && mkdir -p "$work/tree" && cd "$work/tree"
git init -q . && printf '/build*/\n*.log\n' > .gitignore && git add .gitignore
git -c user.name=t -c user.email=t@t commit -qm start
touch mine.txt                       # a maintainer's own, there before the run
"$strays" list > ../before.txt
mkdir -p build && touch build/shot.png run.log
"$strays" check ../before.txt || { echo "FAIL: files the build folder and ignores hold were counted"; exit 1; }
touch level2-bg1.png && mkdir -p sub && touch sub/left.json
if out=$("$strays" check ../before.txt 2>&1); then echo "FAIL: a file left behind passed"; exit 1; fi
for f in level2-bg1.png sub/left.json; do
  grep -qF "  $f" <<<"$out" || { echo "FAIL: $f not named in: $out"; exit 1; }
done
if grep -qF mine.txt <<<"$out"; then echo "FAIL: a file there before was named"; exit 1; fi
echo ok
