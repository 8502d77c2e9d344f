#!/usr/bin/python3
"""Charts of the library units against their peers (scripts/bench --plot).

    plot_bench.py JSON_DIR OUT_DIR

Reads the Google Benchmark JSON files that scripts/bench --plot writes into
JSON_DIR (with cpu.txt and commit.txt beside them) and draws, into OUT_DIR,
one chart per unit:
  bench-bigint.png  TInteger, GMP and cpp_int: time against length, log-log,
                    one panel per operation (bench_bigint_sizes);
  bench-combos.png  TComboSet's walks, rankings and parallel walks beside the
                    loops and GMP code they are measured against
                    (bench_combos, bench_combos_exact, bench_combo_walks);
  bench-primes.png  TPrimes beside primesieve, FLINT and plain loops
                    (bench_primes).
Only the benchmarks named in the tables below are drawn, each bar and line
with the library it measures; the others (tuning rows, benchmarks without a
peer) are listed as not charted. Prints what each chart holds and the ratios
of ours to each peer.
"""
import glob
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
OURS_COLOUR = "#1f5f99"
PEER_COLOURS = ["#d1495b", "#edae49", "#66a182", "#8d6a9f", "#8c8c8c"]

# TInteger: (family, panel title), in the order of the panels.
BIGINT_FAMILIES = [
    ("Parse", "parse: n digits of decimal text in"),
    ("Print", "print: decimal text of n digits out"),
    ("Add", "sum of two n-digit numbers"),
    ("Mult", "product of two n-digit numbers"),
    ("Square", "square of an n-digit number"),
    ("DivideRem", "2n digits divided by n digits"),
    ("Sqroot", "square root of n digits"),
    ("Gcd", "gcd of two n-digit numbers"),
    ("ModPow", "ModPow: n-digit base, exponent, modulus"),
]
# Implementation suffix: (label, colour, marker).
BIGINT_LIBRARIES = [
    ("Ours", "TInteger (Vorlane)", OURS_COLOUR, "o"),
    ("Gmp", "GMP", PEER_COLOURS[0], "s"),
    ("CppInt", "Boost cpp_int", PEER_COLOURS[1], "^"),
]

# Bar panels: (title, [(group, [(benchmark name, library label, ours?)])]).
COMBO_PANELS = [
    ("Walks: every sequence with Getnext, against a tight loop over the same sequences", [
        ("Combinations, 12 of 25", [
            ("BM_Getnext_Combinations", "TComboSet Combinations", True),
            ("BM_Getnext_CombinationsDown", "TComboSet CombinationsDown", True),
            ("BM_Getnext_CombinationsCoLex", "TComboSet CombinationsCoLex", True),
            ("BM_Getnext_CombinationsCoLexDown", "TComboSet CombinationsCoLexDown", True),
            ("BM_Peer_TightCombinations/12/25", "tight successor loop", False)]),
        ("Permutations of 10", [
            ("BM_Getnext_Permutations", "TComboSet Permutations", True),
            ("BM_Getnext_PermutationsDown", "TComboSet PermutationsDown", True),
            ("BM_Peer_StdNextPermutation/10", "std::next_permutation", False)]),
        ("Permutations with repetition, 8 of 8", [
            ("BM_Getnext_PermutationsRepeat", "TComboSet PermutationsRepeat", True),
            ("BM_Getnext_PermutationsWithRep", "TComboSet PermutationsWithRep", True),
            ("BM_Getnext_PermutationsRepeatDown", "TComboSet PermutationsRepeatDown", True),
            ("BM_Peer_Odometer/8/8", "odometer loop", False)]),
        ("Multisets, 10 of 12", [
            ("BM_Getnext_CombinationsWithrep", "TComboSet CombinationsWithrep", True),
            ("BM_Getnext_CombinationsRepeat", "TComboSet CombinationsRepeat", True),
            ("BM_Getnext_CombinationsRepeatDown", "TComboSet CombinationsRepeatDown", True),
            ("BM_Peer_TightMultisets/10/12", "tight multiset loop", False)]),
    ]),
    ("Ranks: 10^5 calls in 64 bits, 64 calls exact (TInteger ranks) against GMP", [
        ("UnRankR, Combinations 20 of 50, 10^5 calls", [
            ("BM_UnRankR_Combinations", "TComboSet UnRankR", True),
            ("BM_Peer_UnrankCombinationsExactTable", "exact Pascal table", False)]),
        ("RankR, Combinations 20 of 50, 10^5 calls", [
            ("BM_RankR_Combinations", "TComboSet RankR", True),
            ("BM_Peer_RankCombinationsExactTable", "exact Pascal table", False)]),
        ("UnRankR, permutations of 12, 10^5 calls", [
            ("BM_UnRankR_Permutations", "TComboSet UnRankR", True),
            ("BM_Peer_UnrankPermutationsFactorial", "factorial digits, bit set", False)]),
        ("RankR, permutations of 12, 10^5 calls", [
            ("BM_RankR_Permutations", "TComboSet RankR", True),
            ("BM_Peer_RankPermutationsLehmer", "Lehmer code, bit set", False)]),
        ("UnRankRExact, Combinations 300 of 600, 64 calls", [
            ("BM_UnRankRExact_Combinations_300_of_600", "TComboSet UnRankRExact", True),
            ("BM_Peer_GmpUnrankCombinations_300_of_600", "GMP loop (mpz_bin_uiui)", False)]),
        ("RankRExact, Combinations 300 of 600, 64 calls", [
            ("BM_RankRExact_Combinations_300_of_600", "TComboSet RankRExact", True),
            ("BM_Peer_GmpRankCombinations_300_of_600", "GMP loop (mpz_bin_uiui)", False)]),
        ("UnRankRExact, permutations of 600, 64 calls", [
            ("BM_UnRankRExact_Permutations_of_600", "TComboSet UnRankRExact", True),
            ("BM_Peer_GmpUnrankPermutations_of_600", "GMP loop (mpz_fdiv_q_ui)", False)]),
        ("RankRExact, permutations of 600, 64 calls", [
            ("BM_RankRExact_Permutations_of_600", "TComboSet RankRExact", True),
            ("BM_Peer_GmpRankPermutations_of_600", "GMP loop (mpz_mul_ui)", False)]),
    ]),
    ("ParallelWalk: Combinations 15 of 30 with a visitor, against one thread's Getnext loop", [
        ("Combinations, 15 of 30", [
            ("BM_Walk_GetnextLoop/real_time", "Getnext loop, 1 thread", False),
            ("BM_Walk_ParallelWalk/1/real_time", "TComboSet ParallelWalk, 1 thread", True),
            ("BM_Walk_ParallelWalk/2/real_time", "TComboSet ParallelWalk, 2 threads", True),
            ("BM_Walk_ParallelWalk/4/real_time", "TComboSet ParallelWalk, 4 threads", True),
            ("BM_Walk_ParallelWalk/8/real_time", "TComboSet ParallelWalk, 8 threads", True),
            ("BM_Walk_ParallelWalk/15/real_time", "TComboSet ParallelWalk, 15 threads", True)]),
    ]),
]
PRIME_PANELS = [
    ("TPrimes", [
        ("the table of the primes up to 1000003", [
            ("BM_Table_TPrimes", "TPrimes", True),
            ("BM_Table_PlainOddSieve", "plain odd-only sieve", False),
            ("BM_Table_primesieve", "primesieve", False)]),
        ("IsPrime over [10^12, 10^12 + 10^5)", [
            ("BM_IsPrime1e12_TPrimes", "TPrimes IsPrime", True),
            ("BM_IsPrime1e12_FlintNIsPrime", "FLINT n_is_prime", False)]),
        ("GetFactors over [10^12, 10^12 + 10^4)", [
            ("BM_Factor1e12_TPrimes", "TPrimes GetFactors", True),
            ("BM_Factor1e12_TrialDivision", "trial division by the primes to 10^6", False),
            ("BM_Factor1e12_FlintNFactor", "FLINT n_factor", False)]),
        ("GetFactors of 16 products of two primes near 2^31", [
            ("BM_FactorSemiprime62_TPrimes", "TPrimes GetFactors", True),
            ("BM_FactorSemiprime62_FlintNFactor", "FLINT n_factor", False)]),
    ]),
]


def load(json_dir):
    """{binary: (context, {name: seconds})}, the median of the repetitions
    where there are several."""
    runs = {}
    for path in sorted(glob.glob(os.path.join(json_dir, "*.json"))):
        with open(path) as f:
            data = json.load(f)
        medians = {}
        singles = {}
        context = dict(data.get("context", {}))
        for b in data.get("benchmarks", []):
            context["repetitions"] = max(context.get("repetitions", 1), b.get("repetitions", 1))
            # A benchmark that skipped itself has no time to draw.
            if b.get("error_occurred") or not b.get("real_time"):
                continue
            name = b.get("run_name", b["name"])
            seconds = b["real_time"] * UNIT[b.get("time_unit", "ns")]
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[name] = seconds
            else:
                singles.setdefault(name, []).append(seconds)
        for name, times in singles.items():
            if name not in medians:
                times.sort()
                medians[name] = times[len(times) // 2]
        runs[os.path.splitext(os.path.basename(path))[0]] = (context, medians)
    return runs


def read_note(json_dir, name, default):
    path = os.path.join(json_dir, name)
    if os.path.exists(path):
        with open(path) as f:
            return f.read().strip() or default
    return default


def caption(context, cpu, commit):
    date = context.get("date", "")[:10] or "an unknown date"
    repetitions = context.get("repetitions") or 1
    runs = f"median of {repetitions} runs" if repetitions > 1 else "one run"
    return f"commit {commit}, measured {date} on {cpu}; {runs} per point"


def human(seconds):
    for unit, scale in (("s", 1), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def plot_bigint(times, path, note):
    """Returns the names drawn."""
    used = set()
    cols = 3
    rows = (len(BIGINT_FAMILIES) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(4.6 * cols, 3.4 * rows), squeeze=False)
    for ax, (family, title) in zip(axes.flat, BIGINT_FAMILIES):
        series = {}
        for suffix, label, colour, marker in BIGINT_LIBRARIES:
            prefix = f"BM_{family}_{suffix}/"
            points = sorted((int(n[len(prefix):].split("/")[0]), s) for n, s in times.items() if n.startswith(prefix))
            used.update(n for n in times if n.startswith(prefix))
            if not points:
                continue
            series[suffix] = dict(points)
            ax.plot([p[0] for p in points], [p[1] for p in points], marker=marker, markersize=4,
                    label=label, color=colour)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(title, fontsize=10)
        ax.set_xlabel("decimal digits n", fontsize=8)
        ax.set_ylabel("time per call (s)", fontsize=8)
        ax.tick_params(labelsize=7)
        ax.grid(True, which="major", alpha=0.3)
        ax.legend(fontsize=7, loc="upper left")
        labels = [label for suffix, label, _, _ in BIGINT_LIBRARIES if suffix in series]
        print(f"{os.path.basename(path)}: {title}: {', '.join(labels)}")
        ours = series.get("Ours", {})
        for suffix, label, _, _ in BIGINT_LIBRARIES[1:]:
            ratios = [f"{n}: {ours[n] / t:.2f}" for n, t in sorted(series.get(suffix, {}).items()) if n in ours]
            if ratios:
                print(f"  ours / {label}: " + ", ".join(ratios))
    for ax in list(axes.flat)[len(BIGINT_FAMILIES):]:
        ax.axis("off")
    print(f"caption of {os.path.basename(path)}: {note}")
    fig.suptitle("TInteger against GMP and Boost cpp_int, time against length\n" + note, fontsize=10)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return used


def plot_bars(panels, times, path, title, note):
    """Horizontal bars, one panel per entry of panels; returns the names drawn."""
    used = set()
    drawn = []
    for panel_title, groups in panels:
        rows = []
        for group, members in groups:
            present = [(n, label, ours) for n, label, ours in members if n in times]
            if not present:
                continue
            rows.append((group, None, None, None))
            for name, label, ours in present:
                used.add(name)
                rows.append((group, label, times[name], ours))
            peers = [(label, times[n]) for n, label, ours in present if not ours]
            for name, label, ours in present:
                for peer, t in peers if ours else []:
                    print(f"  {group}: {label} / {peer} = {times[name] / t:.2f}")
        if rows:
            drawn.append((panel_title, rows))
    heights = [0.19 * len(rows) + 0.7 for _, rows in drawn]
    total = sum(heights) + 0.8
    fig, axes = plt.subplots(len(drawn), 1, figsize=(10, total), squeeze=False,
                             gridspec_kw={"height_ratios": heights})
    colours = {}
    for ax, (panel_title, rows) in zip(axes.flat, drawn):
        values = [v for _, label, v, _ in rows if label is not None]
        ax.set_xscale("log")
        ax.set_xlim(min(values) / 1.5, max(values) * 4)
        labels = []
        for y, (group, label, value, ours) in enumerate(rows):
            if label is None:
                labels.append(group)
                continue
            # One colour per library, whatever the call it runs.
            key = label.split(" (")[0]
            colour = OURS_COLOUR if ours else colours.setdefault(key, PEER_COLOURS[len(colours) % len(PEER_COLOURS)])
            ax.barh(y, value, color=colour, height=0.75)
            ax.text(value * 1.06, y, human(value), va="center", fontsize=7)
            labels.append(label)
        ax.set_yticks(range(len(rows)))
        ax.set_yticklabels(labels, fontsize=7)
        for tick, (_, label, _, _) in zip(ax.get_yticklabels(), rows):
            if label is None:
                tick.set_fontweight("bold")
        ax.tick_params(axis="y", length=0)
        ax.set_ylim(len(rows) - 0.5, -0.5)
        if len(drawn) > 1:
            ax.set_title(panel_title, fontsize=9)
        ax.set_xlabel("time per benchmark run (s, log scale)", fontsize=7)
        ax.tick_params(axis="x", labelsize=7)
        ax.grid(True, axis="x", which="major", alpha=0.3)
        print(f"{os.path.basename(path)}: {panel_title}: "
              + ", ".join(label for _, label, _, _ in rows if label is not None))
    print(f"caption of {os.path.basename(path)}: {note}")
    fig.suptitle(title + "\n" + note, fontsize=10, y=1 - 0.08 / total, va="top")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return used


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_bench.py JSON_DIR OUT_DIR")
    json_dir, out_dir = sys.argv[1], sys.argv[2]
    runs = load(json_dir)
    cpu = read_note(json_dir, "cpu.txt", "an unknown processor")
    commit = read_note(json_dir, "commit.txt", "unknown")
    os.makedirs(out_dir, exist_ok=True)
    charted = {binary: set() for binary in runs}

    def merged(binaries):
        times = {}
        context = {}
        for binary in binaries:
            if binary in runs:
                context = context or runs[binary][0]
                times.update(runs[binary][1])
        return context, times

    def mark(binaries, used):
        for binary in binaries:
            if binary in runs:
                charted[binary] |= used & set(runs[binary][1])

    wrote = []
    bigint = ["bench_bigint_sizes"]
    context, times = merged(bigint)
    if times:
        path = os.path.join(out_dir, "bench-bigint.png")
        mark(bigint, plot_bigint(times, path, caption(context, cpu, commit)))
        wrote.append(path)
    for binaries, panels, name, title in (
            (["bench_combos", "bench_combos_exact", "bench_combo_walks"], COMBO_PANELS, "bench-combos.png",
             "TComboSet (blue) against the loops and GMP code it is measured against"),
            (["bench_primes"], PRIME_PANELS, "bench-primes.png",
             "TPrimes (blue) against primesieve, FLINT and plain loops")):
        context, times = merged(binaries)
        if times:
            path = os.path.join(out_dir, name)
            mark(binaries, plot_bars(panels, times, path, title, caption(context, cpu, commit)))
            wrote.append(path)
    for binary, (_, times) in sorted(runs.items()):
        skipped = sorted(set(times) - charted[binary])
        if skipped:
            print(f"not charted from {binary}: {len(skipped)} benchmarks, e.g. {', '.join(skipped[:4])}")
    for path in wrote:
        print(f"wrote {path}")
    if not wrote:
        sys.exit(f"plot_bench.py: no benchmark results to chart in {json_dir}")


if __name__ == "__main__":
    main()
