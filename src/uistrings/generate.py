"""Makes named constants of the text tables, and refuses a number or name that is used twice.

    generate.py TABLES OUTPUT     writes OUTPUT/<table>.h and OUTPUT/by_number.inc
    generate.py TABLES OUTPUT NS  the same, with the constants in namespace NS instead of msg
    generate.py --check TABLES    only checks

A line of a table is a number (decimal or 0x), a name and the wording, separated by blanks; "#"
begins a comment line. The wording has fmt fields ("{}") for its inserts and \\n, \\r, \\t or \\\\
for those characters; put it in double quotes when it begins or ends with a blank.
"""
import re
import string
import sys
from pathlib import Path
from typing import NamedTuple

LINE = re.compile(r"(\d+|0x[0-9A-Fa-f]+)\s+([A-Z]\w*)\s+(\S.*)")


class Text(NamedTuple):
    number: int
    name: str
    wording: str
    place: str

    def inserts(self):
        fields = [field for _, field, _, _ in string.Formatter().parse(self.wording)
                  if field is not None]
        return len(set(fields)) if all(fields) else len(fields)

    def literal(self):
        escaped = re.sub(r'\\[nrt\\]|["\\]', lambda m: m[0].rjust(2, "\\"), self.wording)
        return f'"{escaped}"'


def read_table(path):
    for index, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        match = LINE.fullmatch(line)
        if not match:
            sys.exit(f"{path}:{index}: expected a number, a name and a wording")
        wording = match[3]
        if re.fullmatch(r'"[^"]*"', wording):
            wording = wording[1:-1]
        yield Text(int(match[1], 0), match[2], wording, f"{path}:{index}")


def refuse_clashes(texts):
    first_use = {}
    clashes = []
    for text in texts:
        for key in (text.number, text.name):
            first = first_use.setdefault(key, text)
            if first is not text:
                clashes.append(f"{text.place}: {key} is already used at {first.place}")
    if clashes:
        sys.exit("\n".join(clashes))


def write_if_changed(path, lines):
    content = "\n".join(lines) + "\n"
    if not path.exists() or path.read_text(encoding="utf-8") != content:
        path.write_text(content, encoding="utf-8")


def header(texts, namespace="msg"):
    yield from ("#pragma once", '#include "uistrings/text.h"', f"namespace {namespace} {{")
    for text in texts:
        yield (f"inline constexpr uistrings::Text<{text.inserts()}> {text.name}"
               f"{{{text.number}u, {text.literal()}}};")
    yield "}"


def main(first, second, namespace="msg"):
    check_only = first == "--check"
    folder = Path(second if check_only else first)
    tables = {path.stem: list(read_table(path)) for path in sorted(folder.glob("*.txt"))}
    texts = [text for table in tables.values() for text in table]
    refuse_clashes(texts)
    if check_only:
        return
    output = Path(second)
    output.mkdir(parents=True, exist_ok=True)
    for name, table in tables.items():
        write_if_changed(output / f"{name}.h", header(table, namespace))
    write_if_changed(output / "by_number.inc",
                     (f"{{{text.number}u, {text.literal()}}}," for text in sorted(texts)))


if __name__ == "__main__":
    main(*sys.argv[1:])
