#include "extended/fp_environment.h"

#include <cfenv>

void set_fp_environment()
{
#if defined(__x86_64__) || defined(__i386__)
    // x87 control word: precision 64 bits, round to nearest-even, and all six
    // conditions masked. Invalid operation, division by zero and overflow stay
    // masked on purpose: nothing here handles a trap, and no entry may end the
    // run by a fault.
    const unsigned short control = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(control));
#endif
    std::fesetround(FE_TONEAREST);
}
