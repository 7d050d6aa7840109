#pragma once
// A fresh runtime with its input system, stepped one 1/60 s frame at a time.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

class InputFixture : public ::testing::Test {
public:
    engine::Runtime rt;
    engine::InputSystem& in = rt.GetSystem<engine::InputSystem>();
    void Frame(int n = 1) { rt.RunFrames(n, 1.f / 60.f); }
};
