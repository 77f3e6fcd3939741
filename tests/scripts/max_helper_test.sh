#!/usr/bin/env bash
# The 3ds Max helper script cannot run here, so what can be seen without 3ds Max is checked on its text: it is 8-bit
# ASCII with CR LF line ends (it is installed byte for byte); its command and message numbers are the ones that the
# program sends and handles; its brackets balance outside strings and comments; every Candorix name that it uses
# (in code, or in a callback's text) is defined in it, and every control that it reaches through a dialog exists in
# that dialog; it reads and writes each settings key; and its toolbar actions use each icon of the strips once.
# The program's path ($1) is not needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

python3 - "$root/resources/helper/Candorix.ms" "$root/resources/helper/toolbar_16i.bmp" <<'EOF'
import re, struct, sys

script_path, strip_path = sys.argv[1:]
with open(script_path, "rb") as file:
    raw = file.read()
problems = []

if any(b > 126 or (b < 32 and b not in (9, 10, 13)) for b in raw):
    problems.append("the script holds bytes other than printable ASCII, tabs and line ends")
if raw.replace(b"\r\n", b"").count(b"\r") or raw.replace(b"\r\n", b"").count(b"\n") or not raw.endswith(b"\r\n"):
    problems.append("the script's lines do not all end in CR LF")
text = raw.decode("ascii", "replace").replace("\r\n", "\n")


def split(source):
    """The code with every string and comment blanked out (line breaks kept), and the strings' contents."""
    code, strings = [], []
    i, line = 0, 1
    while i < len(source):
        c = source[i]
        if source.startswith("--", i):
            end = source.find("\n", i)
            i = len(source) if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            if end < 0:
                problems.append(f"line {line}: a block comment that never ends")
                break
            code.append("\n" * source.count("\n", i, end))
            line += source.count("\n", i, end)
            i = end + 2
        elif c == '"' or source.startswith('@"', i):
            verbatim = c == "@"
            j = i + (2 if verbatim else 1)
            value = []
            while j < len(source) and source[j] != '"':
                if source[j] == "\\" and not verbatim:
                    j += 1
                if j < len(source):
                    value.append(source[j])
                j += 1
            if j >= len(source):
                problems.append(f"line {line}: a string that never ends")
                break
            strings.append("".join(value))
            code.append(' "" ' + "\n" * source.count("\n", i, j))
            line += source.count("\n", i, j)
            i = j + 1
        else:
            code.append(c)
            line += c == "\n"
            i += 1
    return "".join(code), strings


code, strings = split(text)

# Brackets, with the line of each one that is left open or closed wrongly.
pairs = {")": "(", "]": "[", "}": "{"}
stack = []
for number, row in enumerate(code.split("\n"), 1):
    for c in row:
        if c in "([{":
            stack.append((c, number))
        elif c in pairs:
            if not stack or stack[-1][0] != pairs[c]:
                problems.append(f"line {number}: {c!r} closes nothing open")
                stack = []
                break
            stack.pop()
for c, number in stack:
    problems.append(f"line {number}: {c!r} is never closed")

# The numbers of the link, as the program sends and handles them.
expected = {
    "CMD_IES_ENDOPERATION": 0, "CMD_IES_HANDLE": 1, "CMD_IES_CONNECTED": 2, "CMD_IES_DISCONNECT": 3,
    "CMD_IES_SERVER_READY": 4, "CMD_IES_RECIEVEFILE": 5, "CMD_IES_PRBAR": 6, "CMD_IES_HIDE": 7, "CMD_IES_SHOW": 8,
    "CMD_IES_ECHO": 9, "WM_IES_RECONNECTION": 2001, "WM_IES_ACCEPT_CONNECTION": 2002, "WM_IES_SENDFILE": 2003,
    "WM_IES_DISCONNECT": 2004, "WM_IES_HIDE": 2005, "WM_IES_SHOW": 2006, "WM_IES_ECHO": 2007,
}
found = {}
for name, value in re.findall(r"^global\s+((?:CMD|WM)_IES_\w+)\s*=\s*(\d+)", code, re.M | re.I):
    if name.upper() in found:
        problems.append(f"{name} is given a value twice")
    found[name.upper()] = int(value)
if found != expected:
    for name in sorted(set(found) | set(expected)):
        if found.get(name) != expected.get(name):
            problems.append(f"{name} is {found.get(name)}, the program uses {expected.get(name)}")
for name in ("CMD_IES_HANDLE", "CMD_IES_CONNECTED", "CMD_IES_DISCONNECT", "CMD_IES_SERVER_READY",
             "CMD_IES_RECIEVEFILE", "CMD_IES_PRBAR", "CMD_IES_HIDE", "CMD_IES_SHOW", "CMD_IES_ECHO"):
    if not re.search(rf"\(\s*{name}\s*\)\s*:", code):
        problems.append(f"the command dispatch has no case for {name}")
for name in ("WM_IES_ACCEPT_CONNECTION", "WM_IES_SENDFILE", "WM_IES_DISCONNECT", "WM_IES_HIDE", "WM_IES_ECHO"):
    if len(re.findall(rf"\b{name}\b", code)) < 2:
        problems.append(f"{name} is never sent")
for needed in ("Candorix Helper ID:", "/server:", "CandorixMAX.ini"):
    if needed not in strings:
        problems.append(f"the script has no string {needed!r}")

# MAXScript takes an unknown name for an undefined global, so a misspelt name fails only when it runs.
defined = {name.lower() for name in re.findall(
    r"^\s*(?:fn|function|global|struct|rollout|macroScript)\s+(\w+)", code, re.M | re.I)}
used = set(re.findall(r"(?<![.\w#])(Candorix\w*)", code))
used |= {name for value in strings for name in re.findall(r"^(Candorix\w*)\(\)$", value)}
for name in sorted(used):
    if name.lower() not in defined:
        problems.append(f"{name} is used but never defined")

# Controls reached through a dialog's name.
controls = {}
for match in re.finditer(r"^rollout\s+(\w+)\b[^\n]*\n\(\n(.*?)^\)", code, re.M | re.S | re.I):
    controls[match.group(1).lower()] = {name.lower() for name in re.findall(
        r"^\s+(?:edittext|label|progressBar|button|timer|groupBox|spinner|checkbox)\s+(\w+)", match.group(2),
        re.M | re.I)}
for dialog, member in re.findall(r"(?<![.\w])(\w+Rollout)\.(\w+)", code):
    known = controls.get(dialog.lower())
    if known is None:
        problems.append(f"{dialog} is no dialog of the script")
    elif member.lower() not in known | {"title", "open"}:
        problems.append(f"{dialog} has no control {member}")

# Each key of the settings file is read and written, under its section.
for section, key in (("server", "path"), ("server", "timefailed"), ("server", "autoload"), ("server", "silentload"),
                     ("server", "followsel"), ("web", "switchweb"), ("web", "cstshadows"), ("web", "warning")):
    pattern = rf'"{section}"\s+"{key}"'
    if not re.search(r"(?:getINISetting|CandorixRead\w+)\s+\w+\s+" + pattern, text):
        problems.append(f"[{section}] {key} is never read")
    if not re.search(r"setINISetting\s+\w+\s+" + pattern, text):
        problems.append(f"[{section}] {key} is never written")

# The actions' icons: each icon of the strips once, counted from 1.
with open(strip_path, "rb") as file:
    width, height = struct.unpack_from("<ii", file.read(26), 18)
icons = [int(n) for n in re.findall(r'icon:\s*#\(\s*"Candorix"\s*,\s*(\d+)\s*\)', text)]
if sorted(icons) != list(range(1, width // height + 1)):
    problems.append(f"the actions use the icons {sorted(icons)}, the strips hold {width // height}")
for header in re.findall(r"^macroScript\s+\w+(.*?)^\(", text, re.M | re.S | re.I):
    if 'category:"Candorix"' not in header:
        problems.append("a toolbar action outside the category Candorix")

for problem in problems:
    print(f"resources/helper/Candorix.ms: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
