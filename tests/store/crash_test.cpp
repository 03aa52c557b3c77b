#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/store.h"

namespace fs = std::filesystem;
using platform::FileStore;

namespace {

constexpr int kFiller = 40;  // makes each write big enough to be cut in the middle

// What the writer reports to the test, in memory shared across fork.
struct Progress {
    std::atomic<long> started;  // the value being written
    std::atomic<long> done;     // the last value whose flush returned
    std::atomic<bool> ready;
};

// The child: checks it sees the last value, then writes increasing values until killed.
[[noreturn]] void writer(const std::string& dir, long from, Progress* p) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    FileStore s(dir, "Zevuz");
    if (s.get("n").value_or(0) != static_cast<double>(from) || !s.keptAside().empty()) _exit(2);
    p->ready = true;
    for (long i = from + 1; i < from + 1000000; ++i) {
        p->started = i;
        s.set("n", static_cast<double>(i));
        s.set("minus", static_cast<double>(-i));
        for (int k = 0; k < kFiller; ++k) s.set("filler" + std::to_string(k), static_cast<double>(i * 100 + k));
        if (!s.flush()) _exit(3);
        p->done = i;
    }
    _exit(0);
}

}  // namespace

// Kill a writer at many different moments; each time the record must hold a whole write.
TEST(FileStoreCrash, KilledWriterLeavesTheOldRecordOrTheNew) {
    std::string tmpl = (fs::path(::testing::TempDir()) / "store-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string dir = tmpl;
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};

    void* mem = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* p = new (mem) Progress{};

    long last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        p->started = last;
        p->done = last;
        p->ready = false;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) writer(dir, last, p);

        int status = 0;
        bool exited = false;
        while (!p->ready && !exited) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            if (!exited) usleep(20);
        }
        if (!exited) {
            usleep(static_cast<useconds_t>((round * 373) % 3000));
            // now and then only after a whole write, so the record moves on however slow the disk
            for (int i = 0; round % 10 == 9 && p->done == last && i < 100000; ++i) usleep(100);
            kill(pid, SIGKILL);
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer stopped by itself, status " << status;

        FileStore s(dir, "Zevuz");
        ASSERT_EQ(s.keptAside(), "") << "round " << round;
        const long done = p->done, started = p->started;
        const long n = static_cast<long>(s.get("n").value_or(0));
        ASSERT_TRUE(n == done || n == started)
            << "round " << round << ": read " << n << ", last flushed " << done << ", writing " << started;
        if (n == 0) continue;
        EXPECT_EQ(s.get("minus"), -n);
        for (int k = 0; k < kFiller; ++k)
            ASSERT_EQ(s.get("filler" + std::to_string(k)), static_cast<double>(n * 100 + k)) << "round " << round;
        advanced += n > last;
        last = n;
    }
    EXPECT_GT(advanced, 0);  // some rounds got past at least one whole write

    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "Zevuz.json" || name == "Zevuz.json.tmp") << "stray file " << name;
    }
    munmap(mem, sizeof(Progress));
}
