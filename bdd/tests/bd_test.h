// Shared helpers of the database tests: opening a database, snapshots of the tracked allocator,
// and running it dry.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvtest.h"

namespace bdtest {

// Opens the database with ouvre_alloue_bdd from `dir`, after writing the limits file there (none
// for an empty text); what ouvre_alloue_bdd returns.
inline int open_db(const zvtest::TempDir& dir, const std::string& limits)
{
    if (!limits.empty()) dir.write("INI_MBDD.MAX", limits);
    return ouvre_alloue_bdd(dir.path().c_str());
}

// Writes the bytes as the file at `path`.
inline void put(const std::string& path, const std::string& b)
{
    std::ofstream(path, std::ios::binary).write(b.data(), (std::streamsize)b.size());
}

// Reads piece file `name` of `dir` into the current database (its header block freed); the
// reader's code.
inline int read_file_into_db(const std::string& dir, const char* name)
{
    GLOBALE h{};
    int v = 0;
    int r = lire_bdd_bin(0, dir.c_str(), name, 0, &v, &h);
    if (h.nbt > 0) desalloue_stucture_globale(&h);
    return r;
}

inline ETAT_ALLOC allocator_state()
{
    ETAT_ALLOC e;
    lit_etat_allocC(&e);
    return e;
}

// Everything handed out since `before` came back: the same never-carved tail and holes.
inline void expect_allocator_back_to(const ETAT_ALLOC& before)
{
    const ETAT_ALLOC now = allocator_state();
    EXPECT_EQ(now.nb_incr, before.nb_incr);
    EXPECT_EQ(now.reste, before.reste);
    EXPECT_EQ(now.frontiere, before.frontiere);
    EXPECT_EQ(now.nb_trous, before.nb_trous);
}

// The allocator's figures and every hole: what a failed operation must give back whole.
inline std::vector<uintptr_t> whole_allocator()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    std::vector<uintptr_t> v{(uintptr_t)e.nb_incr, e.reste, reinterpret_cast<uintptr_t>(e.frontiere),
                             (uintptr_t)e.nb_trous, (uintptr_t)e.plus_grand_trou};
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i) {
        v.push_back(reinterpret_cast<uintptr_t>(a));
        v.push_back(t);
    }
    return v;
}

// The increments and every free byte, tail and holes: the holes may lie otherwise once room
// was carved and given back.
inline std::pair<int32_t, uint64_t> allocator_room()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    uint64_t libre = e.reste;
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); ++i) libre += t;
    return {e.nb_incr, libre};
}

// Bytes handed out by the tracked allocator: what the increments hold minus the tail and holes
// (0 while there is no allocator).
inline int64_t bytes_in_use()
{
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    if (!e.cree) return 0;
    int64_t free_bytes = e.reste;
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); i++)
        free_bytes += t;
    return (int64_t)e.nb_incr * e.maxloc - free_bytes;
}

// Takes every byte the allocator can still hand out but `budget` bytes in one hole, and gives
// them all back when it goes.
class Exhaust {
public:
    explicit Exhaust(unsigned budget)
    {
        void* reserve = budget ? mallocC(budget) : nullptr;
        testing::internal::CaptureStdout();  // the allocator's warnings, until it goes
        for (unsigned t = (unsigned)MAXLOC & ~7u; t >= 8; t = (t / 2) & ~7u)
            while (void* p = mallocC(t))
                blocks_.push_back({p, t});
        freeC(reserve, budget);
    }
    ~Exhaust()
    {
        for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it)
            freeC(it->first, it->second);
        testing::internal::GetCapturedStdout();
    }
    Exhaust(const Exhaust&) = delete;
    Exhaust& operator=(const Exhaust&) = delete;

private:
    std::vector<std::pair<void*, unsigned>> blocks_;
};

// Calls attempt(budget) for budgets growing by 8 below `limit` until it reports success; the
// number of failures.
template <class F>
int failures_until_success(F attempt, unsigned limit)
{
    for (unsigned budget = 0; budget < limit; budget += 8)
        if (attempt(budget))
            return (int)(budget / 8);
    ADD_FAILURE() << "never succeeded";
    return -1;
}

// A database opened from a limits file with the allocator's range checks on; closed, and the
// checks set back, after each test.
class CheckedDb : public ::testing::Test {
protected:
    void open(const std::string& limits)
    {
        ASSERT_EQ(open_db(dir, limits), 0);
        checks = verif_plages_allocC(1);
    }
    void TearDown() override
    {
        ferme_desalloue_bdd();
        verif_plages_allocC(checks);
    }

    // A new element of the main database.
    int element()
    {
        int n = aj_bdd_elt();
        EXPECT_GT(n, 0);
        return n;
    }

    zvtest::TempDir dir;
    int checks = 0;
};

}  // namespace bdtest
