#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Profiles Typarium with perf (DWARF call stacks): its start-up on the real font collection,
# and the 5 characters typed after the 2 KB paste in 40 scripts there and after the 2 KB of
# rare characters on the slices of Unicode (perf records only while they are typed). Prints each profile's top entries, with the time in each function and in what it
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
    > /dev/null 2> >(quiet)
mkfifo "$out/control" "$out/ack"
typing() { # PROFILE FONTS_CONF TEXT
    FONTCONFIG_FILE=$2 "${session[@]}" env BENCH_PERF_CONTROL="$out/control" \
        BENCH_PERF_ACK="$out/ack" "${record[@]}" -D -1 --control "fifo:$out/control,$out/ack" \
        -o "$out/$1.data" -- "$bench/real_fonts_bench" paste "$3" > /dev/null 2> >(quiet)
}
typing typing "$sets/real/fonts.conf" "$sets/scripts.txt"
typing typing-slices "$sets/slices/fonts.conf" "$sets/slices/rare.txt"

# head ends the reports early.
set +o pipefail
for profile in startup typing typing-slices; do
    for kind in children no-children; do
        echo
        echo "$profile, $([[ $kind == children ]] && echo "with what each calls" || echo "self"):"
        perf report -i "$out/$profile.data" --stdio --$kind --sort dso,symbol -g none \
            --percent-limit 0.5 2> /dev/null | grep -v '\] 0x0000' | grep -E '^ +[0-9]' | head -n "$entries" |
            sed -E 's/ +- +- +$//'
    done
done
