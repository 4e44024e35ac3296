// Console key events as getch sees them: one record (down or up, virtual
// key, modifier state, character, repeat count) in, a code, a pending
// second code or nothing out. No console.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "console/key_event.h"
#include "console/key_table.h"

using console::key_event;
namespace vk = console::vk;
namespace cs = console::control_state;

namespace {

struct outcome {
    bool skipped;
    int code;
    int pending;
};

bool operator==(const outcome& a, const outcome& b)
{
    return a.skipped == b.skipped && (a.skipped || (a.code == b.code && a.pending == b.pending));
}

std::ostream& operator<<(std::ostream& out, const outcome& o)
{
    if (o.skipped)
        return out << "skipped";
    return out << o.code << " pending " << o.pending;
}

// The event's press through the key table, as getch's loop takes it.
outcome through_getch(const key_event& event)
{
    console::key_press press;
    if (!console::press_from_event(event, press))
        return {true, 0, -1};
    const std::int16_t code = console::code_for(press.key, press.col, press.character);
    if (code == console::no_code)
        return {true, 0, -1};
    console::pending_second_code = -1;
    const int first = console::take_code(code);
    const outcome o{false, first, console::pending_second_code};
    console::pending_second_code = -1;
    return o;
}

const outcome skipped{true, 0, -1};
outcome code(int c)
{
    return {false, c, -1};
}
outcome two(int second)
{
    return {false, 0, second};
}

constexpr bool down = true, up = false;
constexpr std::uint32_t altgr = cs::right_alt | cs::left_ctrl;

struct row {
    int line;
    key_event event;
    outcome expected;
};

}  // namespace

TEST(KeyEvent, EventsToCodes)
{
    const row rows[] = {
        // clang-format off
        //        down/up  virtual key       control state                  char   repeat
        {__LINE__, {down, vk::enter,         0,                             '\r',  1}, code(13)},
        {__LINE__, {down, vk::enter,         cs::enhanced,                  '\r',  1}, code(13)},  // keypad Enter
        {__LINE__, {down, vk::enter,         cs::left_ctrl,                 '\n',  1}, code(10)},
        {__LINE__, {up,   vk::enter,         0,                             '\r',  1}, skipped},   // the entry's Enter
        {__LINE__, {down, vk::escape,        0,                             0,     1}, code(27)},  // as wine sends it
        {__LINE__, {down, vk::escape,        0,                             0x1b,  1}, code(27)},
        {__LINE__, {down, vk::back,          0,                             8,     1}, code(8)},
        {__LINE__, {down, vk::space,         cs::right_alt,                 ' ',   1}, code(32)},
        // Letters alone give what they typed: Caps Lock and the layout count.
        {__LINE__, {down, vk::a,             0,                             'a',   1}, code('a')},
        {__LINE__, {down, vk::a,             cs::caps_lock,                 'A',   1}, code('A')},
        {__LINE__, {down, vk::a + 16,        0,                             'a',   1}, code('a')},  // Q on AZERTY
        {__LINE__, {down, vk::a + 25,        0,                             0xE9,  1}, code(0xE9)},
        // Shift, Ctrl and Alt take their columns, whatever was typed.
        {__LINE__, {down, vk::a,             cs::shift,                     'A',   1}, code('A')},
        {__LINE__, {down, vk::a,             cs::shift | cs::caps_lock,     'a',   1}, code('A')},
        {__LINE__, {down, vk::a + 2,         cs::right_ctrl,                3,     1}, code(3)},   // Ctrl+C
        {__LINE__, {down, vk::a + 23,        cs::left_alt,                  'x',   1}, two(45)},   // Alt+X
        {__LINE__, {down, vk::a + 16,        altgr,                         '@',   1}, two(16)},   // AltGr sign
        {__LINE__, {down, vk::digit_0 + 2,   altgr,                         0xB2,  1}, two(121)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl,                 0,     1}, skipped},   // Ctrl+1
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl | cs::shift,     0,     1}, skipped},
        {__LINE__, {down, vk::oem_plus,      cs::left_ctrl,                 0,     1}, skipped},   // Ctrl+=
        {__LINE__, {down, vk::digit_0 + 2,   cs::left_ctrl,                 0,     1}, two(3)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl | cs::left_alt,  0,     1}, two(120)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::shift,                     '!',   1}, code('!')},
        {__LINE__, {down, vk::oem_7,         cs::shift,                     '"',   1}, code('"')},
        // The keypad: Num Lock on reports the digits, off the cursor keys and Clear.
        {__LINE__, {down, vk::numpad_0 + 5,  cs::num_lock,                  '5',   1}, code('5')},
        {__LINE__, {down, vk::clear,         0,                             0,     1}, skipped},
        {__LINE__, {down, vk::home,          0,                             0,     1}, two(71)},
        {__LINE__, {down, vk::numpad_0 + 3,  cs::num_lock | cs::left_alt,  0,     1}, skipped},
        {__LINE__, {down, vk::divide,        cs::enhanced | cs::num_lock,  '/',   1}, code('/')},
        // Modifier and lock keys alone are no presses.
        {__LINE__, {down, vk::shift,         cs::shift,                     0,     1}, skipped},
        {__LINE__, {down, vk::control,       cs::left_ctrl,                 0,     1}, skipped},
        {__LINE__, {down, vk::menu,          cs::left_alt,                  0,     1}, skipped},
        {__LINE__, {down, vk::capital,       cs::caps_lock,                 0,     1}, skipped},
        {__LINE__, {down, vk::numlock,       cs::num_lock,                  0,     1}, skipped},
        {__LINE__, {down, vk::pause,         0,                             0,     1}, skipped},
        {__LINE__, {up,   vk::a,             0,                             'a',   1}, skipped},
        {__LINE__, {down, vk::a + 23,        0,                             'x',   3}, code('x')},  // held: one code
        {__LINE__, {down, vk::f1,            0,                             0,     1}, two(59)},
        {__LINE__, {down, vk::f1 + 11,       cs::shift,                     0,     1}, two(136)},
        {__LINE__, {down, vk::up,            cs::enhanced,                  0,     1}, two(72)},
        {__LINE__, {down, vk::left,          cs::enhanced | cs::left_ctrl,  0,     1}, two(115)},
        {__LINE__, {down, 0xE2,              0,                             '<',   1}, skipped},   // a key of another layout
        // clang-format on
    };
    for (const row& r : rows)
        EXPECT_EQ(through_getch(r.event), r.expected) << "line " << r.line;
}

// Every row of the table is reached by exactly one virtual key, and a key
// without a row never is: one missing or doubled entry fails here.
TEST(KeyEvent, EveryRowHasOneVirtualKey)
{
    std::map<std::int16_t, int> reached;
    for (int v = 0; v < 256; ++v) {
        console::key_press press;
        if (console::press_from_event({down, static_cast<std::uint16_t>(v), 0, 0, 1}, press)) {
            EXPECT_EQ(reached[press.key]++, 0) << "virtual key " << v << " doubles key " << press.key;
        }
    }
    EXPECT_EQ(reached.size(), 89u);
    for (const console::key_row* r = console::key_table; r->key != -1; ++r)
        EXPECT_EQ(reached.count(r->key), 1u) << "key " << r->key << " has no virtual key";
    EXPECT_EQ(reached.count(console::keys::none), 0u);
}

// The key wait waits only where a key can come: a console input with a
// mode, in a console with a window.
TEST(KeyEvent, OnlyAConsoleWithAWindowTakesKeys)
{
    const struct {
        bool has_mode, has_window, takes_keys;
    } rows[] = {
        {true, true, true},    // a console window, whatever the standard handles
        {true, false, false},  // started without a window: a mode, never a key
        {false, true, false},  // no console input
        {false, false, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(console::console_takes_keys(r.has_mode, r.has_window), r.takes_keys)
            << "mode " << r.has_mode << ", window " << r.has_window;
}
