// Tests of the walks cut in shares: every share taken once, share 0 by the caller, the threads
// kept waiting serving walk after walk, and walks that meet them busy or cut off by a fork.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "bd_par.h"

namespace {

pid_t tid() { return (pid_t)::syscall(SYS_gettid); }

bool signaux_bloques()
{
    sigset_t s;
    sigemptyset(&s);
    pthread_sigmask(SIG_BLOCK, nullptr, &s);
    return sigismember(&s, SIGINT) == 1 && sigismember(&s, SIGTERM) == 1;
}

// One walk of nb shares, each writing its own slots plainly: what each share saw.
struct Walk {
    std::vector<int> fois;  // times each share ran
    std::vector<pid_t> par;  // the thread that ran it
    std::vector<int64_t> somme;  // written by the share, read after the walk
    std::vector<uint8_t> bloques;  // signals blocked in the share, when it ran on another thread
};

int64_t attendu(size_t k) { return int64_t(1000 + k) * int64_t(1001 + k) / 2; }

Walk walk(int nb)
{
    Walk w;
    w.fois.assign((size_t)nb, 0);
    w.par.assign((size_t)nb, 0);
    w.somme.assign((size_t)nb, 0);
    w.bloques.assign((size_t)nb, 0);
    const pid_t ici = tid();
    fait_parts_bdd(nb, [&](int k) {
        w.fois[(size_t)k]++;
        w.par[(size_t)k] = tid();
        int64_t s = 0;
        for (int i = 0; i <= 1000 + k; i++) s += i;
        w.somme[(size_t)k] = s;
        w.bloques[(size_t)k] = w.par[(size_t)k] == ici || signaux_bloques() ? 1 : 0;
    });
    return w;
}

void expect_whole(const Walk& w, pid_t ici)
{
    const int nb = (int)w.fois.size();
    for (int k = 0; k < nb; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.fois[(size_t)k], 1);
        EXPECT_EQ(w.somme[(size_t)k], attendu((size_t)k));
        EXPECT_TRUE(w.bloques[(size_t)k]);
    }
    if (nb > 0) {
        EXPECT_EQ(w.par[0], ici);
    }
}

}  // namespace

TEST(SharesDb, EveryShareIsTakenOnceShareZeroHere)
{
    for (int nb : {0, 1, 2, 3, 7, 8, 9, 16, 200}) {
        SCOPED_TRACE(nb);
        expect_whole(walk(nb), tid());
    }
}

// Walk after walk the same few threads serve: no thread is started for each.
TEST(SharesDb, TheWaitingThreadsServeWalkAfterWalk)
{
    std::set<pid_t> vus;
    const pid_t ici = tid();
    for (int r = 0; r < 60; r++) {
        const Walk w = walk(8);
        expect_whole(w, ici);
        for (pid_t p : w.par)
            if (p != ici) vus.insert(p);
    }
    EXPECT_LE(vus.size(), size_t(std::max(1u, std::thread::hardware_concurrency()) - 1));
}

// Walks asked from several threads at once, and a walk asked from within a share: one has the
// waiting threads, the others take threads of their own; each gets every share once.
TEST(SharesDb, WalksAtOnceAndWithinAShareGetEveryShare)
{
    std::vector<std::thread> t;
    std::atomic<int> fautes{0};
    for (int j = 0; j < 4; j++)
        t.emplace_back([&, j] {
            const pid_t ici = tid();
            for (int r = 0; r < 40; r++) {
                const Walk w = walk(3 + (j + r) % 9);
                for (size_t k = 0; k < w.fois.size(); k++)
                    if (w.fois[k] != 1 || w.somme[k] != attendu(k) || !w.bloques[k]) fautes++;
                if (w.par[0] != ici) fautes++;
            }
        });
    for (std::thread& x : t) x.join();
    EXPECT_EQ(fautes.load(), 0);

    std::vector<Walk> dedans(6);
    std::vector<pid_t> ou(6);
    fait_parts_bdd(6, [&](int k) {
        ou[(size_t)k] = tid();
        dedans[(size_t)k] = walk(5 + k);
    });
    for (size_t k = 0; k < dedans.size(); k++) {
        SCOPED_TRACE(k);
        expect_whole(dedans[k], ou[k]);
    }
}

// A forked child has none of its parent's waiting threads: its walks are whole all the same
// (a child that waited for them would hang and be stopped by its alarm).
TEST(SharesDb, AForkedChildWalksWholeWithoutItsParentsThreads)
{
    expect_whole(walk(8), tid());
    const pid_t p = ::fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        ::alarm(20);
        const pid_t ici = tid();
        for (int r = 0; r < 20; r++) {
            const Walk w = walk(8);
            for (size_t k = 0; k < w.fois.size(); k++)
                if (w.fois[k] != 1 || w.somme[k] != attendu(k) || !w.bloques[k]) ::_exit(1);
            if (w.par[0] != ici) ::_exit(2);
        }
        ::_exit(0);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(p, &st, 0), p);
    ASSERT_TRUE(WIFEXITED(st)) << "signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    EXPECT_EQ(WEXITSTATUS(st), 0);
    expect_whole(walk(8), tid());
}
