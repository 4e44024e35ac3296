// The exponent part against a long run of fraction zeros, seen from a whole
// run: every digit of an exponent part counts however large it is, and the
// decimal exponent is the exact sum of the digits' count and the exponent
// part, so a long entry whose exponent makes up for its zeros reads as the
// number it writes.
#include <gtest/gtest.h>

#include <string>

#include "process.h"

using support::escaped;

TEST(EntryLimits, TheExponentPartMakesUpForLongFractions)
{
    const struct {
        int line;
        std::size_t zeros;     // fraction zeros before the digit 1
        const char* exponent;  // the exponent part's digits
    } rows[] = {
        // 10^-493186 * 10^493190.
        {__LINE__, 493185, "493190"},
        // The last digit of the exponent part counts past 49320: 10^-493196 * 10^493200.
        {__LINE__, 493195, "493200"},
        // A decimal exponent beyond +-493200, with leading zeros: 10^-600001 * 10^600005.
        {__LINE__, 600000, "000600005"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        const auto run = support::run_detached("0." + std::string(r.zeros, '0') + "1e" + r.exponent + "\n");
        // 10^4 degrees Fahrenheit.
        EXPECT_EQ(escaped(run.output),
                  escaped("\r\nTemperatura em Ferenhiet:\t\r\nTemperatura em celsius:\t5537.78"));
    }
}
