// The single-word rows with mulx (BMI2) and the two carry chains of adcx
// and adox (ADX), in inline assembly; x86-64 only.
#include "binary/WordRows.h"

#include "cpu/Cpu.h"

#if VORLANE_X86_64

namespace vorlane::bigint_detail {

// The same with mulx and two independent carry chains (adcx for the high
// word of the previous product, adox for the word of r), four words a turn;
// the compiler's form keeps one chain and runs about half as fast. The loop
// counters go through lea and jrcxz, which leave both flags alone.
uint64_t AddMul1Adx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t hi = 0;
  const size_t blocks = n / 4, rest = n % 4;
  asm volatile(
      "xor %%r8d, %%r8d\n\t"
      "mov %[rest], %%rcx\n\t"
      "jrcxz 2f\n\t"
      "1:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox (%[r]), %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mov %%r9, %%r8\n\t"
      "lea 8(%[a]), %[a]\n\t"
      "lea 8(%[r]), %[r]\n\t"
      "lea -1(%%rcx), %%rcx\n\t"
      "jrcxz 2f\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "mov %[blocks], %%rcx\n\t"
      "jrcxz 4f\n\t"
      "3:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox (%[r]), %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mulx 8(%[a]), %%rax, %%r8\n\t"
      "adcx %%r9, %%rax\n\t"
      "adox 8(%[r]), %%rax\n\t"
      "mov %%rax, 8(%[r])\n\t"
      "mulx 16(%[a]), %%rax, %%r9\n\t"
      "adcx %%r8, %%rax\n\t"
      "adox 16(%[r]), %%rax\n\t"
      "mov %%rax, 16(%[r])\n\t"
      "mulx 24(%[a]), %%rax, %%r8\n\t"
      "adcx %%r9, %%rax\n\t"
      "adox 24(%[r]), %%rax\n\t"
      "mov %%rax, 24(%[r])\n\t"
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "lea -1(%%rcx), %%rcx\n\t"
      "jrcxz 4f\n\t"
      "jmp 3b\n\t"
      "4:\n\t"
      "mov $0, %%eax\n\t"
      "adcx %%rax, %%r8\n\t"
      "adox %%rax, %%r8\n\t"
      "mov %%r8, %[hi]\n\t"
      : [hi] "=&r"(hi), [a] "+r"(a), [r] "+r"(r)
      : [rest] "r"(rest), [blocks] "r"(blocks), "d"(b)
      : "rax", "rcx", "r8", "r9", "cc", "memory");
  return hi;
}

// r[0..n) := a[0..n) * b + c with mulx and one carry chain (adc), four
// words a turn: the compiler's loop waits on two additions per word (the
// low word plus the carry, then the carry into the high word), this one on
// one. r may be a itself: each word is read before it is written.
uint64_t MulAdd1Mulx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b, uint64_t c) {
  const size_t blocks = n / 4, rest = n % 4;
  asm volatile(
      "mov %[rest], %%rcx\n\t"
      "jrcxz 2f\n\t"
      "1:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "add %[c], %%rax\n\t"
      "adc $0, %%r9\n\t"
      "mov %%rax, (%[r])\n\t"
      "mov %%r9, %[c]\n\t"
      "lea 8(%[a]), %[a]\n\t"
      "lea 8(%[r]), %[r]\n\t"
      "dec %%rcx\n\t"
      "jnz 1b\n\t"
      "2:\n\t"
      "mov %[blocks], %%rcx\n\t"
      "jrcxz 4f\n\t"
      "3:\n\t"
      "mulx (%[a]), %%rax, %%r9\n\t"
      "add %[c], %%rax\n\t"
      "mov %%rax, (%[r])\n\t"
      "mulx 8(%[a]), %%rax, %[c]\n\t"
      "adc %%r9, %%rax\n\t"
      "mov %%rax, 8(%[r])\n\t"
      "mulx 16(%[a]), %%rax, %%r9\n\t"
      "adc %[c], %%rax\n\t"
      "mov %%rax, 16(%[r])\n\t"
      "mulx 24(%[a]), %%rax, %[c]\n\t"
      "adc %%r9, %%rax\n\t"
      "mov %%rax, 24(%[r])\n\t"
      "adc $0, %[c]\n\t"  // the high word of a product is at most 2^64 - 2
      "lea 32(%[a]), %[a]\n\t"
      "lea 32(%[r]), %[r]\n\t"
      "dec %%rcx\n\t"
      "jnz 3b\n\t"
      "4:\n\t"
      : [c] "+&r"(c), [a] "+r"(a), [r] "+r"(r)
      : [rest] "r"(rest), [blocks] "r"(blocks), "d"(b)
      : "rax", "rcx", "r9", "cc", "memory");
  return c;
}

// Asks the processor itself (leaf 7: BMI2 is bit 8 of EBX, ADX bit 19), since

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
