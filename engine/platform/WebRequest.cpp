/*
 * Runs HTTP GETs on one worker thread and hands the results back on the caller's thread. Start
 * either refuses a URL at once or queues a Job for the Worker, whose loop drives it through
 * libcurl and puts the response in a done list. OnFrameBegin collects refused and finished
 * responses and runs their callbacks. The map of callbacks decides what is still wanted: once an
 * id has left it, a late response is dropped. That map, the refused list and the id counter have
 * no lock, so a WebRequest must be used from one thread; only the worker's queues are guarded by
 * its mutex.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Only s is folded to lower case, so prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsHttpUrl(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return (StartsWithNoCase(url, "http://") && url.size() > 7) ||
           (StartsWithNoCase(url, "https://") && url.size() > 8);
}

bool LooksLikePicture(std::string_view b) {
    // substr clamps to the body's length, so a body shorter than the signature compares unequal
    // instead of being read past its end.
    auto starts = [&](std::string_view magic) { return b.substr(0, magic.size()) == magic; };
    return starts("\x89PNG\r\n\x1a\n") || starts("\xff\xd8\xff") || starts("GIF87a") || starts("GIF89a") ||
           starts("BM");
}

// A URL as it may appear in a log line: short, without control characters.
std::string Printable(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (url.size() > 120) out += "...";
    return out;
}

// A timeout of 0 has a special meaning to libcurl (no limit for the whole transfer, its default
// for connecting), so a tiny positive value must not round down to it: 0.0004 s gives 0.4,
// truncated to 0, raised to 1 ms. Zero and negative seconds do return 0.
long Millis(float seconds) {
    return seconds > 0.f ? std::max(1L, static_cast<long>(seconds * 1000.f)) : 0L;
}

// Atomic because the caller's thread stores it while the worker reads it in Configure.
std::atomic<bool>& InternetAllowed() {
    static std::atomic<bool> allowed{false};
    return allowed;
}

// Refuses every socket to an address off this machine while the internet is not allowed.
curl_socket_t OpenLoopbackSocket(void*, curlsocktype purpose, curl_sockaddr* address) {
    bool loopback = false;
    if (address->family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
        loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    } else if (address->family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
        static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        loopback = std::equal(kLoopback, kLoopback + 16, in6->sin6_addr.s6_addr);
    }
    // Returning CURL_SOCKET_BAD makes libcurl give up on this address, so no connection is tried.
    if (purpose != CURLSOCKTYPE_IPCXN || !loopback) return CURL_SOCKET_BAD;
    return socket(address->family, address->socktype, address->protocol);
}

// Every Worker calls this before using curl; the once flag keeps several WebRequest objects from
// initialising the library twice.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One transfer. Start fills it in, and once queued it belongs to the worker thread alone. libcurl
// keeps pointers to the object and its error buffer, so it must not move in memory; it is passed
// around by unique_ptr for that reason.
struct WebRequest::Job {
    Id id = 0;
    std::string url;
    Options options;
    bool picture = false;
    // Shared with the WebRequest, so replacing the certificates later leaves a queued job with the
    // ones it started with.
    std::shared_ptr<const std::string> trustedPem;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* job = static_cast<Job*>(user);
        const size_t n = size * count;
        // A body of exactly maxBytes still passes. Returning fewer bytes than were offered makes
        // curl stop with a general write error, so tooLarge records the real reason for Finish.
        if (job->body.size() + n > job->options.maxBytes) {
            job->tooLarge = true;
            return 0;  // aborts the transfer
        }
        job->body.append(data, n);
        return n;
    }

    bool Configure() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        // Keeps libcurl from using signals for timeouts, which do not suit a process with several
        // threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // With zero or a negative maxRedirects a 3xx answer is not followed, and Finish reports it
        // as a failed HTTP status.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(options.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(options.connectTimeoutSeconds));
        // Stops early when the server announces too large a size; Write still has to count, since
        // the size may be unannounced or grow when decoded.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // the cap then counts decoded bytes
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Toyfront/1");
        // libcurl's defaults, stated so that no later edit loses them by accident.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Read once for each transfer, when the worker sets it up. The callback also sees
        // connections opened for redirects, which the URL check in Start cannot know about.
        if (!InternetAllowed().load())
            curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenLoopbackSocket);
        if (trustedPem && !trustedPem->empty()) {
            // The copy flag makes libcurl take its own copy, so the local blob may go out of scope
            // here.
            curl_blob blob{const_cast<char*>(trustedPem->data()), trustedPem->size(), CURL_BLOB_COPY};
            curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    // Builds the answer from the ended transfer. It must run before the easy handle is cleaned up,
    // because status and content type are read from it, and it can run only once, since success
    // moves the body out.
    WebResponse Finish(CURLcode result) {
        WebResponse r;
        r.url = url;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = status;
        char* type = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) r.contentType = type;

        // Tested first, because an abort by Write otherwise shows up only as curl's write error.
        if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "body larger than " + std::to_string(options.maxBytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out";
        } else if (result != CURLE_OK) {
            // The buffer holds the more detailed text but may be left empty, in which case the
            // general text for the code is used.
            r.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
        } else if (status < 200 || status > 299) {
            r.error = "HTTP status " + std::to_string(status);
        } else if (picture && !LooksLikePicture(body)) {
            r.error = "not a picture (PNG, JPEG, GIF or BMP)";
        } else {
            r.ok = true;
            r.body = std::move(body);
        }
        return r;
    }
};

// One thread running every transfer on a curl multi handle; the main thread talks to it through
// the queues under the mutex and wakes it with curl_multi_wakeup.
struct WebRequest::Worker {
    // Guards incoming, cancels, done and stop. The multi handle is used without it: the worker
    // thread drives it, and other threads call only curl_multi_wakeup, which libcurl allows.
    std::mutex mutex;
    std::deque<std::unique_ptr<Job>> incoming;
    std::vector<Id> cancels;
    std::vector<std::pair<Id, WebResponse>> done;
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        GlobalInit();
        multi = curl_multi_init();
        // Started last, since Loop uses multi at once.
        thread = std::thread([this] { Loop(); });
    }
    ~Worker() {
        {
            // The order matters: set stop, wake the loop out of its poll, join, and only then free
            // multi, because Loop still removes its remaining handles from it on the way out.
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

    void Loop() {
        std::vector<std::unique_ptr<Job>> active;
        // Ends a transfer: the easy handle must leave the multi handle before it is freed, and the
        // Job goes last because curl points into it.
        auto drop = [&](std::vector<std::unique_ptr<Job>>::iterator it) {
            curl_multi_remove_handle(multi, (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            return active.erase(it);
        };
        for (;;) {
            std::deque<std::unique_ptr<Job>> fresh;
            std::vector<Id> cancelled;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Takes both queues in one short lock, so the caller's thread never waits for
                // network work.
                fresh.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& job : fresh) {
                // Started and cancelled within the same turn: the job is skipped before it has a
                // curl handle.
                if (std::find(cancelled.begin(), cancelled.end(), job->id) != cancelled.end()) continue;
                if (!job->Configure()) {
                    WebResponse r;
                    r.url = job->url;
                    r.error = "could not create a transfer";
                    std::lock_guard lock(mutex);
                    done.emplace_back(job->id, std::move(r));
                    continue;
                }
                curl_multi_add_handle(multi, job->easy);
                active.push_back(std::move(job));
            }
            for (Id id : cancelled) {
                // Finding nothing is normal: the transfer may have finished already, and
                // OnFrameBegin then drops its response for lack of a callback.
                auto it = std::find_if(active.begin(), active.end(), [id](auto& j) { return j->id == id; });
                if (it != active.end()) drop(it);
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* easy = msg->easy_handle;
                // Copied out now because msg is no longer valid once drop removes the handle.
                const CURLcode result = msg->data.result;
                auto it =
                    std::find_if(active.begin(), active.end(), [easy](auto& j) { return j->easy == easy; });
                if (it == active.end()) continue;
                WebResponse r = (*it)->Finish(result);
                const Id id = (*it)->id;
                drop(it);
                std::lock_guard lock(mutex);
                done.emplace_back(id, std::move(r));
            }
            // Sleeps until a socket is ready, a curl timer is due, Wake is called or a second
            // passes. A wakeup sent before the poll begins still ends it, so a job queued after
            // the swap above is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        while (!active.empty()) drop(active.begin());
    }
};

void WebRequest::setTrustedCertificatesPem(std::string pem) {
    _trustedPem = pem.empty() ? nullptr : std::make_shared<const std::string>(std::move(pem));
}

void WebRequest::setInternetAllowed(bool allowed) {
    InternetAllowed().store(allowed);
}
bool WebRequest::internetAllowed() {
    return InternetAllowed().load();
}

bool WebRequest::IsLoopbackUrl(std::string_view url) {
    if (!IsHttpUrl(url)) return false;
    std::string_view rest = url.substr(url.find("//") + 2);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    std::string host;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return false;
        // The brackets stay on, to match "[::1]" below; colons inside them must not be taken for a
        // port.
        host = std::string(rest.substr(0, close + 1));
    } else {
        host = std::string(rest.substr(0, rest.find(':')));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]") return true;
    // 127.a.b.c written out in full: four decimal parts, the first 127.
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = host.find('.', start);
        const std::string part =
            host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The order of the tests protects std::stoi, which is reached only with one to three
        // digits. "127.0.0.1.example.com" fails at its fifth part, and "127.1" passes here but has
        // only two parts at the end.
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

WebRequest::WebRequest() = default;
WebRequest::~WebRequest() = default;  // the worker's destructor aborts transfers and joins

WebRequest::Id WebRequest::GetText(std::string_view url, Callback done) {
    return Start(url, std::move(done), Options{}, false);
}
WebRequest::Id WebRequest::GetText(std::string_view url, Callback done, const Options& options) {
    return Start(url, std::move(done), options, false);
}
WebRequest::Id WebRequest::GetPicture(std::string_view url, Callback done) {
    return Start(url, std::move(done), Options{}, true);
}
WebRequest::Id WebRequest::GetPicture(std::string_view url, Callback done, const Options& options) {
    return Start(url, std::move(done), options, true);
}

WebRequest::Id WebRequest::Start(std::string_view url, Callback done, const Options& options, bool picture) {
    // Ids count up from 1 and are also given to refused requests, which can therefore be cancelled
    // like the others.
    const Id id = ++_nextId;
    _callbacks.emplace(id, std::move(done));
    if (!IsHttpUrl(url)) {
        WebResponse r;
        r.url = std::string(url);
        r.error = "only http and https URLs are fetched";
        _refused.emplace_back(id, std::move(r));
        return id;
    }
    if (!internetAllowed() && !IsLoopbackUrl(url)) {
        WebResponse r;
        r.url = std::string(url);
        r.error = "the internet is not used in this run: only this machine's addresses are fetched";
        _refused.emplace_back(id, std::move(r));
        return id;
    }
    if (!_worker) _worker = std::make_unique<Worker>();
    auto job = std::make_unique<Job>();
    job->id = id;
    job->url = std::string(url);
    job->options = options;
    job->picture = picture;
    job->trustedPem = _trustedPem;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->incoming.push_back(std::move(job));
    }
    _worker->Wake();
    return id;
}

void WebRequest::Cancel(Id id) {
    // Erasing the callback is what guarantees it will not run; telling the worker merely ends the
    // transfer sooner. A refused request keeps its entry in _refused, which OnFrameBegin skips.
    if (_callbacks.erase(id) == 0) return;
    if (!_worker) return;
    {
        std::lock_guard lock(_worker->mutex);
        _worker->cancels.push_back(id);
    }
    _worker->Wake();
}

std::size_t WebRequest::pendingCount() const {
    return _callbacks.size();
}

// Moves everything into a local list first, so callbacks run without the lock and may start or
// cancel requests. A request refused during a callback lands in the emptied _refused and waits for
// the next call.
void WebRequest::OnFrameBegin() {
    std::vector<std::pair<Id, WebResponse>> ready;
    ready.swap(_refused);
    if (_worker) {
        std::lock_guard lock(_worker->mutex);
        for (auto& d : _worker->done) ready.push_back(std::move(d));
        _worker->done.clear();
    }
    for (auto& [id, response] : ready) {
        auto it = _callbacks.find(id);
        if (it == _callbacks.end()) continue;  // cancelled
        // Taken out of the map before the call, since a callback that starts requests can rehash
        // the map and invalidate the iterator. The running request also no longer counts as
        // pending.
        Callback cb = std::move(it->second);
        _callbacks.erase(it);
        if (!response.ok) Log::Info("web request failed: '", Printable(response.url), "': ", response.error);
        if (cb) cb(response);
    }
}

}  // namespace engine
