// The floating-point set-up decides celsius's bits. A process on an x86
// processor may start with the x87 unit set otherwise than ftoc needs
// (53-bit precision, as some systems and libraries leave it, or another
// rounding); with the native extended type the set-up must undo that, and
// the software type must not depend on it at all.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "celsius.h"
#include "double_bits.h"
#include "extended.h"
#include "fp_environment.h"

namespace {

std::string hex(double d)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a (0x%016" PRIX64 ")", d, support::bits(d));
    return text;
}

// Through a volatile, so that no call is folded at compile time under the
// control word of the compiler instead of the one loaded here.
double celsius_of_98_6()
{
    volatile double f = 98.6;
    return celsius(f);
}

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

}  // namespace

TEST(FpEnvironment, SetUpUndoesAnInheritedControlWord)
{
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
            EXPECT_NE(support::bits(inherited), right)
                << row.name << ": the control word did not reach celsius, so this row shows nothing";
        else
            EXPECT_EQ(hex(inherited), hex(support::from_bits(right)))
                << row.name << ": the software type depends on the x87 unit";
        EXPECT_EQ(hex(set_up), hex(support::from_bits(right))) << row.name << ", after the set-up";
    }
}
