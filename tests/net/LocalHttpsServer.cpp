/*
 * Serves canned HTTPS answers on the loopback interface from threads of its own. The constructor
 * makes the key and certificate, puts both into one TLS context, binds a port and starts the
 * accept thread, which gives each connection a thread that handles one request and closes. Routes
 * are shared between callers and connection threads under the mutex, while the stop flag and the
 * request count are atomics. Waits for readable sockets run in short slices, so the destructor can
 * raise the flag and then join the threads.
 */
#include "LocalHttpsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Polls in 20 ms slices so that a raised stop flag is noticed even while the socket stays silent.
// True can also mean a hang-up or socket error, which the caller's next read or accept reports;
// false means stop or a failed poll.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        const int r = poll(&p, 1, 20);
        if (r > 0) return true;
        if (r < 0) return false;
    }
    return false;
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is issuer and subject at once because it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so that key must be set before
    // extensions are added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension failed");
    // X509_add_ext stores a copy, at the end for -1, so the local extension still has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

LocalHttpsServer::LocalHttpsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("key generation failed");
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_subject_key_identifier, "hash");
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // The signature covers every field set above, so it has to come after the last change to the
    // certificate.
    if (!X509_sign(cert, key, EVP_sha256())) throw std::runtime_error("certificate signing failed");

    BIO* pem = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(pem, cert);
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
    const long size = BIO_get_mem_data(pem, &data);
    _certificatePem.assign(data, static_cast<std::size_t>(size));
    BIO_free(pem);

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    // The context holds its own references to the certificate and key, so the local ones can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    _context = ctx;

    _listenFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind failed");
    // The port was left at 0, which lets the kernel pick a free one; getsockname reads back which.
    socklen_t len = sizeof addr;
    getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    listen(_listenFd, 16);
    _acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpsServer::~LocalHttpsServer() {
    // The acceptor is joined first because it alone appends to _connections; after that the vector
    // can be walked without a lock. The socket and the context go last, when no thread uses them.
    _stop = true;
    _acceptor.join();
    for (auto& t : _connections) t.join();
    close(_listenFd);
    SSL_CTX_free(static_cast<SSL_CTX*>(_context));
}

void LocalHttpsServer::AddOk(const std::string& path, const std::string& contentType,
                             const std::string& body) {
    AddRaw(path, "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

void LocalHttpsServer::AddRaw(const std::string& path, const std::string& rawResponse) {
    std::lock_guard lock(_mutex);
    _routes[path] = {rawResponse, false};
}

void LocalHttpsServer::AddHang(const std::string& path) {
    std::lock_guard lock(_mutex);
    _routes[path] = {"", true};
}

std::string LocalHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpsServer::AcceptLoop() {
    while (WaitReadable(_listenFd, _stop)) {
        const int fd = accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        _connections.emplace_back([this, fd] { Serve(fd); });
    }
}

void LocalHttpsServer::Serve(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_context));
    SSL_set_fd(ssl, fd);
    auto finish = [&] {
        SSL_free(ssl);
        close(fd);
    };
    // The handshake blocks on the socket; a client that gave up closes it, which ends it too.
    if (SSL_accept(ssl) <= 0) {
        finish();
        return;
    }
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        // Decrypted bytes may already wait inside the SSL object, where poll on the socket can't
        // see them.
        if (SSL_pending(ssl) == 0 && !WaitReadable(fd, _stop)) return finish();
        const int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) return finish();
        request.append(buf, static_cast<std::size_t>(n));
    }
    // Counted once the headers are complete and before the answer, so unknown paths and hang
    // routes count too.
    ++_requests;
    // "GET /utc HTTP/1.1" has spaces at 3 and 8, so the path is the 4 characters from index 4.
    const std::size_t a = request.find(' ');
    const std::size_t b = request.find(' ', a + 1);
    const std::string path =
        a == std::string::npos || b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
    Route route{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found", false};
    {
        std::lock_guard lock(_mutex);
        // The route is copied so that the lock isn't held during the slow socket work.
        if (auto it = _routes.find(path); it != _routes.end()) route = it->second;
    }
    if (route.hang) {
        while (WaitReadable(fd, _stop))
            if (SSL_read(ssl, buf, sizeof buf) <= 0) break;
        return finish();
    }
    SSL_write(ssl, route.raw.data(), static_cast<int>(route.raw.size()));
    SSL_shutdown(ssl);
    // Waits for the client to close first; closing with unread input could reset the connection
    // and lose the answer.
    while (WaitReadable(fd, _stop))
        if (recv(fd, buf, sizeof buf, 0) <= 0) break;
    finish();
}
