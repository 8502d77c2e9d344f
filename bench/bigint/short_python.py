#!/usr/bin/env python3
"""CPython's int on the work of bench_bigint_short, with the same operands.

Run: python3 bench/bigint/short_python.py [repetitions]
Prints one line per row, named as the benchmark it stands beside: the best
time per operation of `repetitions` timeit runs (default 3), in ns. Each
statement runs on local names inside timeit's loop, so a row includes the
loop's own step (a few ns; the `Loop` row measures it alone) but no call.
CPython's values are immutable: every result is a new object, so its rows
stand beside both the reused and the fresh forms of the C++ benchmarks.
"""
import math
import sys
import timeit

from numtheory_python import digits  # the C++ benchmarks' generator

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)


def pow_operands(bits):
    top = 1 << (bits - 1)
    n = int(bits * 0.30103) + 2
    m = top + int(digits(n, 4000 + bits)) % top
    if m % 2 == 0:
        m += 1
    return int(digits(n, 5000 + bits)) % m, int(digits(n, 6000 + bits)) % m, m


def best(stmt, reps, **values):
    setup = "; ".join(f"{k} = _v['{k}']" for k in values) or "pass"
    timer = timeit.Timer(stmt, setup=setup, globals={"_v": values, "math": math})
    number, _ = timer.autorange()
    return min(timer.repeat(repeat=reps, number=number)) / number * 1e9


def main():
    reps = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    rows = [("Loop", best("pass", reps))]
    for n in (20, 100, 500):
        a, b, u = int(digits(n, 1000 + n)), int(digits(n, 2000 + n)), int(digits(2 * n, 3000 + n))
        rows.append((f"Add/{n}", best("a + b", reps, a=a, b=b)))
        rows.append((f"Subtract/{n}", best("a - b", reps, a=a, b=b)))
        rows.append((f"Mult/{n}", best("a * b", reps, a=a, b=b)))
        rows.append((f"Square/{n}", best("a * a", reps, a=a)))
        rows.append((f"DivideRem/{n}", best("divmod(u, b)", reps, u=u, b=b)))
        rows.append((f"Gcd/{n}", best("math.gcd(a, b)", reps, a=a, b=b)))
        rows.append((f"Sqroot/{n}", best("math.isqrt(a)", reps, a=a)))
        s = digits(n, 7000 + n)
        rows.append((f"Parse/{n}", best("int(s)", reps, s=s)))
        x = int(digits(n, 8000 + n))
        rows.append((f"Print/{n}", best("str(x)", reps, x=x)))
    for bits in (64, 256, 1024):
        b, e, m = pow_operands(bits)
        rows.append((f"ModPowBits/{bits}", best("pow(b, e, m)", reps, b=b, e=e, m=m)))
    word = (1 << 60) - 123456789
    rows.append(("AddOne", best("v + 1", reps, v=word)))
    for name, t in rows:
        print(f"{name:24s} {t:12.1f} ns", flush=True)


if __name__ == "__main__":
    main()
