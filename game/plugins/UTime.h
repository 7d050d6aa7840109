#pragma once
// The network time client: one GET of the time endpoint (NetworkSettings::timeServer), its body
// read as a date-time and handed over in universal time. Nothing of the game's rules depends on
// it: the daily reward and the sign-in sheet read the device clock. Every answer — a time, a
// network error, a body that is no date — reaches its callback on the main thread in a later
// frame, never inside the call, and no frame ever waits for the network.
//
// The shared instance lives on an object "UTime" of the current scene; requests still in flight
// when that scene is left are dropped with it (their callbacks never run).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/platform/WebRequest.h"

namespace toyfront {

class UTime final : public engine::Behaviour {
public:
    using TimeCallback =
        std::function<void(bool success, const std::string& error, std::chrono::sys_seconds time)>;
    using ConnectionCallback = std::function<void(bool connection)>;
    using ResponseCallback = std::function<void(const engine::WebResponse& response)>;

    static inline engine::Ref<UTime> _instance;

    // The shared instance; creates the object "UTime" when there is none.
    static UTime& Instance();
    // The endpoint in use.
    static std::string TimeServer();
    // The caps of a time request: a date-time is a few dozen bytes, so a few KiB is plenty, and a
    // silent server is given up after a few seconds. Tests shorten them.
    static engine::WebRequest::Options& options();

    // Logs "Requesting network time from: <endpoint>" and asks it; callback(success, error,
    // time): the time in UTC on success, else the network or parse failure and MinValue().
    static void GetUtcTimeAsync(TimeCallback callback);
    // True when the endpoint answered at all (any time-like or other body with a 2xx status).
    static void HasConnection(ConnectionCallback callback);
    // A GET of url as a timed sequence on the instance: callback runs with the answer once it is in.
    static void Download(const std::string& url, ResponseCallback callback);

    // The answer of the endpoint turned into the callback's arguments (also for tests).
    static void HandleTimeAnswer(const engine::WebResponse& response, const TimeCallback& callback);

    void Awake() override;
    void OnDestroy() override;

    std::size_t requestsInFlight() const { return _inFlight.size(); }

private:
    engine::Coroutine DownloadSequence(std::string url, ResponseCallback callback);

    std::vector<engine::WebRequest::Id> _inFlight;
};

}  // namespace toyfront
