#pragma once
// A runtime with the scripted host on the wire and the receiver on its object, as the game has
// them after start-up. The language is English unless a test sets it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/hostshell/ClientIdeMessage.h"
#include "game/hostshell/HostBridge.h"
#include "game/hostshell/ScriptedHost.h"
#include "game/panels/LanguageManager.h"

namespace toyfront::test {

class HostFixture : public ::testing::Test {
protected:
    HostFixture() {
        LanguageManager::mLanguage = Language::English;
        host = &HostBridge::Of(rt).Use<ScriptedHost>();
        receiver = ClientIdeMessage::Create()->GetComponent<ClientIdeMessage>();
        host->ClearCalls();  // the receiver's "onReady"
    }
    ~HostFixture() override { LanguageManager::mLanguage = Language::English; }

    // Queues a message from the host and runs the frame that delivers it.
    void Receive(const std::string& method, const std::string& argument = {}) {
        host->Send(method, argument);
        rt.RunFrames(1);
    }

    engine::Runtime rt;
    ScriptedHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
};

}  // namespace toyfront::test
