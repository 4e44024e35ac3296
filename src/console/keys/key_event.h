// One input record of the Windows console's key events as a key press of
// the key table: the key by its virtual-key number, the column by the
// modifier keys held. A pure function, with the console's numbers as
// constants of its own, so that it is built and tested everywhere.
#pragma once

#include <cstdint>

#include "console/keys/key_table.h"

namespace console {

// Virtual-key numbers of the keys with a row, and of the keys that the
// console reports but that have none.
namespace vk {
enum : std::uint16_t {
    // clang-format off
    back = 0x08, tab = 0x09, clear = 0x0C, enter = 0x0D,
    shift = 0x10, control = 0x11, menu = 0x12, pause = 0x13, capital = 0x14,
    escape = 0x1B, space = 0x20,
    prior = 0x21, next = 0x22, end = 0x23, home = 0x24,
    left = 0x25, up = 0x26, right = 0x27, down = 0x28,
    insert = 0x2D, del = 0x2E,
    digit_0 = 0x30,  // to 0x39, as the digits' characters
    a = 0x41,        // to 0x5A, as the capitals
    numpad_0 = 0x60, // to 0x69
    multiply = 0x6A, add = 0x6B, subtract = 0x6D, decimal = 0x6E, divide = 0x6F,
    f1 = 0x70,       // to 0x7B for F12
    numlock = 0x90,
    oem_1 = 0xBA, oem_plus = 0xBB, oem_comma = 0xBC, oem_minus = 0xBD, oem_period = 0xBE,
    oem_2 = 0xBF, oem_3 = 0xC0, oem_4 = 0xDB, oem_5 = 0xDC, oem_6 = 0xDD, oem_7 = 0xDE,
    // clang-format on
};
}  // namespace vk

// The console's control-key state bits.
namespace control_state {
enum : std::uint32_t {
    // clang-format off
    right_alt = 0x0001, left_alt = 0x0002, right_ctrl = 0x0004, left_ctrl = 0x0008,
    shift = 0x0010, num_lock = 0x0020, scroll_lock = 0x0040, caps_lock = 0x0080,
    enhanced = 0x0100,
    // clang-format on
};
}  // namespace control_state

// The fields of one key event record that decide a press.
struct key_event {
    bool down;
    std::uint16_t virtual_key;
    std::uint32_t control;
    unsigned char character;  // the typed character in the console's code page
};

// The press that the event is, or false when it is none: a release, or a
// key without a row. A press that the keyboard repeats is still one press:
// the record's repeat count plays no part, as the wait ends at the first.
bool press_from_event(const key_event& event, key_press& press);

}  // namespace console
