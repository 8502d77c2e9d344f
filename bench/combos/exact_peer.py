#!/usr/bin/env python3
"""Python's exact formulas on the work that bench_combos_exact times.

Run by hand beside the benchmark (same machine, same moment):

    python3 bench/combos/exact_peer.py

Unranks and ranks 300 of 600 combinations in lexicographic order with
math.comb (the block-skipping loop: one math.comb per value passed), and the
permutations of 600 through their factorial digits (divmod by N, N-1, ...),
at 64 random ranks from a fixed seed. Prints microseconds per call, best of
five repeats.
"""
import math
import random
import timeit

N_C, R_C = 600, 300
N_P = 600
RANKS = 64


def unrank_combination(rank, r, n):
    left = rank - 1
    out = []
    v = 0
    for i in range(1, r + 1):
        v += 1
        while True:
            block = math.comb(n - v, r - i)
            if left < block:
                break
            left -= block
            v += 1
        out.append(v)
    return out


def rank_combination(seq, r, n):
    rank = 1
    prev = 0
    for i, value in enumerate(seq, start=1):
        for j in range(prev + 1, value):
            rank += math.comb(n - j, r - i)
        prev = value
    return rank


def unrank_permutation(rank, n):
    x = rank - 1
    digits = [0] * n
    for i in range(n, 0, -1):
        x, digits[i - 1] = divmod(x, n - i + 1)
    pool = list(range(1, n + 1))
    return [pool.pop(d) for d in digits]


def rank_permutation(seq, n):
    used = [False] * (n + 1)
    acc = 0
    for i, value in enumerate(seq, start=1):
        below = value - 1 - sum(used[1:value])
        used[value] = True
        acc = acc * (n - i + 1) + below
    return acc + 1


def main():
    rng = random.Random(20261225)
    c_count = math.comb(N_C, R_C)
    p_count = math.factorial(N_P)
    c_ranks = [rng.randrange(c_count) + 1 for _ in range(RANKS)]
    p_ranks = [rng.randrange(p_count) + 1 for _ in range(RANKS)]
    c_seqs = [unrank_combination(k, R_C, N_C) for k in c_ranks]
    p_seqs = [unrank_permutation(k, N_P) for k in p_ranks]
    assert [rank_combination(s, R_C, N_C) for s in c_seqs] == c_ranks
    assert [rank_permutation(s, N_P) for s in p_seqs] == p_ranks

    work = {
        "unrank 300 of 600 (math.comb)": lambda: [unrank_combination(k, R_C, N_C) for k in c_ranks],
        "rank 300 of 600 (math.comb)": lambda: [rank_combination(s, R_C, N_C) for s in c_seqs],
        "unrank permutation of 600": lambda: [unrank_permutation(k, N_P) for k in p_ranks],
        "rank permutation of 600": lambda: [rank_permutation(s, N_P) for s in p_seqs],
        "math.comb(600, 300)": lambda: [math.comb(N_C, R_C) for _ in range(RANKS)],
    }
    for name, fn in work.items():
        best = min(timeit.repeat(fn, number=1, repeat=5))
        print(f"{name:32s} {best / RANKS * 1e6:10.1f} us per call")


if __name__ == "__main__":
    main()
