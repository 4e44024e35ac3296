#include "console/entry/number_reader.h"

#include <iterator>
#include <limits>

#include "console/entry/block_source.h"
#include "console/entry/decimal_to_extended.h"
#include "console/entry/scan_window.h"

namespace console {

namespace {

// The sentry has skipped the whitespace; every byte from here on is taken
// only once it is known to belong to the number. False when the entry
// fails, with failbit (and eofbit when end of input stopped it) in err.
template <typename Window>
bool scan(scan_cursor<Window>& in, std::ios_base::iostate& err, ftoc::extended& v)
{
    decimal_to_extended number;
    bool negative = false;
    // Where each run of digits goes.
    const auto integer = [&](const char* first, const char* last) { number.integer_digits(first, last); };
    const auto fraction = [&](const char* first, const char* last) { number.fraction_digits(first, last); };
    const auto exponent = [&](const char* first, const char* last) { number.exponent_digits(first, last); };

    int c = in.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.take();
    }
    bool has_digits = in.digits(integer);
    if (in.peek() == '.') {
        in.take();
        has_digits |= in.digits(fraction);
    }

    bool complete = has_digits;
    if (complete && ((c = in.peek()) == 'e' || c == 'E')) {
        in.take();
        if ((c = in.peek()) == '+' || c == '-') {
            if (c == '-')
                number.exponent_negative();
            in.take();
        }
        complete = in.digits(exponent);
    }

    if (!complete) {
        // A sign, point, letter or sign already taken stays consumed.
        err |= std::ios_base::failbit;
        if (in.ended())
            err |= std::ios_base::eofbit;
        return false;
    }
    v = number.value(negative);
    return true;
}

// The buffer the stream reads; null for an ios_base that is no stream.
std::streambuf* stream_buffer(std::ios_base& str)
{
    const auto* stream = dynamic_cast<const std::basic_ios<char>*>(&str);
    return stream ? stream->rdbuf() : nullptr;
}

}  // namespace

number_reader::iter_type number_reader::read_extended(iter_type in, iter_type end, std::streambuf* buffer,
                                                      std::ios_base::iostate& err, ftoc::extended& v)
{
    // A stream on a buffer that lends its blocks (ftoc's own input buffer
    // does) hands the facet iterators on that same buffer: the scan may
    // then work in the block directly.
    if (auto* source = dynamic_cast<block_source*>(buffer)) {
        block_window window(*source);
        scan_cursor<block_window> cursor(window);
        scan(cursor, err, v);
        window.finish();
        // At end of input the end iterator itself: a fresh one would read again to find out.
        return cursor.ended() ? end : iter_type(buffer);
    }
    iterator_window window(in, end);
    scan_cursor<iterator_window> cursor(window);
    scan(cursor, err, v);
    return window.finish();
}

number_reader::iter_type number_reader::do_get(iter_type in, iter_type end, std::ios_base& str,
                                               std::ios_base::iostate& err, long double& v) const
{
    ftoc::extended x;
    in = read_extended(in, end, stream_buffer(str), err, x);
    if (!(err & std::ios_base::failbit))
        v = ftoc::to_long_double(x);
    return in;
}

number_reader::iter_type number_reader::do_get(iter_type in, iter_type end, std::ios_base& str,
                                               std::ios_base::iostate& err, double& v) const
{
    ftoc::extended x;
    in = read_extended(in, end, stream_buffer(str), err, x);
    if (err & std::ios_base::failbit)
        return in;

    // Beyond the binary64 range the largest finite double with the
    // number's sign, tested before the rounding that would overflow.
    const double largest = std::numeric_limits<double>::max();
    if (x > ftoc::extended(largest))
        v = largest;
    else if (x < -ftoc::extended(largest))
        v = -largest;
    else
        v = static_cast<double>(x);
    return in;
}

std::istream& extract_extended(std::istream& in, ftoc::extended& v)
{
    // As the stream's own extractions: the sentry flushes the tie and
    // skips the whitespace, the scan sets the state.
    const std::istream::sentry ready(in);
    if (ready) {
        std::ios_base::iostate err = std::ios_base::goodbit;
        number_reader::read_extended(std::istreambuf_iterator<char>(in), {}, in.rdbuf(), err, v);
        in.setstate(err);
    }
    return in;
}

std::locale entry_locale()
{
    // Not owned by any locale (one reference of its own).
    static number_reader reader;
    return std::locale(std::locale::classic(), &reader);
}

}  // namespace console
