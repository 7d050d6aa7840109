/*
 * Sends GET requests through the engine's WebRequest system and hands the answers back from a
 * coroutine. GetUtcTimeAsync and HasConnection differ only in how they wrap the caller's callback;
 * both go through Download, which starts DownloadSequence on the shared instance. _inFlight holds
 * the ids of unanswered requests so that OnDestroy can cancel them.
 */
#include "game/plugins/UTime.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/NetworkTimeFormat.h"

namespace toyfront {

using engine::Log;

UTime& UTime::Instance() {
    if (UTime* live = _instance.get()) return *live;
    return *engine::GameObject::Create("UTime")->AddComponent<UTime>();
}

std::string UTime::TimeServer() {
    return NetworkSettings::Current().timeServer;
}

engine::WebRequest::Options& UTime::options() {
    // One static object is handed out by reference, so a change made by a caller applies to every
    // later request.
    static engine::WebRequest::Options o{
        .timeoutSeconds = 8.f, .connectTimeoutSeconds = 5.f, .maxBytes = 4096, .maxRedirects = 2};
    return o;
}

void UTime::Awake() {
    // The first instance to wake keeps the slot; a second one does not displace it.
    if (!_instance.get()) _instance = this;
}

void UTime::OnDestroy() {
    // TryCurrent is tested because the runtime may already be gone when the component is torn
    // down.
    if (engine::Runtime* rt = engine::Runtime::TryCurrent())
        for (engine::WebRequest::Id id : _inFlight) rt->GetSystem<engine::WebRequest>().Cancel(id);
    _inFlight.clear();
    if (_instance.get() == this) _instance = nullptr;
}

void UTime::GetUtcTimeAsync(TimeCallback callback) {
    const std::string server = TimeServer();
    Log::Info("Requesting network time from: ", server);
    Download(server, [callback = std::move(callback)](const engine::WebResponse& r) {
        HandleTimeAnswer(r, callback);
    });
}

void UTime::HandleTimeAnswer(const engine::WebResponse& response, const TimeCallback& callback) {
    if (!callback) return;
    if (!response.ok) {
        callback(false, response.error, NetworkTimeFormat::MinValue());
        return;
    }
    std::string error;
    if (auto t = NetworkTimeFormat::Parse(response.body, error)) {
        callback(true, "", *t);
        return;
    }
    callback(false, error, NetworkTimeFormat::MinValue());
}

void UTime::HasConnection(ConnectionCallback callback) {
    Download(TimeServer(), [callback = std::move(callback)](const engine::WebResponse& r) {
        if (callback) callback(r.ok);
    });
}

void UTime::Download(const std::string& url, ResponseCallback callback) {
    UTime& self = Instance();
    self.StartCoroutine(self.DownloadSequence(url, std::move(callback)));
}

// Both parameters are taken by value because the coroutine stays suspended over frames, when the
// caller's own string may no longer exist.
engine::Coroutine UTime::DownloadSequence(std::string url, ResponseCallback callback) {
    // The slot is shared with the request's callback, so an answer that comes after this coroutine
    // is dropped still writes to live memory.
    auto answer = std::make_shared<std::optional<engine::WebResponse>>();
    auto& web = engine::Runtime::Current().GetSystem<engine::WebRequest>();
    const engine::WebRequest::Id id = web.GetText(
        url, [answer](const engine::WebResponse& r) { *answer = r; }, options());
    _inFlight.push_back(id);
    while (!answer->has_value()) co_await engine::NextFrame{};
    // Removed before the callback runs, so requestsInFlight() no longer counts this request there.
    std::erase(_inFlight, id);
    if (callback) callback(**answer);
}

}  // namespace toyfront
