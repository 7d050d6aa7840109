/*
 * Carries calls from the game to a replaceable transport and messages from that transport back to
 * scene objects. Call runs at once, on the caller's stack. OnFrameBegin goes the other way: it
 * polls the transport into a local list, then passes each message to Deliver, which checks it
 * before sending it by object name. Exceptions are caught around the transport's Call and Poll and
 * around each send, so one failure does not end the frame.
 */
#include "game/hostshell/HostBridge.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "game/hostshell/HostJson.h"

namespace toyfront {

using engine::Log;

namespace {

// Accepts 1 to 64 ASCII letters, digits or underscores.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || s.size() > HostBridge::kMaxNameBytes) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Scene object names may hold spaces and other printable characters, but no control characters.
bool IsObjectName(const std::string& s) {
    // An empty name passes, since Deliver puts kReceiverObjectName in its place. The cap is 4 * 64
    // = 256 bytes, not characters.
    if (s.size() > 4 * HostBridge::kMaxNameBytes || !HostJson::IsValidUtf8(s)) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, fall
    // below 0x20 and rule out every non-ASCII name.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

HostBridge& HostBridge::Of(engine::Runtime& runtime) {
    return runtime.GetSystem<HostBridge>();
}

HostBridge* HostBridge::Current() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    return rt ? &rt->GetSystem<HostBridge>() : nullptr;
}

void HostBridge::Call(const std::string& operation, const std::string& parameter) {
    if (!_transport) {
        Log::Warning("host shell: no transport, dropped call ", operation);
        return;
    }
    try {
        _transport->Call(operation, parameter);
    } catch (const std::exception& e) {
        Log::Error("host shell (", _transport->kind(), "): call ", operation, " failed: ", e.what());
    } catch (...) {
        Log::Error("host shell (", _transport->kind(), "): call ", operation, " failed");
    }
}

bool HostBridge::Deliver(const HostMessage& m) {
    // The method name is checked first because the later log lines print it as it is; rejected
    // names go through Excerpt instead.
    if (!IsIdentifier(m.method)) {
        Log::Warning("host shell: dropped a message with a bad method name \"",
                     HostJson::Excerpt(m.method, 40), "\"");
        return false;
    }
    if (!IsObjectName(m.object)) {
        Log::Warning("host shell: dropped ", m.method, " for a bad object name \"",
                     HostJson::Excerpt(m.object, 40), "\"");
        return false;
    }
    if (m.argument.size() > kMaxArgumentBytes) {
        Log::Warning("host shell: dropped ", m.method, ": its argument has ", m.argument.size(),
                     " bytes, more than ", kMaxArgumentBytes);
        return false;
    }
    if (!HostJson::IsValidUtf8(m.argument)) {
        Log::Warning("host shell: dropped ", m.method, ": its argument is not UTF-8 text");
        return false;
    }
    // Both branches yield a std::string value, so this reference holds a temporary that lives
    // until the function returns.
    const std::string& object = m.object.empty() ? std::string(kReceiverObjectName) : m.object;
    try {
        if (engine::SendMessage(object, m.method, m.argument)) return true;
        Log::Warning("host shell: nobody on \"", object, "\" handles ", m.method);
    } catch (const std::exception& e) {
        Log::Error("host shell: handling ", m.method, " failed: ", e.what());
    } catch (...) {
        Log::Error("host shell: handling ", m.method, " failed");
    }
    return false;
}

void HostBridge::OnFrameBegin() {
    if (!_transport) return;
    std::vector<HostMessage> due;
    try {
        _transport->Poll(due);
    } catch (const std::exception& e) {
        Log::Error("host shell (", _transport->kind(), "): reading messages failed: ", e.what());
    } catch (...) {
        Log::Error("host shell (", _transport->kind(), "): reading messages failed");
    }
    // Messages that Poll appended before throwing are still delivered. The list is local, so a
    // handler that calls back into the bridge cannot disturb this loop.
    for (const HostMessage& m : due) Deliver(m);
}

}  // namespace toyfront
