// The exponent part's digit limit, seen from a whole run: digits of the
// exponent part count while its value is below 49320, and later ones are
// ignored. The limit shows only against a long run of fraction zeros, which
// brings the decimal exponent back into range.
#include <gtest/gtest.h>

#include <string>

#include "process.h"

using support::escaped;

TEST(EntryLimits, TheExponentPartStopsAt49320)
{
    const struct {
        int line;
        std::size_t zeros;     // fraction zeros before the digit 1
        const char* exponent;  // the exponent part's digits
    } rows[] = {
        // 49319 is below the limit: the 0 after it counts, 10^-493186 * 10^493190.
        {__LINE__, 493185, "493190"},
        // 49320 is not: the last 0 is ignored, 10^-49316 * 10^49320.
        {__LINE__, 49315, "493200"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "line " << r.line);
        const auto run = support::run_detached("0." + std::string(r.zeros, '0') + "1e" + r.exponent + "\n");
        // 10^4 degrees Fahrenheit.
        EXPECT_EQ(escaped(run.output),
                  escaped("\r\nTemperatura em Ferenhiet:\t\r\nTemperatura em celsius:\t5537.78"));
    }
}
