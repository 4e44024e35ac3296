#include "console/keys/key_event.h"

namespace console {

namespace {

struct vk_key {
    std::uint16_t virtual_key;
    std::int16_t key;
};

// The keys whose virtual-key numbers do not run beside the table's order.
// Both Enter keys report vk::enter; the keypad's Enter differs only by the
// enhanced-key bit, so it takes the same row.
constexpr vk_key named_keys[] = {
    // clang-format off
    {vk::back,       keys::backspace},
    {vk::tab,        keys::tab},
    {vk::enter,      keys::enter},
    {vk::escape,     keys::esc},
    {vk::space,      keys::space},
    {vk::oem_3,      keys::grave},
    {vk::oem_minus,  keys::minus},
    {vk::oem_plus,   keys::equals},
    {vk::oem_4,      keys::left_bracket},
    {vk::oem_6,      keys::right_bracket},
    {vk::oem_5,      keys::backslash},
    {vk::oem_1,      keys::semicolon},
    {vk::oem_7,      keys::apostrophe},
    {vk::oem_comma,  keys::comma},
    {vk::oem_period, keys::period},
    {vk::oem_2,      keys::slash},
    {vk::home,       keys::home},
    {vk::end,        keys::end},
    {vk::prior,      keys::page_up},
    {vk::next,       keys::page_down},
    {vk::insert,     keys::insert},
    {vk::del,        keys::del},
    {vk::up,         keys::up},
    {vk::down,       keys::down},
    {vk::left,       keys::left},
    {vk::right,      keys::right},
    {vk::multiply,   keys::pad_star},
    {vk::add,        keys::pad_plus},
    {vk::subtract,   keys::pad_minus},
    {vk::decimal,    keys::pad_point},
    {vk::divide,     keys::pad_slash},
    // clang-format on
};

// The row of a virtual key; keys::none for keys without one (the
// modifiers, the lock keys, keypad 5 with Num Lock off, which reports
// vk::clear, and every key of another layout's own).
std::int16_t key_of(std::uint16_t virtual_key)
{
    struct run {
        std::uint16_t first_vk;
        std::int16_t first_key, count;
    };
    constexpr run runs[] = {
        // clang-format off
        {vk::a,        keys::a,      26},
        {vk::digit_0,  keys::digit_0, 10},
        {vk::numpad_0, keys::pad_0,  10},
        {vk::f1,       keys::f1,     12},
        // clang-format on
    };
    for (const run& r : runs)
        if (virtual_key >= r.first_vk && virtual_key < r.first_vk + r.count)
            return static_cast<std::int16_t>(r.first_key + (virtual_key - r.first_vk));
    for (const vk_key& k : named_keys)
        if (k.virtual_key == virtual_key)
            return k.key;
    return keys::none;
}

// AltGr arrives as right Alt with left Ctrl and so takes the Alt column.
column column_of(std::uint32_t control)
{
    using namespace control_state;
    return column_for(control & (left_alt | right_alt), control & (left_ctrl | right_ctrl), control & shift);
}

}  // namespace

bool press_from_event(const key_event& event, key_press& press)
{
    if (!event.down)
        return false;
    const std::int16_t key = key_of(event.virtual_key);
    if (key == keys::none)
        return false;
    press.key = key;
    press.col = column_of(event.control);
    // A letter alone gives what it typed, so that Caps Lock and the layout
    // count; everything else is decided by the key, never by the
    // character (Esc, for one, may arrive with character 0).
    press.character = is_letter(key) && press.col == column::alone ? event.character : -1;
    return true;
}

}  // namespace console
