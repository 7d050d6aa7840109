/*
 * Builds the counter and text tweens, which write strings through a callback instead of animating
 * a property directly. Each fills a ValueState with a getter, a setter and an end, then registers
 * it without a target; the header's templates link one afterwards where they can. The setters
 * remember the last value written, so the callback runs only when the visible text changes.
 */
#include "engine/tween/PropertyTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/tween/TweenState_impl.h"

namespace engine {

namespace detail {

void LogNoTarget(const char* what) {
    Log::Warning(what, ": no target, so no tween was created");
}

// Works on the digits as text, so the lowest int needs no negation. The sign is set aside first;
// counted as a digit, it would turn -123 into "-,123".
std::string FormatCounter(int value, bool thousandsSeparator) {
    std::string digits = std::to_string(value);
    if (!thousandsSeparator) return digits;
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    std::string out;
    const std::size_t n = digits.size() - first;
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever a multiple of three digits remains: for 1234567, before i = 1
        // and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[first + i];
    }
    return negative ? "-" + out : out;
}

namespace {
// Byte offsets where each UTF-8 code point starts (continuation bytes are 10xxxxxx); a broken
// sequence just counts its stray bytes as code points.
std::vector<std::size_t> CodePointStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) starts.push_back(i);
    return starts;
}
}  // namespace

// With start "abcd", end "xyz" and one code point shown, the result is "xbcd".
std::string RevealText(const std::string& startText, const std::string& endText, float fraction) {
    const std::vector<std::size_t> endStarts = CodePointStarts(endText);
    const std::size_t count = endStarts.size();
    // NaN also becomes 0 here; values above 1, as from an overshooting ease, are capped below.
    if (!(fraction > 0.f)) fraction = 0.f;
    const auto shown =
        std::min(count, static_cast<std::size_t>(std::nearbyint(std::min(fraction, 1.f) * count)));
    // Must come before the lookup, as endStarts has no entry at count.
    if (shown >= count) return endText;
    std::string out = endText.substr(0, endStarts[shown]);
    const std::vector<std::size_t> startStarts = CodePointStarts(startText);
    if (shown < startStarts.size()) out += startText.substr(startStarts[shown]);
    return out;
}

Tween MakeTextTween(std::function<void(const std::string&)> setText, std::function<std::string()> readStart,
                    std::string endText, float durationSeconds) {
    // A 0..1 progress value; the start text is read when the tween starts, like any start value.
    struct Shared {
        std::string start;
        std::optional<std::string> last;
    };
    // The getter stores the start text here and the setter reads it, so both lambdas must hold the
    // same object.
    auto shared = std::make_shared<Shared>();
    auto st = std::make_unique<ValueState<float>>();
    st->getter = [shared, readStart = std::move(readStart)] {
        if (readStart) shared->start = readStart();
        return 0.f;
    };
    st->setter = [shared, setText = std::move(setText), end = std::move(endText)](const float& progress) {
        std::string s = RevealText(shared->start, end, progress);
        // last is empty until the first write, so that one always goes through.
        if (shared->last && *shared->last == s) return;
        shared->last = s;
        if (setText) setText(s);
    };
    st->endSetting = 1.f;
    // Keeps the end at 1 without consulting the start or the relative setting.
    st->resolveEnd = [](const float&) { return 1.f; };
    return TweenAccess::MakeTween(RegisterTween(std::move(st), durationSeconds, nullptr, "DOText"));
}

}  // namespace detail

Tween DOCounter(std::function<void(const std::string&)> setText, int fromValue, int endValue,
                float durationSeconds, bool thousandsSeparator) {
    // Held by pointer because the setter lambda cannot modify what it captures by value.
    auto last = std::make_shared<std::optional<int>>();
    auto st = std::make_unique<detail::ValueState<int>>();
    st->getter = [fromValue] { return fromValue; };
    st->setter = [last, setText = std::move(setText), thousandsSeparator](const int& v) {
        if (*last == v) return;
        *last = v;
        if (setText) setText(detail::FormatCounter(v, thousandsSeparator));
    };
    st->endSetting = endValue;
    return detail::TweenAccess::MakeTween(
        detail::RegisterTween(std::move(st), durationSeconds, nullptr, "DOCounter"));
}

Tween DOText(std::function<void(const std::string&)> setText, std::string endText, float durationSeconds,
             std::string startText) {
    // The start text is fixed at the call here, not read from a target later.
    return detail::MakeTextTween(
        std::move(setText), [start = std::move(startText)] { return start; }, std::move(endText),
        durationSeconds);
}

}  // namespace engine
