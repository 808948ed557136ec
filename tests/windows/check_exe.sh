#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Typarium authors
# Checks the Windows build of Typarium as it ships: the exe as a file (a 64-bit Windows GUI
# program importing no DLL that Windows lacks, its icon and file properties), the zip's
# contents, and the real program under Wine (tests/windows/exe_session.py).
# usage: check_exe.sh BUILD_DIR EXE ZIP     (what scripts/build-windows.sh built and printed)
set -uo pipefail
build_dir=$(realpath "$1")
exe=$(realpath "$2")
zip=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$source_dir/tests/support/report.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The exe as a file.
description=$(file -b "$exe")
result "file calls typarium.exe a 64-bit Windows GUI program ($description)" \
    grep -q '^PE32+ executable (GUI) x86-64' <<< "$description"
beside=$(find "$(dirname "$exe")" -maxdepth 1 -iname '*.dll' | wc -l)
result "no DLL beside the exe" test "$beside" -eq 0

resources=$(/usr/bin/python3 - "$exe" "$version" "$source_dir/tests/support" 2>&1 << 'PYTHON'
import sys

import pefile

exe, version = sys.argv[1], sys.argv[2]
sys.path.insert(0, sys.argv[3])
from report import Report  # noqa: E402

pe = pefile.PE(exe)
report = Report()
check = report.check

# Only DLLs every 64-bit Windows has: no C++ runtime, no winpthread, no Qt. The
# api-ms-win-* names are API sets, which Windows (8 and later) maps to its own DLLs.
system = {"advapi32.dll", "comdlg32.dll", "d2d1.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
          "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
          "netapi32.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll",
          "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll",
          "winmm.dll", "ws2_32.dll", "wtsapi32.dll", "mpr.dll", "authz.dll", "uiautomationcore.dll",
          "rpcrt4.dll", "dcomp.dll", "shcore.dll", "crypt32.dll", "bcrypt.dll", "ntdll.dll",
          "api-ms-win-core-synch-l1-2-0.dll", "cfgmgr32.dll", "wininet.dll", "opengl32.dll",
          "secur32.dll", "iphlpapi.dll", "comctl32.dll", "usp10.dll", "msimg32.dll",
          "winspool.drv", "dnsapi.dll", "api-ms-win-core-winrt-l1-1-0.dll",
          "api-ms-win-core-winrt-string-l1-1-0.dll"}
imports = sorted(entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
print(f"imports: {', '.join(imports)}")
check(all(dll in system for dll in imports), "the exe imports Windows' own DLLs only",
      ", ".join(dll for dll in imports if dll not in system))

strings = {}
for info in getattr(pe, "FileInfo", []):
    for block in info:
        for table in getattr(block, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
check(strings.get("ProductName") == "Typarium", "the file properties name the product Typarium",
      repr(strings.get("ProductName")))
check(strings.get("ProductVersion") == version and strings.get("FileVersion") == version,
      f"the file properties give the version {version}",
      f"{strings.get('ProductVersion')!r}, {strings.get('FileVersion')!r}")
fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
numbers = ".".join(map(str, (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xffff,
                             fixed.FileVersionLS >> 16))) if fixed else None
check(numbers == version, "the numeric file version is the version", repr(numbers))
check(bool(strings.get("FileDescription")), "the file properties describe the program")
check("the Typarium authors" in strings.get("LegalCopyright", ""),
      "the copyright names the Typarium authors", repr(strings.get("LegalCopyright")))

# The icon group: the sizes Explorer and the taskbar pick from.
sizes = set()
resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
for kind in resources.entries if resources else []:
    if kind.id != pefile.RESOURCE_TYPE["RT_GROUP_ICON"]:
        continue
    for name in kind.directory.entries:
        for language in name.directory.entries:
            data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
            count = int.from_bytes(data[4:6], "little")
            for i in range(count):
                width = data[6 + 14 * i] or 256
                sizes.add(width)
check({16, 24, 32, 48, 256} <= sizes, "the exe's icon has 16 to 256 px images",
      f"sizes {sorted(sizes)}")
sys.exit(report.summary())
PYTHON
)
counted "$resources"

# The zip.
listing=$(unzip -Z1 "$zip")
top=$(basename "$zip" .zip)
for entry in typarium.exe LICENSE.txt README.txt licenses/Qt-LICENSE.LGPL3.txt \
    licenses/Qt-LICENSE.GPL3.txt licenses/Qt-third-party-notices.txt; do
    result "the zip holds $entry" grep -qx "$top/$entry" <<< "$listing"
done
unzip -q "$zip" -d "$work/unzipped"
result "the zip's exe is the built exe" cmp -s "$exe" "$work/unzipped/$top/typarium.exe"
result "the zip's LICENSE is the GPL version 3" \
    grep -q "GNU GENERAL PUBLIC LICENSE" "$work/unzipped/$top/LICENSE.txt"
# The bundled libraries this Qt was configured with (-qt-harfbuzz, -qt-pcre, -qt-zlib,
# -qt-libpng) and Qt's own double conversion.
for part in HarfBuzz PCRE2 zlib libpng Binary-Decimal; do
    result "the notices cover $part" \
        grep -qi "^- .*$part" "$work/unzipped/$top/licenses/Qt-third-party-notices.txt"
done

# The helper programs of the session, built with the exe (tests/windows/CMakeLists.txt): a
# plain Qt program, the GDI family lister and a UI Automation reader.
helpers=$build_dir/helpers
missing=""
for helper in minimal_qt list_families uia_probe; do
    [[ -f $helpers/$helper.exe ]] || missing+=" $helper.exe"
done
if [[ -z $missing ]] &&
    /usr/bin/python3 "$source_dir/tests/fonts/make_fixture_fonts.py" "$work/fonts" \
        > "$work/fonts.log" 2>&1; then
    session=$(/usr/bin/python3 "$here/exe_session.py" "$exe" "$helpers/minimal_qt.exe" \
        "$helpers/list_families.exe" "$helpers/uia_probe.exe" "$work/fonts")
    counted "$session"
else
    [[ -z $missing ]] && cat "$work/fonts.log"
    fail "the helper programs of the Wine session:${missing:- the fixture fonts not made}" \
        "(built with TYPARIUM_WINDOWS_TESTS=ON)"
fi

finish
