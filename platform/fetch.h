#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/scope.h"

namespace rt {
class Loop;
}

namespace platform {

// The outcome of one GET. ok means a 2xx answer whose whole body arrived within the limits.
// status is the HTTP status (0 when no answer came); error says what went wrong when !ok.
struct FetchResult {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

// HTTP(S) GET of a whole body. The callback runs on the loop's thread, under the scope that
// was current when get() was called; it is dropped if that scope has been discarded, if the
// request was cancelled, or if the Fetch is gone. It never runs inside get().
class Fetch {
public:
    virtual ~Fetch();
    virtual uint64_t get(const std::string& url, std::function<void(FetchResult)> done) = 0;
    virtual void cancel(uint64_t id) = 0;
};

struct FetchLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    size_t maxBytes = 8u << 20;
};

// The desktop fetch: libcurl on one worker thread. Only http and https; no redirects; TLS peer
// and host are verified. A body over maxBytes fails with error "too large", a transfer over a
// time limit with "timed out". The loop must outlive this object; get() and cancel() are for
// the loop's thread.
//
// libcurl (the shared library `library`) is loaded, and the worker started, on the first
// get(): most runs never fetch, and its libraries would slow every start. When it cannot be
// loaded every request fails with an error that starts "fetch unavailable".
class CurlFetch : public Fetch {
public:
    static constexpr const char* kLibrary = "libcurl.so.4";

    explicit CurlFetch(rt::Loop& loop, FetchLimits limits = {}, std::string library = kLibrary);
    ~CurlFetch() override;
    CurlFetch(const CurlFetch&) = delete;
    CurlFetch& operator=(const CurlFetch&) = delete;

    uint64_t get(const std::string& url, std::function<void(FetchResult)> done) override;
    void cancel(uint64_t id) override;

    // Requests the worker has not finished yet (queued or transferring). When a request has
    // left this count its result is already posted to the loop.
    size_t transfersRunning() const;

    // Static check used by get(): an http:// or https:// address with a host (false when
    // libcurl cannot be loaded).
    static bool allowedUrl(const std::string& url);

private:
    struct Api;
    struct Waiting {
        std::function<void(FetchResult)> done;
        rt::Scope scope;
    };
    // Shared with results posted to the loop, so a result that arrives after this object is
    // gone finds it closed.
    struct Callbacks {
        std::mutex mu;
        bool closed = false;
        std::map<uint64_t, Waiting> waiting;
    };
    struct Job {
        uint64_t id;
        std::string url;
    };
    struct Transfer;

    // Loads a library once per process and keeps it; a failure is remembered with its reason.
    static const Api* load(const std::string& library, std::string* why);
    static bool allowedUrl(const Api& curl, const std::string& url);
    // Loads libcurl and starts the worker, once; the reason when either failed.
    const std::string& start();
    void run();
    void deliver(uint64_t id, FetchResult r);

    rt::Loop& loop_;
    FetchLimits limits_;
    std::string library_;
    const Api* api_ = nullptr;
    bool started_ = false;
    std::string startProblem_;
    std::shared_ptr<Callbacks> cbs_;
    uint64_t nextId_ = 1;

    mutable std::mutex mu_;
    std::deque<Job> queue_;
    std::vector<uint64_t> cancelled_;
    size_t running_ = 0;
    std::atomic<bool> stop_{false};
    void* multi_ = nullptr;  // CURLM*, owned by the worker
    std::thread worker_;
};

// Test double: records every address asked for; the test completes requests by hand.
// complete() runs the callback at once (under the requester's scope) unless the request
// was cancelled, already completed, or its scope discarded.
class FakeFetch : public Fetch {
public:
    uint64_t get(const std::string& url, std::function<void(FetchResult)> done) override;
    void cancel(uint64_t id) override;

    bool complete(uint64_t id, FetchResult r);
    bool completeOk(uint64_t id, std::string body);
    bool completeError(uint64_t id, long status, std::string error);
    // The id of the newest request still waiting (0 if none).
    uint64_t lastPending() const;
    bool pending(uint64_t id) const { return waiting_.count(id) > 0; }

    struct Request {
        uint64_t id;
        std::string url;
    };
    std::vector<Request> requests;  // every get(), in order
    std::vector<uint64_t> cancelled;
    std::vector<std::string> urls() const;

private:
    struct Waiting {
        std::function<void(FetchResult)> done;
        rt::Scope scope;
    };
    std::map<uint64_t, Waiting> waiting_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
