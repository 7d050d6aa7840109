/*
 * Answers HTTP requests on a free loopback port with prepared raw responses, so that client code
 * can be tested without a network. One thread accepts connections and starts a further thread for
 * each, which reads the request header, looks up the path and sends the stored bytes or a 404.
 * Routes are shared between the test and these threads under a mutex. Every wait goes through
 * WaitReadable, which watches the stop flag, so the destructor can end and join all threads.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Waits until fd is readable or the server stops; false when stopping.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        // The 20 ms timeout bounds how long a stop goes unnoticed. A closed connection also counts
        // as readable, and the caller's recv then reports the end.
        const int r = poll(&p, 1, 20);
        if (r > 0) return true;
        if (r < 0) return false;
    }
    return false;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    _listenFd = BindLoopback(_port);
    // Listening starts before the constructor returns, so a client may connect at once; the system
    // queues it until the acceptor gets to it.
    listen(_listenFd, 16);
    _acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    _stop = true;
    // The acceptor is joined first because it adds to _connections, which must not grow while the
    // next line walks it.
    _acceptor.join();
    for (auto& t : _connections) t.join();
    close(_listenFd);
}

int LocalHttpServer::ClosedPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    // The port was free a moment ago and nothing listens on it now, so a connection attempt is
    // refused.
    close(fd);
    return port;
}

void LocalHttpServer::Add(const std::string& path, Route route) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(route);
}

void LocalHttpServer::AddOk(const std::string& path, const std::string& contentType,
                            const std::string& body) {
    Add(path, {"HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body});
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::AcceptLoop() {
    while (WaitReadable(_listenFd, _stop)) {
        const int fd = accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        // Finished threads stay in the list until the destructor joins them.
        _connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpServer::Serve(int fd) {
    std::string request;
    char buf[4096];
    // Searches everything received so far, since the blank line that ends the header may be split
    // between two reads.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!WaitReadable(fd, _stop)) {
            close(fd);
            return;
        }
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            close(fd);
            return;
        }
        request.append(buf, static_cast<std::size_t>(n));
    }
    ++_requests;
    // "GET /path HTTP/1.1"
    const std::size_t a = request.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". A query string stays part of it.
    const std::size_t b = request.find(' ', a + 1);
    const std::string path =
        a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);

    Route route;
    bool found = false;
    {
        std::lock_guard lock(_mutex);
        auto it = _routes.find(path);
        if (it != _routes.end()) {
            // Copied so that the lock is not held while sending, which may take long.
            route = it->second;
            found = true;
        }
    }
    if (!found)
        route.rawResponse =
            "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    if (route.hang) {
        // Hold the connection open without a word until the client gives up or the test ends.
        while (WaitReadable(fd, _stop))
            if (recv(fd, buf, sizeof buf, 0) <= 0) break;
        close(fd);
        return;
    }
    std::size_t sent = 0;
    // send may take only part of the data, so the loop continues from what was sent. MSG_NOSIGNAL
    // turns a client that has gone into an error instead of a signal that would end the process.
    while (sent < route.rawResponse.size()) {
        const ssize_t n =
            send(fd, route.rawResponse.data() + sent, route.rawResponse.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    // Closes only the sending side, so the client sees the end of the response while this side can
    // still read. Closing with unread input could reset the connection and lose the response.
    shutdown(fd, SHUT_WR);
    // Let the client read to the end before the socket goes away.
    while (WaitReadable(fd, _stop))
        if (recv(fd, buf, sizeof buf, 0) <= 0) break;
    close(fd);
}
