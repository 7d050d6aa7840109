#!/usr/bin/env bash
# Fails when a C++ file changed against BASE (default: main, else HEAD) — committed on this
# branch, staged, unstaged or new and untracked — is not formatted as .clang-format says. Prints
# the files and the command that fixes them. Quietly does nothing without clang-format or git.
#   check-format.sh [BASE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null 2>&1 || exit 0
command -v git >/dev/null 2>&1 && git rev-parse --git-dir >/dev/null 2>&1 || exit 0

base=${1:-}
if [ -z "$base" ]; then
  if git rev-parse --verify -q main >/dev/null; then base=main; else base=HEAD; fi
fi
# Compare with where this branch left the base, so that the base's own new commits do not count.
from=$(git merge-base "$base" HEAD 2>/dev/null || echo "$base")

mapfile -t files < <({
  git diff --name-only --diff-filter=ACMR "$from" -- '*.cpp' '*.h'
  git ls-files --others --exclude-standard -- '*.cpp' '*.h'
} | sort -u)

bad=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
[ ${#bad[@]} -eq 0 ] && exit 0
echo "Not formatted as .clang-format says:" >&2
printf '  %s\n' "${bad[@]}" >&2
echo "Fix with: clang-format -i ${bad[*]}" >&2
exit 1
