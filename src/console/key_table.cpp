#include "key_table.h"

namespace console {

static_assert(sizeof key_table / sizeof key_table[0] == 89 + 1, "89 keys and the end row");

int pending_second_code = -1;

std::int16_t code_for(std::int16_t key, column col, int character)
{
    if (col == column::alone && character >= 0)
        return static_cast<std::int16_t>(character);
    return cell(find_key(key), col);
}

int take_code(std::int16_t code)
{
    if (code >= 256) {
        pending_second_code = code - 256;
        return 0;
    }
    return code;
}

}  // namespace console
