#pragma once
// Stand-ins for the UI components the property shortcuts animate, and a fixture with a runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {

// Like the UI's opacity group: alpha() / setAlpha().
struct FakeGroup : engine::Component {
    float alpha() const { return _alpha; }
    void setAlpha(float a) { _alpha = a; }
    engine::Color color() const { return _color; }
    void setColor(engine::Color c) { _color = c; }
    float _alpha = 1.f;
    engine::Color _color = engine::Color::white();
};

// Like the UI's text: records every text written.
struct FakeText : engine::Component {
    const std::string& text() const { return _text; }
    void setText(std::string t) {
        _text = t;
        written.push_back(std::move(t));
    }
    std::string _text;
    std::vector<std::string> written;
};

class TweenFixture : public ::testing::Test {
protected:
    engine::Runtime rt;
    engine::GameObject* go = engine::GameObject::Create("tweened");
    engine::Transform* tr = go->transform();
    static constexpr float kFrame = 1.f / 60.f;  // the runtime's default frame time
};

}  // namespace tweentest
