#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks that every tool the build and the test command use is there, before anything is
# built, so a missing one is named at once rather than failing a test half an hour later.
# The tools are those of scripts/tools.txt.
set -euo pipefail
source "$(dirname "$0")/tools.sh"

count=0
missing=()
while read -r tool package; do
    case $tool in
        -) continue ;;
        python3:*) /usr/bin/python3 -c "import ${tool#python3:}" 2> /dev/null ;;
        *) command -v "$tool" > /dev/null ;;
    esac || missing+=("$tool ($package)")
    count=$((count + 1))
done < <(tools_for build; tools_for test)
if ((${#missing[@]})); then
    echo "missing for the tests: ${missing[*]}" >&2
    exit 1
fi
echo "tools for the tests: all $count present"
