// Walks of a large table cut in shares: how many shares, and the threads that take them.
#include "bd_par.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int fils_max = (int)std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
int32_t par_fil = 16384;

// One walk handed to the waiting threads: the next share to take, and how many of them are at
// it (under the lock of their reserve).
struct Travail {
    void (*f)(void*, int);
    void* c;
    int nb;
    std::atomic<int> suivante{1};  // share 0 is the caller's
    int dedans = 0;
};

// The threads kept waiting for shares, started at the first walk that wants them; one walk at a
// time has them.
struct Reserve {
    std::mutex m;
    std::condition_variable cv, fin;
    Travail* courant = nullptr;
    uint64_t numero = 0;  // grows at each walk handed over
    std::atomic<bool> occupee{false};
    bool demarree = false;
    int nb_fils = 0;
};

// Left to the exit, where its threads wait; a forked child, which has none of them, makes its own.
std::atomic<Reserve*> reserve{nullptr};

void attend(Reserve* r, uint64_t vu)
{
    bloque_signaux_fil();
    for (;;) {
        Travail* t = nullptr;
        {
            std::unique_lock<std::mutex> l(r->m);
            r->cv.wait(l, [&] { return r->numero != vu; });
            vu = r->numero;
            t = r->courant;
            if (!t) continue;
            ++t->dedans;
        }
        for (int k; (k = t->suivante.fetch_add(1, std::memory_order_relaxed)) < t->nb;) t->f(t->c, k);
        std::lock_guard<std::mutex> l(r->m);
        if (--t->dedans == 0) r->fin.notify_all();
    }
}

void oublie_reserve() { reserve.store(nullptr, std::memory_order_relaxed); }

Reserve* la_reserve()
{
    if (Reserve* r = reserve.load(std::memory_order_acquire)) return r;
    Reserve* r = new (std::nothrow) Reserve;
    if (!r) return nullptr;
    Reserve* avant = nullptr;
    if (!reserve.compare_exchange_strong(avant, r, std::memory_order_acq_rel)) {
        delete r;
        return avant;
    }
    static const bool apres_fork = pthread_atfork(nullptr, nullptr, oublie_reserve) == 0;
    (void)apres_fork;
    return r;
}

// Its threads, as many as there are other processors, up to 7; those that cannot be had are not.
void demarre(Reserve* r)
{
    r->demarree = true;
    const int voulus = (int)std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    for (int k = 0; k < voulus; ++k) {
        try {
            std::thread(attend, r, r->numero).detach();
            ++r->nb_fils;
        } catch (...) {
            break;
        }
    }
}

// Shares 1 on on threads of their own, 0 here, then those whose thread could not be had.
void fait_parts_a_part(int nb, void (*f)(void*, int), void* c)
{
    std::vector<std::thread> fils;
    int k = 1;
    try {
        fils.reserve((size_t)nb - 1);
        for (; k < nb; ++k)
            fils.emplace_back([f, c, k] {
                bloque_signaux_fil();
                f(c, k);
            });
    } catch (...) {
    }
    f(c, 0);
    for (int j = k; j < nb; ++j) f(c, j);
    for (std::thread& t : fils) t.join();
}

}  // namespace

int nb_parts_bdd(int64_t n)
{
    if (n < 2 * (int64_t)par_fil) return 1;
    return (int)std::min<int64_t>(fils_max, n / par_fil);
}

void regle_parts_bdd(int* fils, int32_t* par)
{
    const int f = fils_max;
    const int32_t p = par_fil;
    fils_max = std::max(1, *fils);
    par_fil = std::max<int32_t>(1, *par);
    *fils = f;
    *par = p;
}

void fait_parts_fils_bdd(int nb, void (*f)(void*, int), void* c)
{
    if (nb <= 0) return;
    if (nb == 1) {
        f(c, 0);
        return;
    }
    Reserve* r = la_reserve();
    if (!r || r->occupee.exchange(true, std::memory_order_acquire)) {
        fait_parts_a_part(nb, f, c);
        return;
    }
    if (!r->demarree) demarre(r);
    Travail t{f, c, nb};
    if (r->nb_fils > 0) {
        {
            std::lock_guard<std::mutex> l(r->m);
            r->courant = &t;
            ++r->numero;
        }
        r->cv.notify_all();
    }
    f(c, 0);
    for (int k; (k = t.suivante.fetch_add(1, std::memory_order_relaxed)) < nb;) f(c, k);
    {
        // No thread comes to it any more; those at it have taken their last share.
        std::unique_lock<std::mutex> l(r->m);
        r->courant = nullptr;
        r->fin.wait(l, [&] { return t.dedans == 0; });
    }
    r->occupee.store(false, std::memory_order_release);
}
