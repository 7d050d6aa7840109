#pragma once
// HTTP GET of text and pictures, answered on the main thread. Transfers run on a worker thread
// (libcurl); their callbacks run in OnFrameBegin of a later frame than the one that asked, never
// inside Get. Only http and https (redirects included) are fetched; anything else fails.
// Failures — bad URL, refused connection, timeout, HTTP error status, body over the size cap,
// not a picture — arrive as a WebResponse with ok = false and a reason, never as a crash.
//
//   auto& web = Runtime::Current().GetSystem<WebRequest>();
//   web.GetText("https://example.org/news.json", [](const WebResponse& r) { if (r.ok) Parse(r.body); });
//
// Destroying the system (with its runtime) aborts what is in flight; those callbacks never run.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/platform/WebResponse.h"

namespace engine {

class WebRequest : public EngineSystem {
public:
    using Callback = std::function<void(const WebResponse&)>;
    using Id = std::uint64_t;

    struct Options {
        float timeoutSeconds = 20.f;  // whole transfer
        float connectTimeoutSeconds = 10.f;
        std::size_t maxBytes = 8u << 20;  // body size cap
        int maxRedirects = 5;
    };

    WebRequest();
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // The body as text.
    Id GetText(std::string_view url, Callback done);
    Id GetText(std::string_view url, Callback done, const Options& options);
    // The body as picture bytes (decode with the renderer's image loader); fails unless the
    // body looks like a PNG, JPEG, GIF or BMP file.
    Id GetPicture(std::string_view url, Callback done);
    Id GetPicture(std::string_view url, Callback done, const Options& options);

    // The callback of id will not run; the transfer is abandoned. Unknown ids do nothing.
    void Cancel(Id id);
    // Requests whose callback has not run (nor been cancelled).
    std::size_t pendingCount() const;

    // Delivers finished transfers.
    void OnFrameBegin() override;

private:
    struct Job;
    struct Worker;

    Id Start(std::string_view url, Callback done, const Options& options, bool picture);

    std::unordered_map<Id, Callback> _callbacks;
    // Requests refused before any transfer (bad URL); answered like the others, next frame.
    std::vector<std::pair<Id, WebResponse>> _refused;
    Id _nextId = 0;
    std::unique_ptr<Worker> _worker;  // started with the first transfer
};

}  // namespace engine
