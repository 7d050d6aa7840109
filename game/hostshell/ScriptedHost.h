#pragma once
// A host shell for tests: records every call and answers as the test says. Answers are queued
// and reach the game at the start of the next frame (as from a real shell, never during a call).
//
//   auto& host = HostBridge::Of(rt).Use<ScriptedHost>();
//   host.AnswerCalls("onChannelInfo", "callChannel", R"({"safeSize": 40})");  // every time
//   AdShow::AdCom();
//   EXPECT_EQ(host.calls().back(), (ScriptedHost::CallRecord{"ADShowNative", "101"}));
//   host.Send("callMsg", "1");  rt.RunFrames(1);                            // once
#include <string>
#include <vector>

#include "game/hostshell/HostAnswerQueue.h"
#include "game/hostshell/HostTransport.h"

namespace toyfront {

class ScriptedHost final : public HostTransport {
public:
    struct CallRecord {
        std::string operation;
        std::string parameter;
        bool operator==(const CallRecord&) const = default;
    };

    void Call(const std::string& operation, const std::string& parameter) override;
    void Poll(std::vector<HostMessage>& out) override;
    const char* kind() const override { return "scripted"; }

    // Queues one message for the receiver (or for object, when given).
    void Send(std::string method, std::string argument = {}, std::string object = {});
    // From now on, every call of operation is answered with method(argument).
    void AnswerCalls(std::string operation, std::string method, std::string argument);
    void ClearAnswers() { _rules.clear(); }

    const std::vector<CallRecord>& calls() const { return _calls; }
    // Parameters of the calls of one operation, in order.
    std::vector<std::string> ParametersOf(const std::string& operation) const;
    int CountOf(const std::string& operation) const;
    void ClearCalls() { _calls.clear(); }
    std::size_t pendingCount() const { return _queue.size(); }

private:
    struct Rule {
        std::string operation, method, argument;
    };
    std::vector<CallRecord> _calls;
    std::vector<Rule> _rules;
    HostAnswerQueue _queue;
};

}  // namespace toyfront
