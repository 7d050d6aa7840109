#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests: canned answers by path, one
// thread per connection, no network beyond the loopback. "hang" routes accept and never answer.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Route {
        std::string rawResponse;  // status line, headers and body exactly as sent
        bool hang = false;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Add(const std::string& path, Route route);
    // "200 OK", a content type and a body, with Content-Length.
    void AddOk(const std::string& path, const std::string& contentType, const std::string& body);

    int port() const { return _port; }
    std::string Url(const std::string& path) const;
    int requestCount() const { return _requests.load(); }

    // A port on 127.0.0.1 with nothing listening (bound, then closed).
    static int ClosedPort();

private:
    void AcceptLoop();
    void Serve(int fd);

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::map<std::string, Route> _routes;
    std::vector<std::thread> _connections;
    std::thread _acceptor;
};
