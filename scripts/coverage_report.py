#!/usr/bin/env python3
"""Function coverage of the integer unit from gcov's counts.

Usage: coverage_report.py BUILD_DIR [FOLDER ...]

Runs gcov on every .gcda file of the bigint library in BUILD_DIR and prints,
per folder of bigint/, how many of its functions ran, then each function that
never ran (file, line, name). Inline functions count in every file that
compiled them; a function counts as run when any copy ran.
"""
import collections
import json
import os
import subprocess
import sys


def gcov_records(build, source_root):
    objects = os.path.abspath(os.path.join(build, "bigint", "CMakeFiles", "vorlane_bigint.dir"))
    for folder, _, files in os.walk(objects):
        for name in files:
            if not name.endswith(".gcda"):
                continue
            out = subprocess.run(
                ["gcov", "--json-format", "--stdout", "--demangled-names", os.path.join(folder, name)],
                cwd=folder, capture_output=True, text=True, check=True).stdout
            for line in out.splitlines():
                if line.strip():
                    yield json.loads(line)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    wanted = set(sys.argv[2:])
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "bigint"))
    functions = {}  # (file, line, name) -> ran
    for record in gcov_records(build, root):
        for f in record.get("files", []):
            path = os.path.abspath(f["file"]) if os.path.isabs(f["file"]) else os.path.abspath(
                os.path.join(record.get("current_working_directory", ""), f["file"]))
            if not path.startswith(root + os.sep):
                continue
            rel = os.path.relpath(path, root)
            for fn in f.get("functions", []):
                key = (rel, fn["start_line"], fn.get("demangled_name", fn["name"]))
                functions[key] = functions.get(key, False) or fn["execution_count"] > 0
    by_folder = collections.defaultdict(lambda: [0, 0])
    missed = []
    for (rel, line, name), ran in sorted(functions.items()):
        folder = rel.split(os.sep)[0] if os.sep in rel else "."
        if wanted and folder not in wanted:
            continue
        by_folder[folder][1] += 1
        if ran:
            by_folder[folder][0] += 1
        else:
            missed.append((rel, line, name))
    total_ran = sum(v[0] for v in by_folder.values())
    total = sum(v[1] for v in by_folder.values())
    print(f"{'folder':<12} {'functions run':>14}")
    for folder in sorted(by_folder):
        ran, all_ = by_folder[folder]
        print(f"{folder:<12} {ran:>6} of {all_:<6}")
    print(f"{'all':<12} {total_ran:>6} of {total:<6}")
    print()
    print("never run:" if missed else "every function ran")
    for rel, line, name in missed:
        print(f"  bigint/{rel}:{line}  {name}")


if __name__ == "__main__":
    main()
