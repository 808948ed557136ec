#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Profiles Typarium on the real font collection with perf (DWARF call stacks): its start-up,
# and the 5 characters typed after the 2 KB paste in 40 scripts (perf records only while they
# are typed). Prints each profile's top entries, with the time in each function and in what it
# calls ("children") and in the function itself ("self").
# Run `bash bench/run.sh --real-fonts` first: it builds the benchmark and makes the font set.
# usage: profile-real-fonts.sh [ENTRIES]   (ENTRIES: how many of each list, 15 unless told)
set -euo pipefail
cd "$(dirname "$0")/.."
entries=${1:-15}
bash scripts/install-deps.sh profile
bench=$PWD/build-bench/bench
sets=$bench/font_sets
out=$PWD/build-bench/profiles
[[ -x $bench/real_fonts_bench && -e $sets/real/complete ]] ||
    { echo "run bash bench/run.sh --real-fonts first" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out"
export FONTCONFIG_FILE=$sets/real/fonts.conf QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
session=(xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" dbus-run-session --)
record=(perf record -q -F 2000 --call-graph dwarf,32768)
quiet() { grep -v "OpenType support missing for" >&2; }

# Once unprofiled, for the file cache.
"${session[@]}" "$bench/real_fonts_bench" startup > /dev/null 2> >(quiet)
"${session[@]}" "${record[@]}" -o "$out/startup.data" -- "$bench/real_fonts_bench" startup \
    2> >(quiet)
mkfifo "$out/control" "$out/ack"
"${session[@]}" env BENCH_PERF_CONTROL="$out/control" BENCH_PERF_ACK="$out/ack" \
    "${record[@]}" -D -1 --control "fifo:$out/control,$out/ack" -o "$out/typing.data" -- \
    "$bench/real_fonts_bench" paste "$sets/scripts.txt" 2> >(quiet)

for profile in startup typing; do
    for kind in children no-children; do
        echo
        echo "$profile, $( [[ $kind == children ]] && echo "with what each calls" || echo "self" ):"
        perf report -i "$out/$profile.data" --stdio --$kind --sort symbol -g none \
            --percent-limit 0.5 2> /dev/null | grep -E '^ +[0-9]' | head -n "$entries"
    done
done
