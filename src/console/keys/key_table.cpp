/*
 * Resolves a press to its code cell, with the table's row count checked at compile time.
 */
#include "console/keys/key_table.h"

namespace console {

static_assert(sizeof key_table / sizeof key_table[0] == key_rows + 1, "a row a key and the end row");

std::int16_t cell_for(const key_press& press)
{
    if (press.col == column::alone && press.character >= 0)
        return static_cast<std::int16_t>(press.character);
    // keys::none stops at the end row, giving no_code.
    return cell(find_key(press.key), press.col);
}

}  // namespace console
