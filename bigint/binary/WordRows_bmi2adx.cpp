// The single-word row r += a * b with mulx (BMI2) and the two carry chains
// of adcx and adox (ADX), in inline assembly; x86-64 only.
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

}  // namespace vorlane::bigint_detail

#endif  // VORLANE_X86_64
