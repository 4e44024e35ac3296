// The floating-point set-up decides celsius's bits. A process on an x86
// processor may start with the x87 unit set otherwise than ftoc needs
// (53-bit precision, as Windows and some libraries leave it, or another
// rounding); with the native extended type the set-up must undo that, and
// the software type must not depend on it at all.
#include <gtest/gtest.h>

#include <cfenv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "celsius.h"
#include "extended/bit_copy.h"
#include "extended/extended.h"
#include "extended/fp_environment.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool has_x87 = true;

std::uint16_t control_word()
{
    std::uint16_t control;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

void load_control_word(std::uint16_t control)
{
    __asm__ volatile("fldcw %0" : : "m"(control));
}
#else
constexpr bool has_x87 = false;
std::uint16_t control_word()
{
    return 0;
}
void load_control_word(std::uint16_t) {}
#endif

std::string hex(double d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016" PRIX64 ")", d, ftoc::bits_of(d));
    return text;
}

// Through a volatile, so that no call is folded at compile time under the
// control word of the compiler instead of the one loaded here.
double celsius_of_98_6()
{
    volatile double f = 98.6;
    return celsius(f);
}

// Results in extended precision, kept from the compiler's folding.
long double sum(long double a, long double b)
{
    volatile long double x = a, y = b;
    return x + y;
}

}  // namespace

TEST(FpEnvironment, SetUpUndoesAnInheritedControlWord)
{
    if (!has_x87)
        GTEST_SKIP() << "no x87 unit on this processor";
#ifdef FTOC_NATIVE_EXTENDED
    const bool native = std::numeric_limits<long double>::digits == 64;
#else
    const bool native = false;
#endif
    // 36.99999999999999: with 53-bit precision the same steps give 37.
    const std::uint64_t right = 0x40427FFFFFFFFFFF;
    const struct {
        const char* name;
        std::uint16_t control;  // every exception masked in each
    } rows[] = {
        {"53-bit precision, nearest", 0x027F},
        {"24-bit precision, nearest", 0x007F},
        {"64-bit precision, upward", 0x0B7F},
    };
    const std::uint16_t saved = control_word();
    for (const auto& row : rows) {
        load_control_word(row.control);
        const double inherited = celsius_of_98_6();
        set_fp_environment();
        const double set_up = celsius_of_98_6();
        load_control_word(saved);

        if (native)
            EXPECT_NE(ftoc::bits_of(inherited), right)
                << row.name << ": the control word did not reach celsius, so this row shows nothing";
        else
            EXPECT_EQ(hex(inherited), hex(ftoc::double_from_bits(right)))
                << row.name << ": the software type depends on the x87 unit";
        EXPECT_EQ(hex(set_up), hex(ftoc::double_from_bits(right))) << row.name << ", after the set-up";
    }
}

// The same by arithmetic on long double itself: 64 bits kept, ties to even.
TEST(FpEnvironment, SixtyFourBitsAndNearestEven)
{
    if (std::numeric_limits<long double>::digits != 64)
        GTEST_SKIP() << "long double is not the x87 format here; the software type rounds for itself";
    // As a process may start: 53-bit precision (Windows' default), rounding
    // towards zero.
    const std::uint16_t saved = control_word();
    load_control_word(0x027F | 0x0C00);
    std::fesetround(FE_TOWARDZERO);

    set_fp_environment();

    const long double ulp = 0x1p-63L;  // of 1 in 64 bits
    // Kept only with a 64-bit significand; 53 bits would give 1.
    EXPECT_EQ(sum(1.0L, ulp) - 1.0L, ulp);
    // Half an ulp above 1 and above 1 + ulp: ties go to the even neighbour.
    EXPECT_EQ(sum(1.0L, ulp / 2), 1.0L);
    EXPECT_EQ(sum(1.0L + ulp, ulp / 2), 1.0L + 2 * ulp);
    // Three quarters of an ulp goes up: nearest, not towards zero.
    EXPECT_EQ(sum(1.0L, ulp * 3 / 4), 1.0L + ulp);
    EXPECT_EQ(sum(-1.0L, -ulp * 3 / 4), -1.0L - ulp);
    load_control_word(saved);
    std::fesetround(FE_TONEAREST);
}

// The set-up masks all six conditions of the x87 unit (the low six bits of
// its control word), whatever the process inherited: no fault may end the
// run. Precision control (bits 8-9) is 64 bits, rounding (bits 10-11)
// nearest.
TEST(FpEnvironment, EveryConditionMaskedWhateverWasInherited)
{
    if (!has_x87)
        GTEST_SKIP() << "no x87 unit on this processor";
    const std::uint16_t saved = control_word();
#if defined(__x86_64__) || defined(__i386__)
    // Nothing pending, so that unmasking raises nothing.
    __asm__ volatile("fnclex");
#endif
    load_control_word(0x0340);  // every condition unmasked
    set_fp_environment();
    const std::uint16_t set_up = control_word();
    load_control_word(saved);
    EXPECT_EQ(set_up & 0x3F, 0x3F) << std::hex << "control word 0x" << set_up;
    EXPECT_EQ(set_up & 0x0F00, 0x0300) << std::hex << "control word 0x" << set_up;
}
