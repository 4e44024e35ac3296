#pragma once

#include <ios>
#include <istream>
#include <locale>

#include "extended/extended.h"

namespace console {

// ftoc's reading of a decimal number, installed on cin's locale:
// an optional sign, digits with an optional ".", an optional exponent. It
// consumes only what belongs to the number and never backs up; it knows
// no locale's decimal point, no grouping, no hexadecimal and no words.
// Success never sets eofbit; a failure sets failbit (and eofbit when end
// of input stopped it) and leaves the destination untouched. On a stream
// whose buffer is a block_source, as ftoc's own input buffer is, the scan
// works in the buffer's block; on any other it goes through the iterators,
// with the same results.
class number_reader : public std::num_get<char> {
public:
    // One reference of its own, so that no locale that holds it ever
    // deletes it: the one reader is a static of entry_locale.
    number_reader() : std::num_get<char>(1) {}

protected:
    // The number as an extended value.
    iter_type do_get(iter_type in, iter_type end, std::ios_base& str, std::ios_base::iostate& err,
                     long double& v) const override;
    // The extended value, narrowed to binary64.
    iter_type do_get(iter_type in, iter_type end, std::ios_base& str, std::ios_base::iostate& err,
                     double& v) const override;

private:
    friend std::istream& extract_extended(std::istream& in, ftoc::extended& v);

    // The scan from `in`, on `buffer`, the buffer the iterators read (null
    // when there is none to be known).
    static iter_type read_extended(iter_type in, iter_type end, std::streambuf* buffer,
                                   std::ios_base::iostate& err, ftoc::extended& v);
};

// The long double extraction without its last step: the extended value
// itself, whatever the width of long double, with the same stream state
// and the same characters consumed. For comparing the entry's bits between
// builds, some of whose long double is narrower than the extended format.
std::istream& extract_extended(std::istream& in, ftoc::extended& v);

// The locale for reading the entry: the classic one, whose whitespace is
// HT, LF, VT, FF, CR and space and nothing else, with number_reader for
// numbers. Its facet lives until the process ends.
std::locale entry_locale();

}  // namespace console
