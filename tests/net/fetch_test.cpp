/*
 * Drives platform::CurlFetch against a small HTTP server running in its own thread, so that
 * results, limits, cancelling and teardown are checked over real sockets. A test issues get() and
 * then has to advance the runtime's loop until the callback has run, since results are delivered
 * there and not from inside get(). The server publishes atomic counters and a locked list of
 * paths, which tests read to tell a client that hung up from a server that stopped. The last test
 * completes requests by hand on FakeFetch and needs neither server nor loop.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/fetch.h"
#include "runtime/runtime.h"

using platform::CurlFetch;
using platform::FetchLimits;
using platform::FetchResult;

namespace {

// A one-thread HTTP server on 127.0.0.1 for these tests. It serves one connection at a time,
// in the chosen way, and stops when destroyed or when its lifetime runs out.
class LoopbackServer {
public:
    enum class Mode {
        Serve,   // 200 with body
        Echo,    // 200 with the request path as the body
        Status,  // status with body and extraHeaders
        Hold,    // reads the request, never answers
        Huge,    // 200 with hugeBytes of body, with or without a Content-Length
        Drip,    // 200 with body, one byte every dripEveryMs
    };
    struct Options {
        Mode mode = Mode::Serve;
        std::string body;
        int status = 200;
        std::string extraHeaders;
        bool contentLength = true;
        size_t hugeBytes = 4u << 20;
        int dripEveryMs = 50;
        // Longer than the ten seconds that quick() and pumpUntil() allow, so a held request is
        // ended from the client side before the server gives up.
        int lifetimeMs = 20000;

        static Options with(Mode m) {
            Options o;
            o.mode = m;
            return o;
        }
        static Options serve(std::string body) {
            Options o = with(Mode::Serve);
            o.body = std::move(body);
            return o;
        }
        static Options error(int code, std::string extraHeaders) {
            Options o = with(Mode::Status);
            o.status = code;
            o.body = "nope";
            o.extraHeaders = std::move(extraHeaders);
            return o;
        }
        static Options hold(int lifetimeMs = 20000) {
            Options o = with(Mode::Hold);
            o.lifetimeMs = lifetimeMs;
            return o;
        }
        static Options huge(bool announced, size_t bytes = 4u << 20) {
            Options o = with(Mode::Huge);
            o.contentLength = announced;
            o.hugeBytes = bytes;
            return o;
        }
        static Options drip(std::string body, int everyMs) {
            Options o = with(Mode::Drip);
            o.body = std::move(body);
            o.dripEveryMs = everyMs;
            return o;
        }
    };
    using O = Options;

    // Binds to a port the kernel chooses and listens before the thread starts, so a client can
    // connect as soon as the constructor returns. All that run() reads has to be set before the
    // thread is created.
    explicit LoopbackServer(Options o) : o_(std::move(o)) {
        lfd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (lfd_ < 0) throw std::runtime_error("socket");
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (::bind(lfd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(lfd_, 16) != 0 ||
            ::getsockname(lfd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("bind");
        port_ = ntohs(a.sin_port);
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
        deadline_ = Clock::now() + std::chrono::milliseconds(o_.lifetimeMs);
        thread_ = std::thread([this] { run(); });
    }
    // stop_ is set before the byte is written, so the thread finds it true when the pipe wakes it.
    // The pipe may be closed only after the join, because the thread polls its read end until it
    // leaves run().
    ~LoopbackServer() {
        stop_ = true;
        // Nobody reads this byte, so the pipe stays readable and later polls in the thread return
        // at once too.
        [[maybe_unused]] ssize_t k = ::write(wake_[1], "x", 1);
        thread_.join();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connections() const { return connections_; }
    // Connections the client hung up on before the server was done with them.
    int clientHangups() const { return hangups_; }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> g(mu_);
        return paths_;
    }

private:
    using Clock = std::chrono::steady_clock;
    enum class Sent { Ok, ClientGone, Stopped };

    // The deadline wakes nobody by itself, which is why the waiting loops poll in short slices and
    // ask here again.
    bool stopped() const { return stop_ || Clock::now() >= deadline_; }

    // 1 readable, 0 not yet, -1 the server is stopping.
    int waitReadable(int fd, int ms) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int r = ::poll(p, 2, ms);
        if (stopped() || (r > 0 && p[1].revents)) return -1;
        // A hangup or socket error also sets revents and counts as readable, so that the recv()
        // that follows reveals it. A failed poll, such as an interrupted one, yields 0 like a
        // timeout.
        return r > 0 && p[0].revents ? 1 : 0;
    }

    // Each round waits for room, sends what fits and moves d and n past it. A client that stops
    // reading therefore delays the thread by no more than one 50 ms poll before stopped() is asked
    // again.
    Sent sendAll(int fd, const char* d, size_t n) {
        while (n > 0) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {wake_[0], POLLIN, 0}};
            int r = ::poll(p, 2, 50);
            if (stopped() || (r > 0 && p[1].revents)) return Sent::Stopped;
            if (r <= 0) continue;
            // MSG_DONTWAIT keeps a large chunk from blocking when poll reported only a little
            // room. MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE, which would end the test process.
            ssize_t k = ::send(fd, d, n, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (k < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                return Sent::ClientGone;
            }
            d += k;
            n -= static_cast<size_t>(k);
        }
        return Sent::Ok;
    }
    Sent send(int fd, const std::string& s) { return sendAll(fd, s.data(), s.size()); }

    // Without a length the body ends where the connection closes. The blank line that ends the
    // head is added straight after extra, so each header in extra has to bring its own CRLF.
    static std::string head(int status, const std::optional<size_t>& length, const std::string& extra = {}) {
        std::string h = "HTTP/1.1 " + std::to_string(status) + " X\r\n";
        if (length) h += "Content-Length: " + std::to_string(*length) + "\r\n";
        return h + extra + "Connection: close\r\n\r\n";
    }

    // Handles one connection from accept to close before taking the next. While one is held, later
    // clients can connect into the backlog but are not yet counted in connections_.
    void run() {
        while (!stopped()) {
            int r = waitReadable(lfd_, 50);
            if (r < 0) break;
            if (r == 0) continue;
            int c = ::accept4(lfd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            ++connections_;
            serve(c);
            ::close(c);
        }
        // refuses anything still waiting in the backlog
        ::close(lfd_);
        lfd_ = -1;
    }

    // Reads until the blank line that ends the request head, records the path, then answers by
    // mode. It may return early when the server stops; closing c is left to run().
    void serve(int c) {
        std::string req;
        while (req.find("\r\n\r\n") == std::string::npos) {
            if (req.size() > 16384) return;
            int r = waitReadable(c, 50);
            if (r < 0) return;
            if (r == 0) continue;
            char buf[4096];
            ssize_t k = ::recv(c, buf, sizeof buf, 0);
            if (k <= 0) {
                ++hangups_;  // gone before its request was whole
                return;
            }
            req.append(buf, static_cast<size_t>(k));
        }
        std::string path;
        // In "GET /drip HTTP/1.1" the second space is at index 9, so substr(4, 5) yields /drip.
        // Any other method leaves path empty, and that is recorded as well.
        if (req.rfind("GET ", 0) == 0) path = req.substr(4, req.find(' ', 4) - 4);
        {
            // Recorded before the answer goes out, so a test that has its result finds the path in
            // paths().
            std::lock_guard<std::mutex> g(mu_);
            paths_.push_back(path);
        }
        Sent s = Sent::Ok;
        switch (o_.mode) {
            case Mode::Serve: s = send(c, head(200, o_.body.size()) + o_.body); break;
            case Mode::Echo: s = send(c, head(200, path.size()) + path); break;
            case Mode::Status: s = send(c, head(o_.status, o_.body.size(), o_.extraHeaders) + o_.body); break;
            case Mode::Hold:
                for (;;) {
                    int r = waitReadable(c, 50);
                    if (r < 0) return;
                    char buf[256];
                    // Bytes that arrive after the request are discarded; only a recv() of 0 or
                    // less, which tells that the client hung up, ends the wait. This break leaves
                    // the for loop, not the switch.
                    if (r > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) {
                        s = Sent::ClientGone;
                        break;
                    }
                }
                break;
            case Mode::Huge: {
                s = send(c, head(200, o_.contentLength ? std::optional<size_t>(o_.hugeBytes) : std::nullopt));
                const std::string chunk(16384, 'h');
                // With 65537 bytes this sends four chunks of 16384 and a last one of 1. The loop
                // condition keeps hugeBytes - sent above zero, so the subtraction can't wrap.
                for (size_t sent = 0; s == Sent::Ok && sent < o_.hugeBytes; sent += chunk.size())
                    s = sendAll(c, chunk.data(), std::min(chunk.size(), o_.hugeBytes - sent));
                break;
            }
            case Mode::Drip:
                s = send(c, head(200, o_.body.size()));
                for (size_t i = 0; s == Sent::Ok && i < o_.body.size(); ++i) {
                    // Serves as the pause between bytes: only the wake pipe is watched, so 0 means
                    // that the interval passed and anything else that the server is stopping.
                    if (waitReadable(wake_[0], o_.dripEveryMs) != 0) return;
                    s = sendAll(c, &o_.body[i], 1);
                }
                break;
        }
        // A server that stopped is not counted, which lets tests take a hangup as proof that the
        // client ended the transfer.
        if (s == Sent::ClientGone) ++hangups_;
    }

    Options o_;
    int lfd_ = -1;
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    Clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> hangups_{0};
    mutable std::mutex mu_;
    std::vector<std::string> paths_;
    std::thread thread_;
};

// Lets real time pass while driving the loop, until cond holds or about ten seconds went by.
template <class Cond>
bool pumpUntil(rt::Runtime& r, Cond cond) {
    for (int i = 0; i < 5000; ++i) {
        r.loop.advance(2);
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, as cond may depend on the server thread, which can have changed it during the
    // final sleep.
    return cond();
}

// Drives the loop a while longer so that anything wrongly posted would have run.
void pumpSome(rt::Runtime& r, int turns = 50) {
    for (int i = 0; i < turns; ++i) {
        r.loop.advance(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Binds to a port the kernel chooses, reads its number back and closes the socket without ever
// listening, so that a connection to it is refused.
uint16_t unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

FetchLimits quick(size_t maxBytes = 64 * 1024) {
    FetchLimits l;
    l.connectTimeoutMs = 2000;
    l.totalTimeoutMs = 10000;
    l.maxBytes = maxBytes;
    return l;
}

// One request, waited for.
FetchResult fetchOnce(const std::string& url, FetchLimits limits) {
    rt::Runtime r;
    CurlFetch f(r.loop, limits);
    std::optional<FetchResult> got;
    f.get(url, [&](FetchResult res) { got = std::move(res); });
    // ASSERT_TRUE can't be used in a function that returns a value, so a request that never
    // finishes is reported here and a default result goes back to the caller.
    EXPECT_TRUE(pumpUntil(r, [&] { return got.has_value(); })) << url;
    return got.value_or(FetchResult{});
}

}  // namespace

TEST(CurlFetch, ServesTheWholeBodyOnTheLoopThread) {
    std::string body;
    // Steps of 7 cut to a byte run through all 256 values every 256 turns, zero, CR and LF
    // included, so a body handled as a C string or as text would come back changed.
    for (int i = 0; i < 3000; ++i) body.push_back(static_cast<char>(i * 7));
    LoopbackServer srv(LoopbackServer::O::serve(body));
    rt::Runtime r;
    CurlFetch f(r.loop, quick());
    std::optional<FetchResult> got;
    std::thread::id ranOn;
    f.get(srv.url("/games/gloamfen/level10.pkg"), [&](FetchResult res) {
        ranOn = std::this_thread::get_id();
        got = std::move(res);
    });
    // The loop has not been advanced yet, so a result here would mean that the callback did not
    // wait for it.
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(pumpUntil(r, [&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, body);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(srv.paths(), std::vector<std::string>{"/games/gloamfen/level10.pkg"});
}

TEST(CurlFetch, NonSuccessStatusIsNotOk) {
    // Each answer carries the Location header. It is relative, so a client that followed it would
    // come back to this server and add a second path.
    for (int status : {404, 500, 302}) {
        LoopbackServer srv(LoopbackServer::O::error(status, "Location: /elsewhere\r\n"));
        FetchResult res = fetchOnce(srv.url("/level11"), quick());
        EXPECT_FALSE(res.ok) << status;
        EXPECT_EQ(res.status, status);
        EXPECT_EQ(res.error, "HTTP " + std::to_string(status));
        EXPECT_TRUE(res.body.empty());
        EXPECT_EQ(srv.paths(), std::vector<std::string>{"/level11"}) << "redirect followed";
    }
}

TEST(CurlFetch, BodySizeCap) {
    const size_t cap = 64 * 1024;
    using O = LoopbackServer::O;
    struct Case {
        const char* name;
        LoopbackServer::Options server;
        bool ok;
    };
    // The cap is inclusive: 65536 bytes pass and 65537 fail. An announced length can be judged
    // from the header, while an unannounced body forces the client to count what arrives.
    const Case cases[] = {
        {"exactly the cap", O::serve(std::string(cap, 'a')), true},
        {"one over, announced", O::serve(std::string(cap + 1, 'a')), false},
        {"one over, unannounced", O::huge(false, cap + 1), false},
        {"huge, announced", O::huge(true), false},
        {"huge, unannounced", O::huge(false), false},
    };
    for (const Case& c : cases) {
        LoopbackServer srv(c.server);
        FetchResult res = fetchOnce(srv.url("/big"), quick(cap));
        EXPECT_EQ(res.ok, c.ok) << c.name << ": " << res.error;
        if (c.ok) {
            EXPECT_EQ(res.body.size(), cap) << c.name;
        } else {
            EXPECT_EQ(res.error, "too large") << c.name;
            EXPECT_TRUE(res.body.empty()) << c.name;
        }
    }
}

TEST(CurlFetch, SilentOrSlowServerTimesOut) {
    // The drip would take 200 * 50 ms = 10 s. Its bytes keep arriving, so a limit on silence alone
    // would not catch it; the 300 ms cover the whole transfer.
    const LoopbackServer::Options servers[] = {
        LoopbackServer::O::hold(),
        LoopbackServer::O::drip(std::string(200, 'd'), 50),
    };
    for (const auto& o : servers) {
        LoopbackServer srv(o);
        FetchLimits l = quick();
        l.totalTimeoutMs = 300;
        FetchResult res = fetchOnce(srv.url("/slow"), l);
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.error, "timed out");
        EXPECT_TRUE(res.body.empty());
    }
}

TEST(CurlFetch, SlowDripWithinTheLimitArrivesWhole) {
    LoopbackServer srv(LoopbackServer::O::drip("drip!", 20));
    FetchResult res = fetchOnce(srv.url("/drip"), quick());
    EXPECT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.body, "drip!");
}

TEST(CurlFetch, RefusedConnectionIsAnError) {
    FetchResult res = fetchOnce("http://127.0.0.1:" + std::to_string(unusedPort()) + "/level12", quick());
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.status, 0);
    EXPECT_FALSE(res.error.empty());
}

TEST(CurlFetch, OnlyHttpAndHttpsAddressesAreTried) {
    // Besides other schemes, the list holds addresses with no scheme, with no host, and with a
    // space or newline inside the host.
    const char* refused[] = {
        "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/", "scp://127.0.0.1/x", "",
        "127.0.0.1/level10",  "http://",           "http://a b/",         "http://a\nb/"};
    rt::Runtime r;
    CurlFetch f(r.loop, quick());
    for (const char* url : refused) {
        EXPECT_FALSE(CurlFetch::allowedUrl(url)) << url;
        std::optional<FetchResult> got;
        f.get(url, [&](FetchResult res) { got = std::move(res); });
        EXPECT_FALSE(got.has_value()) << "called back inside get()";
        // Even an address refused up front is reported through the loop, so callers see the same
        // order of events whether or not a transfer starts.
        ASSERT_TRUE(pumpUntil(r, [&] { return got.has_value(); })) << url;
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->error, "unsupported address") << url;
    }
    for (const char* url : {"http://127.0.0.1:8080/games/gloamfen/level10", "HTTPS://example.org/x"})
        EXPECT_TRUE(CurlFetch::allowedUrl(url)) << url;
}

TEST(CurlFetch, ParallelRequestsKeepTheirOwnResults) {
    LoopbackServer srv(LoopbackServer::O::with(LoopbackServer::Mode::Echo));
    rt::Runtime r;
    CurlFetch f(r.loop, quick());
    std::map<std::string, std::string> got;
    // path is captured by value because the callbacks run after this loop has ended. An error text
    // is stored in place of the body, so a failed request shows up in the comparison below.
    for (const char* path : {"/level10", "/level11", "/level12", "/level13"})
        f.get(srv.url(path), [&got, path](FetchResult res) { got[path] = res.ok ? res.body : res.error; });
    ASSERT_TRUE(pumpUntil(r, [&] { return got.size() == 4; }));
    for (const auto& [path, body] : got) EXPECT_EQ(body, path);
}

TEST(CurlFetch, CancelledRequestNeverCallsBack) {
    LoopbackServer hold(LoopbackServer::O::hold());
    LoopbackServer serve(LoopbackServer::O::serve("ok"));
    rt::Runtime r;
    CurlFetch f(r.loop, quick());
    int calls = 0;

    // in flight: the transfer is aborted, not left to time out
    uint64_t a = f.get(hold.url("/a"), [&](FetchResult) { ++calls; });
    // Waits until the server has accepted, so that cancel() meets a transfer under way and not one
    // still to start.
    ASSERT_TRUE(pumpUntil(r, [&] { return hold.connections() == 1; }));
    f.cancel(a);
    ASSERT_TRUE(pumpUntil(r, [&] { return hold.clientHangups() == 1; }));

    // before it started
    uint64_t b = f.get(serve.url("/b"), [&](FetchResult) { ++calls; });
    f.cancel(b);

    // finished on the worker, result already posted but not yet run
    // (the loop is not driven while waiting, so the posted result stays queued)
    uint64_t c = f.get(serve.url("/c"), [&](FetchResult) { ++calls; });
    for (int i = 0; i < 5000 && f.transfersRunning() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(f.transfersRunning(), 0u);
    f.cancel(c);
    f.cancel(c);
    f.cancel(12345);

    // the fetch still works afterwards
    std::optional<FetchResult> d;
    f.get(serve.url("/d"), [&](FetchResult res) { d = std::move(res); });
    ASSERT_TRUE(pumpUntil(r, [&] { return d.has_value(); }));
    EXPECT_TRUE(d->ok) << d->error;
    pumpSome(r);
    EXPECT_EQ(calls, 0);
}

TEST(CurlFetch, ResultForADiscardedScopeIsDropped) {
    LoopbackServer srv(LoopbackServer::O::serve("ok"));
    rt::Runtime r;
    CurlFetch f(r.loop, quick());
    rt::Scope gone = rt::Scope::make("gone");
    rt::Scope live = rt::Scope::make("live");
    int goneCalls = 0;
    std::optional<rt::Scope> ranUnder;
    {
        // get() ties the request to the scope that is current at the call, which the guard sets
        // for this block. The callback later runs under that scope or, once it is discarded, not
        // at all.
        rt::ScopeGuard g(gone);
        f.get(srv.url("/x"), [&](FetchResult) { ++goneCalls; });
    }
    {
        rt::ScopeGuard g(live);
        f.get(srv.url("/y"), [&](FetchResult) { ranUnder = rt::Scope::current(); });
    }
    gone.discard();
    // Waiting for transfersRunning() == 0 makes sure that /x has ended too; otherwise goneCalls
    // could be 0 merely because its answer was late.
    ASSERT_TRUE(pumpUntil(r, [&] { return ranUnder.has_value() && f.transfersRunning() == 0; }));
    pumpSome(r);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_TRUE(*ranUnder == live);
}

TEST(CurlFetch, DestructorAbortsTransfersInFlight) {
    LoopbackServer hold(LoopbackServer::O::hold());
    rt::Runtime r;
    int calls = 0;
    {
        FetchLimits l = quick();
        l.totalTimeoutMs = 0;  // no time limit: only the destructor can end it
        CurlFetch f(r.loop, l);
        f.get(hold.url("/a"), [&](FetchResult) { ++calls; });
        f.get(hold.url("/b"), [&](FetchResult) { ++calls; });  // waits behind /a on this server
        // Only one connection can be waited for, since the server accepts /b no sooner than it is
        // done with /a. Once f is gone both may be counted as hangups, hence the "at least one"
        // below.
        ASSERT_TRUE(pumpUntil(r, [&] { return hold.connections() == 1; }));
    }
    // the client hung up, the server did not give up first
    ASSERT_TRUE(pumpUntil(r, [&] { return hold.clientHangups() >= 1; }));
    pumpSome(r);
    EXPECT_EQ(calls, 0);
}

TEST(CurlFetch, WithoutLibcurlEveryRequestFailsWithTheReason) {
    // The library is loaded by name at run time, so its absence has to show up as failed requests
    // and not as a failure to construct the fetch.
    struct Case {
        const char* library;
        const char* reason;
    } cases[] = {
        {"libno-such-curl.so.4", "libno-such-curl.so.4"},  // cannot be loaded
        {"libc.so.6", "libc.so.6: no curl_global_init"},   // loads, but is not libcurl
    };
    for (const Case& c : cases) {
        rt::Runtime r;
        CurlFetch f(r.loop, quick(), c.library);
        std::vector<FetchResult> got;
        // Two requests, because the reason has to be reported for each one and not only for the
        // first.
        for (int i = 0; i < 2; ++i) {
            f.get("http://127.0.0.1/level10", [&](FetchResult res) { got.push_back(std::move(res)); });
            EXPECT_TRUE(got.empty()) << "called back inside get()";
        }
        ASSERT_TRUE(pumpUntil(r, [&] { return got.size() == 2; })) << c.library;
        for (const FetchResult& res : got) {
            EXPECT_FALSE(res.ok);
            EXPECT_EQ(res.status, 0);
            EXPECT_EQ(res.error.rfind("fetch unavailable: ", 0), 0u) << res.error;
            EXPECT_NE(res.error.find(c.reason), std::string::npos) << res.error;
        }
        EXPECT_EQ(f.transfersRunning(), 0u);
        f.cancel(1);
    }
}

// Completing a request by hand runs its callback directly, with no loop involved, and returns
// whether it did.
TEST(FakeFetch, RecordsAndCompletesByHand) {
    platform::FakeFetch f;
    std::vector<std::string> log;
    rt::Scope s = rt::Scope::make("level");
    uint64_t a, b, c;
    {
        rt::ScopeGuard g(s);
        a = f.get("http://levels/level10", [&](FetchResult r) { log.push_back("a:" + r.body); });
    }
    b = f.get("http://levels/level11", [&](FetchResult r) { log.push_back("b:" + r.error); });
    c = f.get("http://levels/level12", [&](FetchResult) { log.push_back("c"); });
    EXPECT_EQ(f.urls(),
              (std::vector<std::string>{"http://levels/level10", "http://levels/level11", "http://levels/level12"}));
    EXPECT_EQ(f.lastPending(), c);
    f.cancel(c);
    // A cancelled request, one already completed and one whose scope was discarded all return
    // false and add nothing to log. None of them is pending any more, so lastPending() ends at 0.
    EXPECT_FALSE(f.completeOk(c, "late"));
    EXPECT_TRUE(f.completeError(b, 404, "HTTP 404"));
    EXPECT_FALSE(f.completeError(b, 404, "twice"));
    s.discard();
    EXPECT_FALSE(f.completeOk(a, "body"));
    EXPECT_EQ(log, std::vector<std::string>{"b:HTTP 404"});
    EXPECT_EQ(f.cancelled, std::vector<uint64_t>{c});
    EXPECT_EQ(f.lastPending(), 0u);
}
