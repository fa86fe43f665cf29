#!/usr/bin/env bash
# Counts the gtest cases of a Windows test run from the lines wine-run.sh wrote (passed,
# failed, executable; one line per process) and prints them as the run's closing line.
# Fails when a case failed or when nothing ran.
set -u
file=${1:?usage: case-summary.sh CASES-FILE}
if [ ! -s "$file" ]; then
  echo "Cases: 0 passed, 0 failed"
  exit 1
fi
awk '
  { passed += $1; failed += $2; per[$3] += $1 + $2 }
  END {
    for (exe in per) printf "  %-28s %5d cases\n", exe, per[exe]
    printf "Cases: %d passed, %d failed\n", passed, failed
    exit (failed > 0 || passed == 0)
  }' "$file"
