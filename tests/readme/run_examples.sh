#!/usr/bin/env bash
# Runs every `groundwork run ...` example of README.md headless, as a reader would paste it, and
# checks that the README describes exactly the scenes `groundwork scenes` lists (a "### "NAME""
# heading each). A placeholder DIR in an example becomes a fresh folder.
#   tests/readme/run_examples.sh [PATH/TO/groundwork]
set -euo pipefail
cd "$(dirname "$0")/../.."
bin=${1:-build/dev/app/groundwork}
[ -x "$bin" ] || { echo "readme: no $bin (build first)" >&2; exit 1; }
bindir=$(cd "$(dirname "$bin")" && pwd)
export PATH="$bindir:$PATH"
status=0
examples=$(grep -o '`groundwork run [^`]*`' README.md | tr -d '`' | sort -u)
[ -n "$examples" ] || { echo "readme: no groundwork run examples found" >&2; exit 1; }
while IFS= read -r example; do
  store=$(mktemp -d)
  cmd=${example//DIR/$store}
  case "$cmd" in *--store*) ;; *) cmd="$cmd --store $store" ;; esac
  if out=$(bash -c "$cmd" 2>&1); then
    echo "readme: ok: $example"
  else
    echo "readme: FAILED: $example" >&2
    echo "$out" | tail -n 5 >&2
    status=1
  fi
  rm -rf "$store"
done <<<"$examples"
# The scenes the README describes are the scenes there are.
listed=$("$bin" scenes | sort)
described=$(grep -E '^### "' README.md | grep -oE '"[^"]+"' | tr -d '"' | sort -u)
if [ "$listed" != "$described" ]; then
  echo "readme: the scene headings differ from groundwork scenes:" >&2
  diff <(echo "$listed") <(echo "$described") >&2 || true
  status=1
fi
exit $status
