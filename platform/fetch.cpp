#include "platform/fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/loop.h"

namespace platform {

Fetch::~Fetch() = default;

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

struct CurlFetch::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t onWrite(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t len = size * n;
        if (len > t->maxBytes - t->body.size()) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.append(data, len);
        return len;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        return t->stop->load() ? 1 : 0;
    }
};

bool CurlFetch::allowedUrl(const std::string& url) {
    if (url.empty() || url.size() > 8192) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    globalInit();
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            std::string s = lower(scheme);
            ok = (s == "http" || s == "https") && host[0] != '\0';
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return ok;
}

CurlFetch::CurlFetch(rt::Loop& loop, FetchLimits limits)
    : loop_(loop), limits_(limits), cbs_(std::make_shared<Callbacks>()) {
    globalInit();
    multi_ = curl_multi_init();
    if (multi_) worker_ = std::thread([this] { run(); });
}

CurlFetch::~CurlFetch() {
    stop_ = true;
    if (multi_) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        if (worker_.joinable()) worker_.join();
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
    }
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
        cbs_->waiting[id] = Waiting{std::move(done), rt::Scope::current()};
    }
    if (!multi_ || !allowedUrl(url)) {
        FetchResult r;
        r.error = multi_ ? "unsupported address" : "fetch unavailable";
        deliver(id, std::move(r));
        return id;
    }
    {
        std::lock_guard<std::mutex> g(mu_);
        queue_.push_back(Job{id, url});
        ++running_;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void CurlFetch::cancel(uint64_t id) {
    std::map<uint64_t, Waiting>::node_type dropped;
    {
        std::lock_guard<std::mutex> g(cbs_->mu);
        dropped = cbs_->waiting.extract(id);
    }
    if (!dropped || !multi_) return;
    {
        std::lock_guard<std::mutex> g(mu_);
        cancelled_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

size_t CurlFetch::transfersRunning() const {
    std::lock_guard<std::mutex> g(mu_);
    return running_;
}

void CurlFetch::deliver(uint64_t id, FetchResult r) {
    loop_.post([cbs = cbs_, id, r = std::move(r)]() mutable {
        Waiting w;
        {
            std::lock_guard<std::mutex> g(cbs->mu);
            if (cbs->closed) return;
            auto it = cbs->waiting.find(id);
            if (it == cbs->waiting.end()) return;
            w = std::move(it->second);
            cbs->waiting.erase(it);
        }
        if (!w.scope.alive() || !w.done) return;
        rt::ScopeGuard guard(w.scope);
        w.done(std::move(r));
    });
}

void CurlFetch::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::map<uint64_t, std::unique_ptr<Transfer>> active;

    auto finishOne = [&](uint64_t id) {
        active.erase(id);
        std::lock_guard<std::mutex> g(mu_);
        --running_;
    };
    auto drop = [&](uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        curl_multi_remove_handle(multi, it->second->easy);
        finishOne(id);
    };

    while (!stop_) {
        std::deque<Job> jobs;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard<std::mutex> g(mu_);
            jobs.swap(queue_);
            cancelled.swap(cancelled_);
        }
        for (Job& j : jobs) {
            auto t = std::make_unique<Transfer>();
            t->id = j.id;
            t->maxBytes = limits_.maxBytes;
            t->stop = &stop_;
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            bool ok = e != nullptr;
            auto set = [&](CURLcode c) { ok = ok && c == CURLE_OK; };
            if (ok) {
                set(curl_easy_setopt(e, CURLOPT_URL, j.url.c_str()));
#if LIBCURL_VERSION_NUM >= 0x075500
                set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
                set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
                set(curl_easy_setopt(e, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
                set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS)));
#endif
                set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
                set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
                set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
                set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
                set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
                set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs));
                set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs));
                set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes)));
                set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onWrite));
                set(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()));
                set(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L));
                set(curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress));
                set(curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get()));
                set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf));
                set(curl_easy_setopt(e, CURLOPT_USERAGENT, "gloamfen/1"));
                set(curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()));
            }
            if (ok && curl_multi_add_handle(multi, e) == CURLM_OK) {
                active[j.id] = std::move(t);
            } else {
                FetchResult r;
                r.error = "could not start the request";
                deliver(j.id, std::move(r));
                std::lock_guard<std::mutex> g(mu_);
                --running_;
            }
        }
        for (uint64_t id : cancelled) drop(id);

        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            CURLcode code = m->data.result;
            FetchResult r;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "too large";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                r.error = "timed out";
            } else if (code != CURLE_OK) {
                r.error = t->errbuf[0] ? std::string(t->errbuf) : std::string(curl_easy_strerror(code));
            } else if (r.status < 200 || r.status > 299) {
                r.error = "HTTP " + std::to_string(r.status);
            } else {
                r.ok = true;
                r.body = std::move(t->body);
            }
            uint64_t id = t->id;
            curl_multi_remove_handle(multi, t->easy);
            deliver(id, std::move(r));
            finishOne(id);
        }
        if (stop_) break;
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    for (auto& [id, t] : active) curl_multi_remove_handle(multi, t->easy);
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
    if (waiting_.erase(id)) cancelled.push_back(id);
}

bool FakeFetch::complete(uint64_t id, FetchResult r) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) return false;
    Waiting w = std::move(it->second);
    waiting_.erase(it);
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

uint64_t FakeFetch::lastPending() const { return waiting_.empty() ? 0 : waiting_.rbegin()->first; }

std::vector<std::string> FakeFetch::urls() const {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(r.url);
    return out;
}

}  // namespace platform
