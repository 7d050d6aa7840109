/*
 * Plays the host from a script: Call records the operation and queues the answers of matching
 * rules, Send queues a message directly, and Poll hands over what the queue says is due. Both
 * kinds of message share one queue, while the call record is kept apart from it.
 */
#include "game/hostshell/ScriptedHost.h"

namespace toyfront {

void ScriptedHost::Call(const std::string& operation, const std::string& parameter) {
    _calls.push_back({operation, parameter});
    // Each matching rule answers, in the order the rules were added; the empty first field names
    // no target object.
    for (const Rule& r : _rules)
        if (r.operation == operation) _queue.Push({{}, r.method, r.argument});
}

void ScriptedHost::Poll(std::vector<HostMessage>& out) {
    _queue.TakeDue(out);
}

void ScriptedHost::Send(std::string method, std::string argument, std::string object) {
    _queue.Push({std::move(object), std::move(method), std::move(argument)});
}

void ScriptedHost::AnswerCalls(std::string operation, std::string method, std::string argument) {
    _rules.push_back({std::move(operation), std::move(method), std::move(argument)});
}

std::vector<std::string> ScriptedHost::ParametersOf(const std::string& operation) const {
    std::vector<std::string> out;
    for (const auto& c : _calls)
        if (c.operation == operation) out.push_back(c.parameter);
    return out;
}

int ScriptedHost::CountOf(const std::string& operation) const {
    int n = 0;
    for (const auto& c : _calls)
        if (c.operation == operation) ++n;
    return n;
}

}  // namespace toyfront
