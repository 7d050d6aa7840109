#pragma once
// HTTP GET of text and pictures, answered on the main thread. Transfers run on a worker thread
// (libcurl); their callbacks run in OnFrameBegin of a later frame than the one that asked, never
// inside Get. Only http and https (redirects included) are fetched; anything else fails.
// https is always verified: the peer's certificate chain and its name, against the system's
// certificate store unless a transfer names the certificates it trusts instead.
// Failures — bad URL, refused connection, timeout, HTTP error status, body over the size cap,
// not a picture — arrive as a WebResponse with ok = false and a reason, never as a crash.
//
//   auto& web = Runtime::Current().GetSystem<WebRequest>();
//   web.GetText("https://example.org/news.json", [](const WebResponse& r) { if (r.ok) Parse(r.body); });
//
// Destroying the system (with its runtime) aborts what is in flight; those callbacks never run.
//
// Until the application allows the internet (the windowed game does, at start), only this
// machine's addresses are fetched — localhost, 127.0.0.0/8, [::1] — checked on the address
// before any name is looked up and again on every socket a transfer opens (redirects included).
// Tests, the simulator and headless runs therefore never leave the machine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

    // PEM certificates trusted instead of the system's store by transfers started from now on
    // (a test's own authority); empty goes back to the system's. Verification itself is never
    // switched off.
    void setTrustedCertificatesPem(std::string pem);

    // Process-wide; false until a caller allows it.
    static void setInternetAllowed(bool allowed);
    static bool internetAllowed();
    // True for an http(s) URL whose host is localhost, 127.x.y.z or [::1].
    static bool IsLoopbackUrl(std::string_view url);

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
    std::shared_ptr<const std::string> _trustedPem;
    std::unique_ptr<Worker> _worker;  // started with the first transfer
};

}  // namespace engine
