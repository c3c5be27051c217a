#!/usr/bin/env bash
# Every C++ file of the tree is as clang-format (.clang-format at the root) writes it; prints the files that
# are not and fails. `scripts/check_format.sh --fix` formats them in place. A few seconds on all cores.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$QX_ROOT"
mode=check
[ "${1:-}" = "--fix" ] && mode=fix
files="$(mktemp)"
trap 'rm -f "$files"' EXIT
git ls-files -- '*.h' '*.cpp' >"$files"
if [ "$mode" = fix ]; then
  xargs -P "$(nproc)" -n 40 clang-format -i <"$files"
  exit 0
fi
bad="$(xargs -P "$(nproc)" -I{} sh -c 'clang-format --dry-run -Werror "{}" >/dev/null 2>&1 || echo "{}"' <"$files")"
if [ -n "$bad" ]; then
  echo "$bad" | sed 's/^/check_format: not formatted: /'
  echo "check_format: $(echo "$bad" | wc -l) files; scripts/check_format.sh --fix formats them"
  exit 1
fi
echo "check_format: all $(wc -l <"$files") C++ files formatted"
