/*
 * Runs HTTP GETs on a worker thread and brings the results back to the loop's thread. get() stores
 * the callback in cbs_ and a job in queue_; run() turns jobs into libcurl transfers, and deliver()
 * posts each outcome to the loop, where the callback is looked up and called. cancel() removes the
 * callback first, then tells the worker to drop the transfer. mu_ guards the job lists and the
 * count, cbs_->mu the callbacks. FakeFetch does similar bookkeeping with no thread or network.
 */
#include "platform/fetch.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "runtime/loop.h"

namespace platform {

Fetch::~Fetch() = default;

// The libcurl functions the fetch calls, resolved from the shared library.
struct CurlFetch::Api {
    // decltype only reads the declaration, so naming these functions does not make the program
    // link to libcurl.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

// libcurl is never unloaded: its global state lives until the process ends.
const CurlFetch::Api* CurlFetch::load(const std::string& library, std::string* why) {
    struct Loaded {
        std::unique_ptr<Api> api;
        std::string problem;
    };
    static std::mutex mu;
    // Entries are never erased, so an Api pointer handed out stays valid after the lock is
    // released.
    static std::map<std::string, Loaded> loaded;
    // Held through loading and initialisation, so a second caller waits for the outcome instead of
    // starting its own.
    std::lock_guard<std::mutex> g(mu);
    auto [it, fresh] = loaded.try_emplace(library);
    Loaded& l = it->second;
    if (fresh) {
        // RTLD_NOW makes unresolved symbols fail here, where the reason can be kept, and not at a
        // later call.
        if (void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL); !lib) {
            const char* e = ::dlerror();
            l.problem = e ? e : library + ": cannot be loaded";
        } else {
            auto a = std::make_unique<Api>();
            std::string missing;
            auto sym = [&](const char* name, auto& fn) {
                void* p = ::dlsym(lib, name);
                if (!p) missing = name;
                fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
                return p != nullptr;
            };
            // The chain stops at the first symbol not found, so missing holds that name and
            // global_init is not called on a partly filled table.
            bool all = sym("curl_global_init", a->global_init) && sym("curl_free", a->free) &&
                       sym("curl_url", a->url) && sym("curl_url_set", a->url_set) && sym("curl_url_get", a->url_get) &&
                       sym("curl_url_cleanup", a->url_cleanup) && sym("curl_easy_init", a->easy_init) &&
                       sym("curl_easy_setopt", a->easy_setopt) && sym("curl_easy_getinfo", a->easy_getinfo) &&
                       sym("curl_easy_strerror", a->easy_strerror) && sym("curl_easy_cleanup", a->easy_cleanup) &&
                       sym("curl_multi_init", a->multi_init) && sym("curl_multi_add_handle", a->multi_add_handle) &&
                       sym("curl_multi_remove_handle", a->multi_remove_handle) &&
                       sym("curl_multi_perform", a->multi_perform) && sym("curl_multi_info_read", a->multi_info_read) &&
                       sym("curl_multi_poll", a->multi_poll) && sym("curl_multi_wakeup", a->multi_wakeup) &&
                       sym("curl_multi_cleanup", a->multi_cleanup);
            if (!all) l.problem = library + ": no " + missing;
            else if (a->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) l.problem = library + ": initialisation failed";
            else l.api = std::move(a);
        }
    }
    if (!l.api && why) *why = l.problem;
    return l.api.get();
}

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// One request as the worker sees it. libcurl holds this object's address for its callbacks, so the
// object must stay in place while the transfer runs.
struct CurlFetch::Transfer {
    uint64_t id = 0;
    const Api* curl = nullptr;
    CURL* easy = nullptr;
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};

    // Every path that added the handle to the multi handle removes it there before this cleanup.
    ~Transfer() {
        if (easy) curl->easy_cleanup(easy);
    }

    static size_t onWrite(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * n;
        // Comparing with the room left avoids an overflowing sum. With maxBytes 100 and 90 bytes
        // stored, a chunk of 10 fits and one of 11 is refused.
        if (len > t->maxBytes - t->body.size()) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, len);
        return len;
    }

    // A nonzero return makes libcurl abort the transfer, so shutdown can also take effect inside
    // multi_perform().
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        return t->stop->load() ? 1 : 0;
    }
};

// Checks with the default library; get() calls the other overload with the library of its own
// instance.
bool CurlFetch::allowedUrl(const std::string& url) {
    const Api* curl = load(kLibrary, nullptr);
    return curl && allowedUrl(*curl, url);
}

bool CurlFetch::allowedUrl(const Api& curl, const std::string& url) {
    if (url.empty() || url.size() > 8192) return false;
    // Refuses spaces, control characters and DEL. That includes an embedded zero byte, so c_str()
    // below passes the whole address. As unsigned values, bytes from 0x80 up are not mistaken for
    // control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    CURLU* u = curl.url();
    if (!u) return false;
    bool ok = false;
    // No flag asks libcurl to guess a scheme, so an address without one fails here.
    if (curl.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl.url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            std::string s = lower(scheme);
            ok = (s == "http" || s == "https") && host[0] != '\0';
        }
        // Either pointer may still be null here, which curl_free() accepts.
        curl.free(scheme);
        curl.free(host);
    }
    curl.url_cleanup(u);
    return ok;
}

CurlFetch::CurlFetch(rt::Loop& loop, FetchLimits limits, std::string library)
    : loop_(loop), limits_(limits), library_(std::move(library)), cbs_(std::make_shared<Callbacks>()) {}

const std::string& CurlFetch::start() {
    // The first outcome is final: after a failure later calls return the same reason without
    // another try.
    if (started_) return startProblem_;
    started_ = true;
    std::string why;
    api_ = load(library_, &why);
    if (api_) multi_ = api_->multi_init();
    // The worker reads api_ and multi_ without a lock, so both must be set before the thread
    // starts and stay unchanged while it runs.
    if (multi_) worker_ = std::thread([this] { run(); });
    else startProblem_ = "fetch unavailable: " + (api_ ? std::string("no transfer handle") : why);
    return startProblem_;
}

// The order matters: stop_ is set before the wakeup so that the woken worker sees it, and the join
// comes before multi_cleanup() because the worker uses that handle until it returns.
CurlFetch::~CurlFetch() {
    stop_ = true;
    if (multi_) {
        api_->multi_wakeup(static_cast<CURLM*>(multi_));
        if (worker_.joinable()) worker_.join();
        api_->multi_cleanup(static_cast<CURLM*>(multi_));
    }
    // Declared outside the locked block, so the callbacks and what they captured are destroyed
    // after the mutex is released.
    std::map<uint64_t, Waiting> dropped;
    {
        std::lock_guard<std::mutex> g(cbs_->mu);
        cbs_->closed = true;
        dropped.swap(cbs_->waiting);
    }
}

uint64_t CurlFetch::get(const std::string& url, std::function<void(FetchResult)> done) {
    uint64_t id = nextId_++;
    {
        std::lock_guard<std::mutex> g(cbs_->mu);
        // The scope is saved now because a different one may be current when the result arrives.
        cbs_->waiting[id] = Waiting{std::move(done), rt::Scope::current()};
    }
    const std::string& problem = start();
    // The problem is tested first because api_ may be null when there is one.
    if (!problem.empty() || !allowedUrl(*api_, url)) {
        FetchResult r;
        r.error = problem.empty() ? "unsupported address" : problem;
        deliver(id, std::move(r));
        return id;
    }
    {
        std::lock_guard<std::mutex> g(mu_);
        queue_.push_back(Job{id, url});
        // Raised under the same lock as the push. Otherwise the worker could finish the job first
        // and take the unsigned count below zero.
        ++running_;
    }
    // If the worker is not polling yet, the wakeup makes its next poll return at once, so the job
    // is not left waiting.
    api_->multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void CurlFetch::cancel(uint64_t id) {
    // Holds the callback until after the lock is released, so its destructor does not run under
    // the mutex.
    std::map<uint64_t, Waiting>::node_type dropped;
    {
        std::lock_guard<std::mutex> g(cbs_->mu);
        dropped = cbs_->waiting.extract(id);
    }
    // An empty node means the id is unknown, already delivered or already cancelled, so there is
    // nothing to stop.
    if (!dropped || !multi_) return;
    {
        std::lock_guard<std::mutex> g(mu_);
        cancelled_.push_back(id);
    }
    api_->multi_wakeup(static_cast<CURLM*>(multi_));
}

size_t CurlFetch::transfersRunning() const {
    std::lock_guard<std::mutex> g(mu_);
    return running_;
}

void CurlFetch::deliver(uint64_t id, FetchResult r) {
    // Captures cbs_ and not this, because the posted function may run after the CurlFetch is
    // destroyed.
    loop_.post([cbs = cbs_, id, r = std::move(r)]() mutable {
        Waiting w;
        {
            std::lock_guard<std::mutex> g(cbs->mu);
            if (cbs->closed) return;
            auto it = cbs->waiting.find(id);
            if (it == cbs->waiting.end()) return;
            // Taken out under the lock but called after it, since the callback may call get() or
            // cancel(), which lock the same mutex.
            w = std::move(it->second);
            cbs->waiting.erase(it);
        }
        if (!w.scope.alive() || !w.done) return;
        rt::ScopeGuard guard(w.scope);
        w.done(std::move(r));
    });
}

void CurlFetch::run() {
    const Api& curl = *api_;
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Only the worker touches this map, so it needs no lock.
    std::map<uint64_t, std::unique_ptr<Transfer>> active;

    auto finishOne = [&](uint64_t id) {
        active.erase(id);
        std::lock_guard<std::mutex> g(mu_);
        --running_;
    };
    auto drop = [&](uint64_t id) {
        auto it = active.find(id);
        // A finished transfer is no longer in the map, so a late cancel cannot lower the count
        // twice.
        if (it == active.end()) return;
        curl.multi_remove_handle(multi, it->second->easy);
        finishOne(id);
    };

    while (!stop_) {
        std::deque<Job> jobs;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard<std::mutex> g(mu_);
            // Swapping keeps the lock short, so get() and cancel() do not wait for network work.
            jobs.swap(queue_);
            cancelled.swap(cancelled_);
        }
        for (Job& j : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = j.id;
            t->maxBytes = limits_.maxBytes;
            t->stop = &stop_;
            t->curl = &curl;
            t->easy = curl.easy_init();
            CURL* e = t->easy;
            bool ok = e != nullptr;
            auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
            // MAXFILESIZE refuses a body whose announced size is too big, while onWrite() catches
            // one with no announced size. NOPROGRESS must be 0 or onProgress() is not called.
            // NOSIGNAL keeps libcurl from using signals off the main thread. PRIVATE lets the
            // completion step find the Transfer from its handle.
            if (ok) {
                set(curl.easy_setopt(e, CURLOPT_URL, j.url.c_str()));
#if LIBCURL_VERSION_NUM >= 0x075500
                set(curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
                set(curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
                set(curl.easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
                set(curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
                set(curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
                set(curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
                set(curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
                set(curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
                set(curl.easy_setopt(e, CURLOPT_HTTPGET, 1L));
                set(curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs));
                set(curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs));
                set(curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes)));
                set(curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite));
                set(curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
                set(curl.easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
                set(curl.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress));
                set(curl.easy_setopt(e, CURLOPT_XFERINFODATA, t.get()));
                set(curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf));
                set(curl.easy_setopt(e, CURLOPT_USERAGENT, "gloamfen/1"));
                set(curl.easy_setopt(e, CURLOPT_PRIVATE, t.get()));
            }
            if (ok && curl.multi_add_handle(multi, e) == CURLM_OK) {
                // Only the pointer moves into the map, so the address given to libcurl stays
                // right.
                active[j.id] = std::move(t);
            } else {
                FetchResult r;
                r.error = "could not start the request";
                deliver(j.id, std::move(r));
                std::lock_guard<std::mutex> g(mu_);
                --running_;
            }
        }
        // Must follow the jobs: a request made and cancelled within one round has to be in active
        // before it can be dropped, or it would run on.
        for (uint64_t id : cancelled) drop(id);

        int still = 0;
        curl.multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* m = curl.multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl.easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            // Copied now because m is no longer valid after multi_remove_handle().
            CURLcode code = m->data.result;
            FetchResult r;
            curl.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Tested first because a refusal in onWrite() comes back as a write error, which would
            // otherwise get libcurl's own text.
            if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "too large";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                r.error = "timed out";
            } else if (code != CURLE_OK) {
                r.error = t->errbuf[0] ? std::string(t->errbuf) : std::string(curl.easy_strerror(code));
            } else if (r.status < 200 || r.status > 299) {
                // Redirects are not followed, so a 302 ends up here as "HTTP 302".
                r.error = "HTTP " + std::to_string(r.status);
            } else {
                r.ok = true;
                r.body = std::move(t->body);
            }
            // Copied because finishOne() destroys t.
            uint64_t id = t->id;
            curl.multi_remove_handle(multi, t->easy);
            deliver(id, std::move(r));
            finishOne(id);
        }
        if (stop_) break;
        // Sleeps until there is network activity or a wakeup, for one second at most.
        curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // Transfers cut off by the stop get no result; the destructor discards their callbacks after
    // the join.
    for (auto& [id, t] : active) curl.multi_remove_handle(multi, t->easy);
    active.clear();
    std::lock_guard<std::mutex> g(mu_);
    running_ = 0;
    queue_.clear();
}

// ---- FakeFetch ----

uint64_t FakeFetch::get(const std::string& url, std::function<void(FetchResult)> done) {
    uint64_t id = nextId_++;
    requests.push_back(Request{id, url});
    waiting_[id] = Waiting{std::move(done), rt::Scope::current()};
    return id;
}

void FakeFetch::cancel(uint64_t id) {
    // Only an id that was still waiting is recorded, so repeated or late cancels leave no trace.
    if (waiting_.erase(id)) cancelled.push_back(id);
}

bool FakeFetch::complete(uint64_t id, FetchResult r) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) return false;
    Waiting w = std::move(it->second);
    // Removed before the call, so the callback may start new requests and a second complete() for
    // this id returns false.
    waiting_.erase(it);
    // The request is used up even when its callback is not run.
    if (!w.scope.alive() || !w.done) return false;
    rt::ScopeGuard guard(w.scope);
    w.done(std::move(r));
    return true;
}

bool FakeFetch::completeOk(uint64_t id, std::string body) {
    FetchResult r;
    r.ok = true;
    r.status = 200;
    r.body = std::move(body);
    return complete(id, std::move(r));
}

bool FakeFetch::completeError(uint64_t id, long status, std::string error) {
    FetchResult r;
    r.status = status;
    r.error = std::move(error);
    return complete(id, std::move(r));
}

// Ids rise and the map is sorted by id, so the last key is the newest; ids start at 1, which
// leaves 0 free for none.
uint64_t FakeFetch::lastPending() const { return waiting_.empty() ? 0 : waiting_.rbegin()->first; }

std::vector<std::string> FakeFetch::urls() const {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(r.url);
    return out;
}

}  // namespace platform
