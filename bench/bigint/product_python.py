#!/usr/bin/env python3
"""CPython's int on the product, division, root, factorial and power work of
bench_bigint_product and bench_division, at the same sizes in decimal digits.

Run: python3 bench/bigint/product_python.py [repetitions] [--long]
Prints one line per row: the best time per call of `repetitions` timeit runs
(default 3). --long adds the rows that take CPython tens of seconds each
(products of 10^7 digits, the division of 2*10^6 by 10^6 digits), timed once
per repetition.

Operands are random integers of about n digits drawn in binary: building them
from decimal text would itself be quadratic in CPython 3.11 and take longer
than the work being timed.
"""
import math
import random
import sys
import timeit

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

LOG2_10 = math.log2(10)
rng = random.Random(7)


def value(n):
    """A random integer of about n decimal digits, top bit set."""
    bits = int(n * LOG2_10) - 1
    return rng.getrandbits(bits) | (1 << bits)


def best(stmt, reps, once=False):
    timer = timeit.Timer(stmt)
    number = 1 if once else timer.autorange()[0]
    return min(timer.repeat(repeat=reps, number=number)) / number


def main():
    args = [a for a in sys.argv[1:] if a != "--long"]
    long_rows = "--long" in sys.argv[1:]
    reps = int(args[0]) if args else 3
    rows = []
    products = [(1000, 1000), (10000, 10000), (100000, 100000), (1000000, 1000000), (1000000, 10000)]
    if long_rows:
        products.append((10000000, 10000000))
    for n, m in products:
        a, b = value(n), value(m)
        rows.append((f"Mult/{n}x{m}", best(lambda: a * b, reps, once=n >= 10**7), "s"))
    a = value(1000000)
    rows.append(("Square/1000000", best(lambda: a * a, reps), "s"))
    divisions = [1000, 10000, 100000] + ([1000000] if long_rows else [])
    for n in divisions:
        u, v = value(2 * n), value(n)
        rows.append((f"DivideRem/{2 * n}/{n}", best(lambda: divmod(u, v), reps, once=n >= 10**6), "s"))
    for n in (1000, 10000, 2000000):
        x = value(n)
        rows.append((f"Sqroot/{n}", best(lambda: math.isqrt(x), reps), "s"))
    for n in (10000, 1000000):
        rows.append((f"Factorial/{n}", best(lambda: math.factorial(n), reps), "s"))
    rows.append(("Pow/3^200000", best(lambda: 3**200000, reps), "s"))
    for name, t, _ in rows:
        print(f"{name:32s} {t * 1e3:14.4f} ms", flush=True)


if __name__ == "__main__":
    main()
