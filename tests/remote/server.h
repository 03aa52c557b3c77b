/*
 * Answers connections one at a time on a background thread, so a delayed reply also holds up the
 * next client. route may be called while the thread runs because mu_ guards the table, and the two
 * atomics carry the stop flag and the request count across threads. held_ has no lock: the thread
 * alone touches it until the destructor has joined.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: serves fixed bodies by path, or holds the
// connection without answering. It stops by itself when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testnet {

class Server {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hold = false;  // never answer
        int delayMs = 0;    // answer this much later
    };
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns and waits in the backlog until accepted.
    Server() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then reads back which one, for
        // base().
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~Server() {
        stop_ = true;
        // Join before closing anything, since run still uses fd_ and held_ until it returns.
        thread_.join();
        for (int c : held_) ::close(c);
        ::close(fd_);
    }
    void route(const std::string& path, Reply r) {
        std::lock_guard<std::mutex> g(mu_);
        routes_[path] = std::move(r);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout lets an idle loop notice stop_.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[2048];
            // Reads up to the blank line that ends the headers. A client that closes or stays
            // silent for a second ends the wait, and what has arrived is used.
            while (req.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 1000) <= 0) break;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            // Counted before the reply is chosen, so held and unrouted requests count too.
            ++requests_;
            std::string path;
            // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 give "/a".
            if (auto sp = req.find(' '); sp != std::string::npos)
                path = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
            Reply r{404, "not found", false};
            {
                std::lock_guard<std::mutex> g(mu_);
                auto it = routes_.find(path);
                // Copied under the lock, so a later route call cannot change a reply being sent.
                if (it != routes_.end()) r = it->second;
            }
            if (r.hold) {
                held_.push_back(c);
                continue;
            }
            if (r.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
            std::string head = "HTTP/1.1 " + std::to_string(r.status) +
                               " X\r\nContent-Length: " + std::to_string(r.body.size()) +
                               "\r\nConnection: close\r\n\r\n";
            std::string all = head + r.body;
            size_t off = 0;
            while (off < all.size() && !stop_) {
                // send may take part of the data, hence the offset. MSG_NOSIGNAL makes a client
                // that hung up an error return instead of a SIGPIPE that ends the process.
                ssize_t n = ::send(c, all.data() + off, all.size() - off, MSG_NOSIGNAL);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mu_;
    std::map<std::string, Reply> routes_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace testnet
