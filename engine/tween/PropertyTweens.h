#pragma once
// Tweens of properties that other engine libraries own (the UI's opacity group, image and text),
// written as templates so that engine_tween need not link them. Any class with the named members
// works:
//   DOFade     alpha() / setAlpha(float)          opacity, 0..1
//   DOColor    color() / setColor(Color)
//   DOCounter  setText(std::string)               counts an int from one value to another
//   DOText     setText(std::string) [, text()]    types a text out, code point by code point
// When the target is an engine Object (a component) it becomes the tween's target: the tween dies
// with it and never touches it afterwards. Anything else must outlive the tween. A null target
// logs a warning and returns an empty handle.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
void LogNoTarget(const char* what);
// "1234567" or, with the separator, "1,234,567" ("-1,234" below zero).
std::string FormatCounter(int value, bool thousandsSeparator);
// The first round(fraction * n) code points of endText (n its code point count) followed by what
// remains of startText beyond them; exactly endText at fraction 1. UTF-8 in and out.
std::string RevealText(const std::string& startText, const std::string& endText, float fraction);
Tween MakeTextTween(std::function<void(const std::string&)> setText, std::function<std::string()> readStart,
                    std::string endText, float durationSeconds);

template <class T>
void LinkTarget(Tween& tween, T* target) {
    if constexpr (std::is_base_of_v<Object, T>) tween.SetTarget(target);
}
}  // namespace detail

template <class T>
Tween DOFade(T* target, float endAlpha, float durationSeconds) {
    if (!target) {
        detail::LogNoTarget("DOFade");
        return {};
    }
    Tween t = Tween::To([target] { return static_cast<float>(target->alpha()); },
                        [target](float a) { target->setAlpha(a); }, endAlpha, durationSeconds);
    detail::LinkTarget(t, target);
    return t;
}

template <class T>
Tween DOColor(T* target, const Color& endColor, float durationSeconds) {
    if (!target) {
        detail::LogNoTarget("DOColor");
        return {};
    }
    Tween t = Tween::To([target] { return Color(target->color()); },
                        [target](Color c) { target->setColor(c); }, endColor, durationSeconds);
    detail::LinkTarget(t, target);
    return t;
}

// Counts from fromValue to endValue (the eased value rounded half to even), writing the number
// through setText whenever it changes.
Tween DOCounter(std::function<void(const std::string&)> setText, int fromValue, int endValue,
                float durationSeconds, bool thousandsSeparator = true);

template <class T>
Tween DOCounter(T* text, int fromValue, int endValue, float durationSeconds, bool thousandsSeparator = true) {
    if (!text) {
        detail::LogNoTarget("DOCounter");
        return {};
    }
    Tween t =
        DOCounter(std::function<void(const std::string&)>([text](const std::string& s) { text->setText(s); }),
                  fromValue, endValue, durationSeconds, thousandsSeparator);
    detail::LinkTarget(t, text);
    return t;
}

// Types endText over the duration, replacing startText as it goes (see detail::RevealText).
Tween DOText(std::function<void(const std::string&)> setText, std::string endText, float durationSeconds,
             std::string startText = {});

// Starts from the target's text() when it has one (read when the tween starts), else from empty.
template <class T>
Tween DOText(T* text, std::string endText, float durationSeconds) {
    if (!text) {
        detail::LogNoTarget("DOText");
        return {};
    }
    std::function<std::string()> readStart;
    if constexpr (requires { std::string(text->text()); })
        readStart = [text] { return std::string(text->text()); };
    Tween t = detail::MakeTextTween([text](const std::string& s) { text->setText(s); }, std::move(readStart),
                                    std::move(endText), durationSeconds);
    detail::LinkTarget(t, text);
    return t;
}

}  // namespace engine
