/*
 * Answers infinities, NaNs and zeros with fixed words, and leaves every other value to snprintf.
 */
#include "printf_judge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#if !defined(__GLIBC__) || __LDBL_MANT_DIG__ != 64 || __LDBL_MAX_EXP__ != 16384
#error "the printf judge needs the GNU C library and the x87 long double"
#endif

namespace exhaustive {

namespace {

// Leaves out the terminator, so only the returned length marks the text's end.
std::size_t put(const char* word, char (&text)[judge_text_size])
{
    const std::size_t size = std::strlen(word);
    std::memcpy(text, word, size);
    return size;
}

}  // namespace

std::size_t printf_text(long double v, char (&text)[judge_text_size])
{
    // printf writes "inf", "-nan" and "-0": ftoc's words are its own.
    if (std::isinf(v))
        return put(std::signbit(v) ? "-INF" : "+INF", text);
    if (std::isnan(v))
        return put(std::signbit(v) ? "-NAN" : "+NAN", text);
    if (v == 0)
        return put("0", text);
    const int size = std::snprintf(text, sizeof text, "%.6Lg", v);
    // snprintf returns the length it needed: negative is an error, 32 or more a cut text, and both
    // give 0.
    return size > 0 && static_cast<std::size_t>(size) < sizeof text ? static_cast<std::size_t>(size) : 0;
}

}  // namespace exhaustive
