// The single-word rows with mulx (BMI2) and one carry chain, for
// processors without ADX's two (and the multiply-add row everywhere BMI2
// runs), in inline assembly; x86-64 only.
#include "binary/WordRows.h"

#include "cpu/Cpu.h"
#include "limbs/Dividers.h"

#if VORLANE_X86_64

namespace vorlane::bigint_detail {

// r[0..n) += a[0..n) * b with mulx, four words a turn. With one carry flag
// the sum of r, the low words, the high words one place up and the carry
// word takes two passes over the four places: r plus the low words first,
// which waits on nothing from the turn before, then the high words and the
// carry word, so only that second pass's five additions lie on the chain
// from one turn to the next (about as fast as the two chains of adcx and
// adox). The top word never overflows: four words of r plus four of a times
// b plus a carry word are below 2^320.
uint64_t AddMul1Mulx(uint64_t* r, const uint64_t* a, size_t n, uint64_t b) {
  uint64_t c = 0;
  size_t blocks = n / 4;
  const size_t rest = n % 4;
  if (blocks != 0) {
    asm volatile(
        "1:\n\t"
        "mulx (%[a]), %%r8, %%r9\n\t"
        "mulx 8(%[a]), %%r10, %%r11\n\t"
        "mulx 16(%[a]), %%r12, %%r13\n\t"
        "mulx 24(%[a]), %%rax, %%rbx\n\t"
        "add (%[r]), %%r8\n\t"
        "adc 8(%[r]), %%r10\n\t"
        "adc 16(%[r]), %%r12\n\t"
        "adc 24(%[r]), %%rax\n\t"
        "adc $0, %%rbx\n\t"
        "add %[c], %%r8\n\t"
        "adc %%r9, %%r10\n\t"
        "adc %%r11, %%r12\n\t"
        "adc %%r13, %%rax\n\t"
        "adc $0, %%rbx\n\t"
        "mov %%r8, (%[r])\n\t"
        "mov %%r10, 8(%[r])\n\t"
        "mov %%r12, 16(%[r])\n\t"
        "mov %%rax, 24(%[r])\n\t"
        "mov %%rbx, %[c]\n\t"
        "lea 32(%[a]), %[a]\n\t"
        "lea 32(%[r]), %[r]\n\t"
        "dec %[blocks]\n\t"
        "jnz 1b\n\t"
        : [c] "+&r"(c), [a] "+&r"(a), [r] "+&r"(r), [blocks] "+&r"(blocks)
        : "d"(b)
        : "rax", "rbx", "r8", "r9", "r10", "r11", "r12", "r13", "cc", "memory");
  }
  for (size_t i = 0; i < rest; ++i) {
    const u128 t = static_cast<u128>(a[i]) * b + r[i] + c;
    r[i] = static_cast<uint64_t>(t);
    c = static_cast<uint64_t>(t >> 64);
  }
  return c;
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
