#!/usr/bin/env python3
"""CPython's int on the work of bench_numtheory, with the same operands.

Run: python3 bench/bigint/numtheory_python.py [repetitions]
Prints one line per family: the best time per call of `repetitions` timeit
runs (default 3), in the units bench_numtheory uses.
"""
import math
import sys
import timeit

sys.set_int_max_str_digits(0)


def digits(n, seed):
    """n decimal digits, the first nonzero, from the generator of the C++ bench."""
    x = seed
    mask = (1 << 64) - 1

    def nxt():
        nonlocal x
        x = (x * 6364136223846793005 + 1442695040888963407) & mask
        return (x >> 33) % 10

    d = 0
    while d == 0:
        d = nxt()
    out = [str(d)]
    while len(out) < n:
        out.append(str(nxt()))
    return "".join(out)


def odd_modulus(n):
    m = digits(n, 300 + n)
    if int(m[-1]) % 2 == 0:
        m = m[:-1] + str(int(m[-1]) + 1)
    return int(m)


def strong_round(n, d, s, a):
    x = pow(a, d, n)
    if x == 1 or x == n - 1:
        return True
    for _ in range(1, s):
        x = x * x % n
        if x == n - 1:
            return True
        if x == 1:
            return False
    return False


def ten_rounds(n, d, s):
    for i in range(10):
        if not strong_round(n, d, s, 2 + 97 * i):
            return False
    return True


def best(stmt, reps, number=None):
    timer = timeit.Timer(stmt)
    if number is None:
        number, _ = timer.autorange()
    return min(timer.repeat(repeat=reps, number=number)) / number


def main():
    reps = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    rows = []
    for n in (183, 617, 904):
        a, e, m = int(digits(n, 100 + n)), int(digits(n, 200 + n)), odd_modulus(n)
        rows.append((f"ModPow/{n}", best(lambda: pow(a, e, m), reps) * 1e6, "us"))
    for p in (607, 1279):
        n = (1 << p) - 1
        d, s = (n - 1) >> 1, 1
        while d % 2 == 0:
            d >>= 1
            s += 1
        rows.append((f"IsProbablyPrime/{p} (ten rounds)", best(lambda: ten_rounds(n, d, s), reps) * 1e6, "us"))
    n607 = (1 << 607) - 1
    d607 = (n607 - 1) >> 1
    rows.append(("StrongRound607", best(lambda: strong_round(n607, d607, 1, 3), reps) * 1e6, "us"))
    for n in (1000, 10000, 100000):
        a, b = int(digits(n, 1000 + n)), int(digits(n, 2000 + n))
        rows.append((f"Gcd/{n}", best(lambda: math.gcd(a, b), reps) * 1e3, "ms"))
    for n in (617, 10000):
        a, m = int(digits(n, 3000 + n)), odd_modulus(n)
        rows.append((f"InvMod/{n}", best(lambda: pow(a, -1, m), reps) * 1e6, "us"))
    for name, t, unit in rows:
        print(f"{name:40s} {t:12.3f} {unit}")


if __name__ == "__main__":
    main()
