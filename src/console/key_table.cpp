/*
 * Turns a press into its code cell, a typed character taking precedence over the table.
 */
#include "key_table.h"

namespace console {

static_assert(sizeof key_table / sizeof key_table[0] == key_rows + 1, "a row a key and the end row");

std::int16_t cell_for(std::int16_t key, column col, int character)
{
    if (col == column::alone && character >= 0)
        return static_cast<std::int16_t>(character);
    // A key without a row lands on the end row, giving no_code.
    return cell(find_key(key), col);
}

}  // namespace console
