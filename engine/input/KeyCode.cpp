/*
 * Gives key codes their printable names and decides which integers are key codes at all. Both
 * answers come from one table indexed by the code's integer value, filled on first use and only
 * read afterwards. A slot left empty means no key has that value, so naming a key here is also
 * what makes it known.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace engine {

namespace {

struct Names {
    std::array<std::string, kKeyCodeCount> table;

    // Indexes without a range check, so each code passed in must lie below kKeyCodeCount.
    void Put(KeyCode k, std::string name) { table[static_cast<int>(k)] = std::move(name); }
    // Names count consecutive codes, which relies on the enum keeping each such run contiguous and
    // in order. The numeric form adds i as a number so it can pass one digit: for F1 with
    // firstChar '1', i = 9 gives 9 + 1 = 10 and "F10", where character arithmetic would run past
    // '9'.
    void Range(KeyCode first, int count, const std::string& prefix, char firstChar, bool numeric) {
        for (int i = 0; i < count; ++i) {
            std::string n = prefix;
            if (numeric)
                n += std::to_string(i + (firstChar - '0'));
            else
                n += static_cast<char>(firstChar + i);
            table[static_cast<int>(first) + i] = n;
        }
    }

    Names() {
        Put(KeyCode::Backspace, "Backspace");
        Put(KeyCode::Tab, "Tab");
        Put(KeyCode::Return, "Return");
        Put(KeyCode::Escape, "Escape");
        Put(KeyCode::Space, "Space");
        Put(KeyCode::Quote, "Quote");
        Put(KeyCode::Comma, "Comma");
        Put(KeyCode::Minus, "Minus");
        Put(KeyCode::Period, "Period");
        Put(KeyCode::Slash, "Slash");
        Range(KeyCode::Alpha0, 10, "Alpha", '0', true);
        Put(KeyCode::Semicolon, "Semicolon");
        Put(KeyCode::Equals, "Equals");
        Put(KeyCode::LeftBracket, "LeftBracket");
        Put(KeyCode::Backslash, "Backslash");
        Put(KeyCode::RightBracket, "RightBracket");
        Put(KeyCode::BackQuote, "BackQuote");
        Range(KeyCode::A, 26, "", 'A', false);
        Put(KeyCode::Delete, "Delete");
        Range(KeyCode::Keypad0, 10, "Keypad", '0', true);
        Put(KeyCode::KeypadPeriod, "KeypadPeriod");
        Put(KeyCode::KeypadDivide, "KeypadDivide");
        Put(KeyCode::KeypadMultiply, "KeypadMultiply");
        Put(KeyCode::KeypadMinus, "KeypadMinus");
        Put(KeyCode::KeypadPlus, "KeypadPlus");
        Put(KeyCode::KeypadEnter, "KeypadEnter");
        Put(KeyCode::UpArrow, "UpArrow");
        Put(KeyCode::DownArrow, "DownArrow");
        Put(KeyCode::RightArrow, "RightArrow");
        Put(KeyCode::LeftArrow, "LeftArrow");
        Put(KeyCode::Insert, "Insert");
        Put(KeyCode::Home, "Home");
        Put(KeyCode::End, "End");
        Put(KeyCode::PageUp, "PageUp");
        Put(KeyCode::PageDown, "PageDown");
        Range(KeyCode::F1, 12, "F", '1', true);
        Put(KeyCode::RightShift, "RightShift");
        Put(KeyCode::LeftShift, "LeftShift");
        Put(KeyCode::RightControl, "RightControl");
        Put(KeyCode::LeftControl, "LeftControl");
        Put(KeyCode::RightAlt, "RightAlt");
        Put(KeyCode::LeftAlt, "LeftAlt");
        Put(KeyCode::Menu, "Menu");
    }
};

const Names& AllNames() {
    // Built on the first call, once, and kept until program exit, which keeps the views returned
    // by KeyCodeName valid.
    static const Names names;
    return names;
}

}  // namespace

bool IsKnownKeyCode(int value) {
    // The range tests must come first, since they guard the table index; 0 is rejected along with
    // negative values.
    return value > 0 && value < kKeyCodeCount && !AllNames().table[value].empty();
}

std::string_view KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    if (!IsKnownKeyCode(v)) return "None";
    return AllNames().table[v];
}

}  // namespace engine
