#!/usr/bin/env python3
"""CPython's hex(x) and int(s, 16) on the values of bench_bigint_hex's sizes
(random values of that many decimal digits), best of several timeit runs."""
import random
import sys
import timeit

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)
rng = random.Random(3)
for digits in (1000, 10000, 100000, 1000000):
    x = int(str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(digits - 1)))
    s = format(x, "X")
    for name, stmt in (("hex(x)", lambda: hex(x)), ("int(s, 16)", lambda: int(s, 16))):
        timer = timeit.Timer(stmt)
        number, _ = timer.autorange()
        best = min(timer.repeat(repeat=3, number=number)) / number
        print(f"{name:12} {digits:>8} digits {best * 1e6:12.2f} us")
