// Console key events as getch sees them: one record (down or up, virtual
// key, modifier state, character) in, a code, a pending second code or
// nothing out. No console.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "console/keys/getch.h"
#include "console/keys/key_event.h"
#include "console/keys/key_table.h"

#ifdef _WIN32
#include <windows.h>
#endif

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

// The event's press and the codes that getch gives for it. The press
// passed in holds an earlier one with a code, as the reader's variable may:
// an event that is no press must say so, whatever it holds.
outcome through_getch(const key_event& event)
{
    console::key_press press{console::keys::a, console::column::alone, 'a'};
    if (!console::press_from_event(event, press))
        return {true, 0, -1};
    const console::key_codes codes = console::codes_for(press);
    if (codes.first == -1)
        return {true, 0, -1};
    return {false, codes.first, codes.second};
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
        //        down/up  virtual key       control state                  char
        {__LINE__, {down, vk::enter,         0,                             '\r'}, code(13)},
        {__LINE__, {down, vk::enter,         cs::enhanced,                  '\r'}, code(13)},  // keypad Enter
        {__LINE__, {down, vk::enter,         cs::left_ctrl,                 '\n'}, code(10)},
        {__LINE__, {up,   vk::enter,         0,                             '\r'}, skipped},   // the entry's Enter
        {__LINE__, {down, vk::escape,        0,                             0},    code(27)},  // as wine sends it
        {__LINE__, {down, vk::escape,        0,                             0x1b}, code(27)},
        {__LINE__, {down, vk::back,          0,                             8},    code(8)},
        {__LINE__, {down, vk::space,         cs::right_alt,                 ' '},  code(32)},
        // Letters alone give what they typed: Caps Lock and the layout count.
        {__LINE__, {down, vk::a,             0,                             'a'},  code('a')},
        {__LINE__, {down, vk::a,             cs::caps_lock,                 'A'},  code('A')},
        {__LINE__, {down, vk::a + 16,        0,                             'a'},  code('a')},  // Q on AZERTY
        {__LINE__, {down, vk::a + 25,        0,                             0xE9}, code(0xE9)},
        // Shift, Ctrl and Alt take their columns, whatever was typed.
        {__LINE__, {down, vk::a,             cs::shift,                     'A'},  code('A')},
        {__LINE__, {down, vk::a,             cs::shift | cs::caps_lock,     'a'},  code('A')},
        {__LINE__, {down, vk::a + 2,         cs::right_ctrl,                3},    code(3)},   // Ctrl+C
        {__LINE__, {down, vk::a + 23,        cs::left_alt,                  'x'},  two(45)},   // Alt+X
        {__LINE__, {down, vk::a + 16,        altgr,                         '@'},  two(16)},   // AltGr sign
        {__LINE__, {down, vk::digit_0 + 2,   altgr,                         0xB2}, two(121)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl,                 0},    skipped},   // Ctrl+1
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl | cs::shift,     0},    skipped},
        {__LINE__, {down, vk::oem_plus,      cs::left_ctrl,                 0},    skipped},   // Ctrl+=
        {__LINE__, {down, vk::digit_0 + 2,   cs::left_ctrl,                 0},    two(3)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::left_ctrl | cs::left_alt,  0},    two(120)},
        {__LINE__, {down, vk::digit_0 + 1,   cs::shift,                     '!'},  code('!')},
        {__LINE__, {down, vk::oem_7,         cs::shift,                     '"'},  code('"')},
        // The keypad: Num Lock on reports the digits, off the cursor keys and Clear.
        {__LINE__, {down, vk::numpad_0 + 5,  cs::num_lock,                  '5'},  code('5')},
        {__LINE__, {down, vk::clear,         0,                             0},    skipped},
        {__LINE__, {down, vk::home,          0,                             0},    two(71)},
        {__LINE__, {down, vk::numpad_0 + 3,  cs::num_lock | cs::left_alt,  0},    skipped},
        {__LINE__, {down, vk::divide,        cs::enhanced | cs::num_lock,  '/'},  code('/')},
        // Modifier and lock keys alone are no presses.
        {__LINE__, {down, vk::shift,         cs::shift,                     0},    skipped},
        {__LINE__, {down, vk::control,       cs::left_ctrl,                 0},    skipped},
        {__LINE__, {down, vk::menu,          cs::left_alt,                  0},    skipped},
        {__LINE__, {down, vk::capital,       cs::caps_lock,                 0},    skipped},
        {__LINE__, {down, vk::numlock,       cs::num_lock,                  0},    skipped},
        {__LINE__, {down, vk::pause,         0,                             0},    skipped},
        {__LINE__, {up,   vk::a,             0,                             'a'},  skipped},
        {__LINE__, {down, vk::f1,            0,                             0},    two(59)},
        {__LINE__, {down, vk::f1 + 11,       cs::shift,                     0},    two(136)},
        {__LINE__, {down, vk::up,            cs::enhanced,                  0},    two(72)},
        {__LINE__, {down, vk::left,          cs::enhanced | cs::left_ctrl,  0},    two(115)},
        {__LINE__, {down, 0xE2,              0,                             '<'},  skipped},   // a key of another layout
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
        if (console::press_from_event({down, static_cast<std::uint16_t>(v), 0, 0}, press)) {
            EXPECT_EQ(reached[press.key]++, 0) << "virtual key " << v << " doubles key " << press.key;
        }
    }
    EXPECT_EQ(reached.size(), 89u);
    for (const console::key_row* r = console::key_table; r->key != -1; ++r)
        EXPECT_EQ(reached.count(r->key), 1u) << "key " << r->key << " has no virtual key";
    EXPECT_EQ(reached.count(console::keys::none), 0u);
}

// The virtual-key numbers as the platform documents them, written out here:
// each key's press by its number reaches that key's row, and each named
// constant has its documented value. On Windows the platform's own header
// must agree.
TEST(KeyEvent, VirtualKeysHaveTheirDocumentedNumbers)
{
    namespace keys = console::keys;
    const struct {
        std::uint16_t number;
        std::int16_t key;
    } documented[] = {
        // clang-format off
        {0x08, keys::backspace}, {0x09, keys::tab},       {0x0D, keys::enter},     {0x1B, keys::esc},
        {0x20, keys::space},     {0x21, keys::page_up},   {0x22, keys::page_down}, {0x23, keys::end},
        {0x24, keys::home},      {0x25, keys::left},      {0x26, keys::up},        {0x27, keys::right},
        {0x28, keys::down},      {0x2D, keys::insert},    {0x2E, keys::del},
        {0x6A, keys::pad_star},  {0x6B, keys::pad_plus},  {0x6D, keys::pad_minus}, {0x6E, keys::pad_point},
        {0x6F, keys::pad_slash},
        {0xBA, keys::semicolon}, {0xBB, keys::equals},    {0xBC, keys::comma},     {0xBD, keys::minus},
        {0xBE, keys::period},    {0xBF, keys::slash},     {0xC0, keys::grave},     {0xDB, keys::left_bracket},
        {0xDC, keys::backslash}, {0xDD, keys::right_bracket}, {0xDE, keys::apostrophe},
        // clang-format on
    };
    const auto key_of = [](int number) -> std::int16_t {
        console::key_press press;
        return console::press_from_event({down, static_cast<std::uint16_t>(number), 0, 'x'}, press)
                   ? press.key
                   : static_cast<std::int16_t>(keys::none);
    };
    for (const auto& d : documented)
        EXPECT_EQ(key_of(d.number), d.key) << std::hex << "virtual key 0x" << d.number;
    // The digits and the letters by their characters, the keypad digits from
    // 0x60, F1 to F12 from 0x70.
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(key_of('0' + n), keys::digit_0 + n) << "digit " << n;
        EXPECT_EQ(key_of(0x60 + n), keys::pad_0 + n) << "keypad " << n;
    }
    for (int n = 0; n < 26; ++n)
        EXPECT_EQ(key_of('A' + n), keys::a + n) << static_cast<char>('A' + n);
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(key_of(0x70 + n), keys::f1 + n) << "F" << n + 1;
    // Keys the console reports that have no row: Clear (keypad 5 with Num
    // Lock off), Shift, Ctrl, Alt, Pause, Caps Lock, Num Lock.
    for (const int number : {0x0C, 0x10, 0x11, 0x12, 0x13, 0x14, 0x90})
        EXPECT_EQ(key_of(number), keys::none) << std::hex << "virtual key 0x" << number;

    const struct {
        int constant, number;
        const char* name;
    } named[] = {
        // clang-format off
        {vk::back, 0x08, "BACK"},         {vk::tab, 0x09, "TAB"},           {vk::clear, 0x0C, "CLEAR"},
        {vk::enter, 0x0D, "RETURN"},      {vk::shift, 0x10, "SHIFT"},       {vk::control, 0x11, "CONTROL"},
        {vk::menu, 0x12, "MENU"},         {vk::pause, 0x13, "PAUSE"},       {vk::capital, 0x14, "CAPITAL"},
        {vk::escape, 0x1B, "ESCAPE"},     {vk::space, 0x20, "SPACE"},       {vk::prior, 0x21, "PRIOR"},
        {vk::next, 0x22, "NEXT"},         {vk::end, 0x23, "END"},           {vk::home, 0x24, "HOME"},
        {vk::left, 0x25, "LEFT"},         {vk::up, 0x26, "UP"},             {vk::right, 0x27, "RIGHT"},
        {vk::down, 0x28, "DOWN"},         {vk::insert, 0x2D, "INSERT"},     {vk::del, 0x2E, "DELETE"},
        {vk::digit_0, 0x30, "0"},         {vk::a, 0x41, "A"},               {vk::numpad_0, 0x60, "NUMPAD0"},
        {vk::multiply, 0x6A, "MULTIPLY"}, {vk::add, 0x6B, "ADD"},           {vk::subtract, 0x6D, "SUBTRACT"},
        {vk::decimal, 0x6E, "DECIMAL"},   {vk::divide, 0x6F, "DIVIDE"},     {vk::f1, 0x70, "F1"},
        {vk::numlock, 0x90, "NUMLOCK"},   {vk::oem_1, 0xBA, "OEM_1"},       {vk::oem_plus, 0xBB, "OEM_PLUS"},
        {vk::oem_comma, 0xBC, "OEM_COMMA"}, {vk::oem_minus, 0xBD, "OEM_MINUS"}, {vk::oem_period, 0xBE, "OEM_PERIOD"},
        {vk::oem_2, 0xBF, "OEM_2"},       {vk::oem_3, 0xC0, "OEM_3"},       {vk::oem_4, 0xDB, "OEM_4"},
        {vk::oem_5, 0xDC, "OEM_5"},       {vk::oem_6, 0xDD, "OEM_6"},       {vk::oem_7, 0xDE, "OEM_7"},
        // clang-format on
    };
    for (const auto& n : named)
        EXPECT_EQ(n.constant, n.number) << "VK_" << n.name;

#ifdef _WIN32
    const std::pair<int, int> platform[] = {
        // clang-format off
        {vk::back, VK_BACK},         {vk::tab, VK_TAB},           {vk::clear, VK_CLEAR},
        {vk::enter, VK_RETURN},      {vk::shift, VK_SHIFT},       {vk::control, VK_CONTROL},
        {vk::menu, VK_MENU},         {vk::pause, VK_PAUSE},       {vk::capital, VK_CAPITAL},
        {vk::escape, VK_ESCAPE},     {vk::space, VK_SPACE},       {vk::prior, VK_PRIOR},
        {vk::next, VK_NEXT},         {vk::end, VK_END},           {vk::home, VK_HOME},
        {vk::left, VK_LEFT},         {vk::up, VK_UP},             {vk::right, VK_RIGHT},
        {vk::down, VK_DOWN},         {vk::insert, VK_INSERT},     {vk::del, VK_DELETE},
        {vk::numpad_0, VK_NUMPAD0},  {vk::multiply, VK_MULTIPLY}, {vk::add, VK_ADD},
        {vk::subtract, VK_SUBTRACT}, {vk::decimal, VK_DECIMAL},   {vk::divide, VK_DIVIDE},
        {vk::f1, VK_F1},             {vk::numlock, VK_NUMLOCK},   {vk::oem_1, VK_OEM_1},
        {vk::oem_plus, VK_OEM_PLUS}, {vk::oem_comma, VK_OEM_COMMA}, {vk::oem_minus, VK_OEM_MINUS},
        {vk::oem_period, VK_OEM_PERIOD}, {vk::oem_2, VK_OEM_2},   {vk::oem_3, VK_OEM_3},
        {vk::oem_4, VK_OEM_4},       {vk::oem_5, VK_OEM_5},       {vk::oem_6, VK_OEM_6},
        {vk::oem_7, VK_OEM_7},
        // clang-format on
    };
    for (const auto& [ours, theirs] : platform)
        EXPECT_EQ(ours, theirs);
    EXPECT_EQ(VK_F12, 0x7B);
#endif
}
