#!/usr/bin/env bash
# The committed samples must be exactly what their generator writes: each is compared with a fresh run, and a
# photometric file that the generator no longer writes fails too. The program's path ($1) is not needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

python3 "$root/scripts/make_samples.py" "$fresh" >/dev/null

status=0
for file in "$fresh"/*; do
    name=${file##*/}
    if ! cmp -s "$file" "$root/samples/$name"; then
        echo "samples/$name differs from what scripts/make_samples.py writes" >&2
        status=1
    fi
done
for file in "$root"/samples/*.ies "$root"/samples/*.ldt; do
    [ -e "$file" ] || continue
    if [ ! -e "$fresh/${file##*/}" ]; then
        echo "samples/${file##*/} is not written by scripts/make_samples.py" >&2
        status=1
    fi
done
exit $status
