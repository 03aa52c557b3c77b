#!/usr/bin/env bash
# The README says what the game does not do yet and what is built: every level the one list
# builds (levels/levels.cmake) is named with its road (one built in part, with no road yet, is
# said to be unfinishable), and no sentence calls it not built.
#   readme_test.sh ROOT
set -euo pipefail
root=$1
readme=$root/README.md
built=$(sed -n 's/^game_level(\([0-9][0-9]*\) .*/\1/p' "$root/levels/levels.cmake")
[ -n "$built" ] || { echo "FAIL: no game_level lines in levels/levels.cmake"; exit 1; }
text=$(tr '\n' ' ' < "$readme")
fail=0
for n in $built; do
  if [ -f "$root/tests/scripts/level$n-playthrough.play" ]; then
    grep -qF "level$n-playthrough.play" <<<"$text" || { echo "FAIL: the README names no road of level $n"; fail=1; }
  else
    # built in part, with no road yet: the README says it cannot be finished
    grep -qE "Level $n [^.]*cannot be finished" <<<"$text" ||
      { echo "FAIL: level $n has no road and the README does not say it cannot be finished"; fail=1; }
  fi
  # where it names level folders one by one, it names each built level's
  if grep -qE 'levels/level[0-9]+/' <<<"$text" && ! grep -qF "levels/level$n/" <<<"$text"; then
    echo "FAIL: the README names level folders but not levels/level$n/"; fail=1
  fi
  # "Levels A to B are not built", "Level N is not built"
  while read -r a b; do
    [ -n "$a" ] || continue
    if [ "$n" -ge "$a" ] && [ "$n" -le "${b:-$a}" ]; then echo "FAIL: the README calls level $n not built"; fail=1; fi
  done < <(grep -oE "Levels? [0-9]+( to [0-9]+)? (is|are) not built" <<<"$text" | sed -E 's/Levels? ([0-9]+)( to ([0-9]+))? .*/\1 \3/')
done
[ $fail -eq 0 ] && echo ok
exit $fail
