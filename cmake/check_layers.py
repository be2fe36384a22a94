"""check_layers.py SRC: no folder includes a higher layer, nor two of one layer each other."""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include "([a-z]+)/', re.M)


def main(source):
    lines = Path(__file__).with_name("layers.txt").read_text().splitlines()
    layers = {folder: layer for layer, line in enumerate(lines) for folder in line.split()}
    uses = {}
    faults = []
    for path in sorted(p for p in source.rglob("*") if p.suffix in (".h", ".cpp")):
        parts = path.relative_to(source).parts
        if parts[0] not in layers:
            faults.append(f"{path}: {parts[0]}/ is not in cmake/layers.txt")
            continue
        for used in set(INCLUDE.findall(path.read_text())) & layers.keys() - {parts[0]}:
            # The generated text constants are headers only, and belong to every layer.
            if used != "uistrings":
                uses.setdefault((parts[0], used), path)
    for (user, used), path in uses.items():
        if layers[used] > layers[user]:
            faults.append(f"{path}: {user}/ may not include {used}/, which lies higher")
        elif layers[used] == layers[user] and (used, user) in uses:
            faults.append(f"{path}: {user}/ and {used}/ include each other")
    return "\n".join(faults) or None


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
