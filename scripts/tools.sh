# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Reads scripts/tools.txt. Source it; then `tools_for NEED` prints "tool package" for each line
# whose needs include NEED.
tools_list=$(dirname "${BASH_SOURCE[0]}")/tools.txt

tools_for() {
    local need tool package
    while read -r need tool package; do
        if [[ -n $need && $need != \#* && ,$need, == *,$1,* ]]; then
            echo "$tool $package"
        fi
    done < "$tools_list"
}
