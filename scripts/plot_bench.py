#!/usr/bin/python3
"""Charts from Google Benchmark JSON files (scripts/bench --plot writes them).

    plot_bench.py JSON_DIR OUT_DIR

Draws, into OUT_DIR:
  bench-bigint.png        time against operand length, log-log, one panel per
                          TInteger family that has lengths (ours, GMP, cpp_int);
  bench-bigint-fixed.png  the TInteger families measured at one size, as bars;
  bench-combos.png        TComboSet walks and rankings beside their peers;
  bench-primes.png        TPrimes beside its peers.
Benchmark names it does not know are still drawn, by family and size, so new
benchmarks show up without changes here. Prints the ratios it plots.
"""
import glob
import json
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
OURS = ("Ours", "TPrimes")
COLOURS = {"Ours": "#1f5f99", "TPrimes": "#1f5f99", "ours": "#1f5f99", "Gmp": "#d1495b",
           "CppInt": "#edae49", "peer": "#8c8c8c"}
# The charts of TInteger open with these families, in this order.
BIGINT_FIRST = ["Parse", "Print", "Mult", "DivideRem", "Sqroot", "ModPow"]
BIGINT_TITLES = {"Parse": "parse (decimal text in)", "Print": "print (decimal text out)",
                 "Mult": "product of two n-digit numbers", "DivideRem": "2n digits / n digits",
                 "Sqroot": "square root of n digits", "ModPow": "ModPow, n-digit operands"}
# Which plain loop each TComboSet benchmark is measured against.
COMBO_PEERS = [
    (r"Getnext_Combinations(Withrep|Repeat|RepeatDown)", "TightMultisets"),
    (r"Getnext_Combinations(|Down|CoLex|CoLexDown)", "TightCombinations"),
    (r"Getnext_Permutations(Repeat|WithRep|RepeatDown)", "Odometer"),
    (r"Getnext_Permutations(|Down)", "StdNextPermutation"),
    (r"UnRankR_Combinations", "UnrankCombinationsExactTable"),
    (r"RankR_Combinations", "RankCombinationsExactTable"),
    (r"RankR_Permutations", "RankPermutationsLehmer"),
    (r"UnRankR_Permutations", "UnrankPermutationsFactorial"),
]


def load(json_dir):
    """{binary: (context, [(name, seconds, cv)])}, medians when repeated."""
    runs = {}
    for path in sorted(glob.glob(os.path.join(json_dir, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        rows = {}
        cvs = {}
        for b in data.get("benchmarks", []):
            # A benchmark that skipped itself has no time to draw.
            if b.get("error_occurred") or not b.get("real_time"):
                continue
            name = b.get("run_name", b["name"])
            seconds = b["real_time"] * UNIT[b.get("time_unit", "ns")]
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    rows[name] = seconds
                elif b.get("aggregate_name") == "cv":
                    cvs[name] = b["real_time"]
            else:
                rows.setdefault(name, seconds)
        binary = os.path.splitext(os.path.basename(path))[0]
        runs[binary] = (data.get("context", {}), [(n, s, cvs.get(n)) for n, s in rows.items()])
    return runs


def split(name):
    """BM_Family_Impl/size -> (parts, size or None)."""
    base, _, args = name.partition("/")
    parts = base.split("_")
    if parts and parts[0] == "BM":
        parts = parts[1:]
    size = None
    if args:
        try:
            size = int(args.split("/")[0])
        except ValueError:
            size = None
        if "/" in args:  # several arguments: keep them in the label
            parts = parts + [args.replace("/", "x")]
            size = None
    return parts, size


def classify(rows):
    """[(family, impl, size, seconds, cv)]: a family with an Ours (or TPrimes)
    member takes its other members' last name part as their implementation."""
    split_rows = [(split(n), s, cv) for n, s, cv in rows]
    with_ours = {"_".join(p[:-1]) for (p, _), _, _ in split_rows if len(p) > 1 and p[-1] in OURS}
    out = []
    for (parts, size), seconds, cv in split_rows:
        if parts and parts[0] == "Peer":
            out.append(("_".join(parts[1:]), "peer", size, seconds, cv))
        elif len(parts) > 1 and "_".join(parts[:-1]) in with_ours:
            out.append(("_".join(parts[:-1]), parts[-1], size, seconds, cv))
        else:
            out.append(("_".join(parts), "ours", size, seconds, cv))
    return out


def caption(context, cpu):
    date = context.get("date", "")[:16].replace("T", " ")
    cores = context.get("num_cpus", "?")
    mhz = context.get("mhz_per_cpu")
    clock = f" at {mhz / 1000:.1f} GHz" if mhz else ""
    return f"measured {date} on {cpu}{clock}, {cores} cores (shared); median of the repetitions"


def human(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def plot_bigint(entries, out_dir, note):
    sized = {}
    fixed = {}
    for family, impl, size, seconds, _ in entries:
        target = sized if size is not None else fixed
        target.setdefault(family, {}).setdefault(impl, {})
        key = size if size is not None else 0
        # The same point from two binaries: keep the faster, as with repetitions.
        old = target[family][impl].get(key)
        target[family][impl][key] = seconds if old is None else min(old, seconds)
    families = [f for f in BIGINT_FIRST if f in sized] + sorted(f for f in sized if f not in BIGINT_FIRST)
    if families:
        cols = 3
        rows = (len(families) + cols - 1) // cols
        fig, axes = plt.subplots(rows, cols, figsize=(5 * cols, 3.8 * rows), squeeze=False)
        for ax, family in zip(axes.flat, families):
            for impl in sorted(sized[family], key=lambda i: (i not in OURS, i)):
                points = sorted(sized[family][impl].items())
                xs = [p[0] for p in points]
                ys = [p[1] for p in points]
                label = {"Ours": "TInteger", "Gmp": "GMP", "CppInt": "cpp_int"}.get(impl, impl)
                ax.plot(xs, ys, marker="o", label=label, color=COLOURS.get(impl))
            ax.set_xscale("log")
            ax.set_yscale("log")
            ax.set_title(BIGINT_TITLES.get(family, family))
            # Families measured by bit length say so in their name.
            ax.set_xlabel("bits" if family.endswith("Bits") else "decimal digits")
            ax.set_ylabel("time (s)")
            ax.grid(True, which="both", alpha=0.3)
            ax.legend(fontsize=8)
        for ax in list(axes.flat)[len(families):]:
            ax.axis("off")
        fig.suptitle("TInteger against GMP and cpp_int\n" + note, fontsize=10)
        fig.tight_layout()
        fig.savefig(os.path.join(out_dir, "bench-bigint.png"), dpi=90)
        plt.close(fig)
        for family in families:
            ours = sized[family].get("Ours", {})
            for impl in sorted(sized[family]):
                if impl == "Ours":
                    continue
                ratios = [f"{n}: {ours[n] / t:.2f}" for n, t in sorted(sized[family][impl].items()) if n in ours]
                print(f"bigint {family} ours/{impl}: " + ", ".join(ratios))
    if fixed:
        bars(fixed, os.path.join(out_dir, "bench-bigint-fixed.png"),
             "TInteger at one size each, against GMP and cpp_int\n" + note, "bigint")


def bars(groups, path, title, tag):
    """groups: {family: {impl: {0: seconds}}}, drawn as horizontal bars."""
    labels = []
    values = []
    colours = []
    notes = []
    for family in groups:
        impls = sorted(groups[family], key=lambda i: (i not in OURS and i != "ours", i))
        ours = [groups[family][i] for i in groups[family] if i in OURS or i == "ours"]
        for impl in impls:
            labels.append(f"{family} ({impl})")
            values.append(min(groups[family][impl].values()))
            colours.append(COLOURS.get(impl, COLOURS["peer"]))
            note = " " + human(values[-1])
            if ours and impl not in OURS and impl != "ours":
                ratio = min(ours[0].values()) / values[-1]
                print(f"{tag} {family}: ours/{impl} = {ratio:.2f}")
                note += f"   (ours / this = {ratio:.2f})"
            notes.append(note)
    fig, ax = plt.subplots(figsize=(11, 0.32 * len(labels) + 1.6))
    ax.set_xlim(min(values) / 2, max(values) * 12)
    ys = range(len(labels))
    ax.barh(list(ys), values, color=colours)
    ax.set_yticks(list(ys))
    ax.set_yticklabels(labels, fontsize=8)
    ax.invert_yaxis()
    ax.set_xscale("log")
    ax.set_xlabel("time per run (s, log scale)")
    for y, v, note in zip(ys, values, notes):
        ax.text(v, y, note, va="center", fontsize=7)
    ax.set_title(title, fontsize=10)
    ax.grid(True, axis="x", which="both", alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_pairs(entries, path, title, tag, peers_for=None):
    """Ours beside its peer: a peer found by COMBO_PEERS joins the family of
    each benchmark it is measured against; peers nobody names stand alone."""
    groups = {}
    peer_times = {f: s for f, impl, _, s, _ in entries if impl == "peer"}
    used = set()
    for family, impl, size, seconds, _ in entries:
        if impl == "peer":
            continue
        key = family if size is None else f"{family}/{size}"
        groups.setdefault(key, {})[impl] = {0: seconds}
        if peers_for:
            for pattern, peer in peers_for:
                if re.fullmatch(pattern, family):
                    match = [p for p in peer_times if p == peer or p.startswith(peer + "_")]
                    for p in match:
                        groups[key][p.split("_")[0]] = {0: peer_times[p]}
                        used.add(p)
                    break
    for p, s in peer_times.items():
        if p not in used:
            groups.setdefault(p, {})["peer"] = {0: s}
    bars(groups, path, title, tag)


def main():
    json_dir, out_dir = sys.argv[1], sys.argv[2]
    runs = load(json_dir)
    cpu = "unknown CPU"
    cpu_file = os.path.join(json_dir, "cpu.txt")
    if os.path.exists(cpu_file):
        with open(cpu_file) as f:
            cpu = f.read().strip() or cpu
    os.makedirs(out_dir, exist_ok=True)
    bigint = []
    for binary, (context, rows) in runs.items():
        note = caption(context, cpu)
        entries = classify(rows)
        if binary.startswith("bench_bigint"):
            bigint.extend(entries)
            bigint_note = note
        elif binary.startswith("bench_combos"):
            plot_pairs(entries, os.path.join(out_dir, "bench-combos.png"),
                       "TComboSet walks and rankings (blue) against plain loops (grey)\n" + note, "combos", COMBO_PEERS)
        elif binary.startswith("bench_primes"):
            groups = {}
            for family, impl, size, seconds, _ in entries:
                groups.setdefault(family if size is None else f"{family}/{size}", {})[impl] = {0: seconds}
            bars(groups, os.path.join(out_dir, "bench-primes.png"),
                 "TPrimes (blue) against primesieve, FLINT and plain loops\n" + note, "primes")
        for family, impl, size, seconds, cv in entries:
            if cv is not None and cv > 0.05:
                print(f"note: {binary} {family} {impl} {size}: repetitions varied by {cv * 100:.0f}% (cv)")
    if bigint:
        plot_bigint(bigint, out_dir, bigint_note)


if __name__ == "__main__":
    main()
