#pragma once
// An HTTPS server on 127.0.0.1 inside the test process (OpenSSL): at construction it makes a fresh
// key and a self-signed certificate for 127.0.0.1 and localhost, valid for a day, which a test
// trusts through certificatePem(). Canned answers by path like LocalHttpServer; a "hang" route
// completes the handshake, reads the request and never answers.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpsServer {
public:
    LocalHttpsServer();
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    void AddOk(const std::string& path, const std::string& contentType, const std::string& body);
    void AddRaw(const std::string& path, const std::string& rawResponse);
    void AddHang(const std::string& path);

    std::string Url(const std::string& path) const;
    const std::string& certificatePem() const { return _certificatePem; }
    int requestCount() const { return _requests.load(); }

private:
    struct Route {
        std::string raw;
        bool hang = false;
    };
    void AcceptLoop();
    void Serve(int fd);

    void* _context = nullptr;  // SSL_CTX
    std::string _certificatePem;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::mutex _mutex;
    std::map<std::string, Route> _routes;
    std::vector<std::thread> _connections;
    std::thread _acceptor;
};
