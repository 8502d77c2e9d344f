#!/usr/bin/python3
"""The chart script on the committed sample of benchmark results.

    check_plot.py PLOT_SCRIPT SAMPLE_DIR OUT_DIR

Runs PLOT_SCRIPT on SAMPLE_DIR and checks, from its report and the PNG
headers, that it draws the three charts at a readable size, labels every
line and bar with the library it measures, leaves the tuning rows out,
puts the commit and the date on each chart, and prints ours / peer ratios
that match the sample's own medians. Exits 77 (skipped) without matplotlib.
"""
import glob
import json
import os
import re
import struct
import subprocess
import sys

try:
    import matplotlib  # noqa: F401
except ImportError:
    print("matplotlib is not installed (scripts/install-deps.sh plot installs it): skipped")
    sys.exit(77)

script, sample, out = sys.argv[1:4]
run = subprocess.run([sys.executable, script, sample, out], capture_output=True, text=True)
report = run.stdout
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


check(run.returncode == 0, f"exit code {run.returncode}: {run.stderr}")

# A chart a user reads in a minute: a screenful, not a scroll of bars.
for name in ("bench-bigint.png", "bench-combos.png", "bench-primes.png"):
    path = os.path.join(out, name)
    if not os.path.exists(path):
        failures.append(f"{name} was not drawn")
        continue
    with open(path, "rb") as f:
        header = f.read(24)
    width, height = struct.unpack(">II", header[16:24])
    check(header[:8] == b"\x89PNG\r\n\x1a\n", f"{name} is not a PNG")
    check(600 <= width <= 1600 and 300 <= height <= 1600, f"{name} is {width} x {height} pixels")

# Every operation of TInteger in its own panel, each with all three libraries.
for title in ("parse", "print", "sum of two", "product of two", "square of", "divided by", "square root",
              "gcd of", "ModPow"):
    line = next((l for l in report.splitlines() if l.startswith("bench-bigint.png: ") and title in l), "")
    check(line.endswith(": TInteger (Vorlane), GMP, Boost cpp_int"), f"bigint panel {title!r}: {line!r}")
# Peers are never called ours, and no tuning row is drawn.
for line in report.splitlines():
    if line.startswith("bench-"):
        labels = line.split(": ", 2)[-1].split(", ")
        for label in labels:
            check(not re.search(r"\(ours\)|Leaf|Block|Switch|^BM_", label), f"label {label!r} in {line!r}")
check(re.search(r"not charted from bench_bigint_hex: .*BM_HexOutLeaf_Ours", report) is not None,
      "the tuning rows of the sample are not reported as left out")
combos = "\n".join(l for l in report.splitlines() if l.startswith("bench-combos.png: "))
for label in ("TComboSet Combinations", "tight successor loop", "std::next_permutation", "odometer loop",
              "TComboSet UnRankRExact", "GMP loop (mpz_bin_uiui)", "TComboSet ParallelWalk, 4 threads",
              "Getnext loop, 1 thread"):
    check(label in combos, f"bench-combos.png lacks {label!r}")
check("Walks: " in combos, "bench-combos.png has no panel of walks")
primes = "\n".join(l for l in report.splitlines() if l.startswith("bench-primes.png: "))
for label in ("TPrimes", "primesieve", "FLINT n_factor", "trial division by the primes to 10^6"):
    check(label in primes, f"bench-primes.png lacks {label!r}")

# The commit and the date of the run on each chart.
with open(os.path.join(sample, "commit.txt")) as f:
    commit = f.read().strip()
captions = re.findall(r"^caption of (bench-\w+\.png): (.*)$", report, re.M)
check(len(captions) == 3, f"captions: {captions}")
for name, text in captions:
    check(f"commit {commit}," in text and re.search(r"measured \d{4}-\d\d-\d\d ", text), f"{name}: {text}")

# Ratios against the sample's own medians, computed here from the JSON.
medians = {}
for path in glob.glob(os.path.join(sample, "*.json")):
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                medians[b["run_name"]] = b["real_time"]  # one time unit per sample file
for family, size in (("Mult", 1000), ("DivideRem", 100000), ("Parse", 20)):
    expected = medians[f"BM_{family}_Ours/{size}"] / medians[f"BM_{family}_Gmp/{size}"]
    title = dict(Mult="product of two", DivideRem="divided by", Parse="parse")[family]
    block = report.split(title, 1)[-1]
    found = re.search(r"ours / GMP: [^\n]*\b%d: ([0-9.]+)" % size, block)
    check(found is not None and abs(float(found.group(1)) - expected) < 0.006,
          f"{family} at {size}: ours / GMP {found.group(1) if found else None}, expected {expected:.2f}")

if failures:
    print("report of the chart script:\n" + report + run.stderr)
    print("\n".join("FAILED: " + f for f in failures))
    sys.exit(1)
print("charts as expected")
