// Fixture of the toolkit tests: a fresh tracked allocator and the start-up tolerances.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ba_cal.h"
#include "bd_loc.h"
#include "tk.h"

// Bytes handed out by the tracked allocator: everything carved minus the holes.
inline long octets_en_usage()
{
    ETAT_ALLOC e;
    lit_etat_allocC(&e);
    // Space taken so far, with the untouched remainder removed; the loop then subtracts the holes
    // one by one until the index runs past the last.
    long carve = (long)e.nb_incr * e.maxloc - (long)e.reste;
    char* a;
    uint32_t t;
    for (int i = 0; lit_trou_allocC(i, &a, &t); i++) carve -= t;
    return carve;
}

// The balance is recorded once the allocator and tolerances are set up, and compared before the
// allocator is torn down. A test must therefore free every tracked block it takes, or TearDown
// reports it.
class PolyBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(4000000, 20), 0);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        INITLISTE = 1;
        base = octets_en_usage();
    }
    void TearDown() override
    {
        EXPECT_EQ(octets_en_usage(), base) << "blocks left in use";
        desalloue_allocC();
    }
    long usage() const { return octets_en_usage() - base; }
    long base = 0;
};

// An allocator that can deliver nothing more: every mallocC fails.
class PolyEpuise : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloue_allocC(32000, 2), 0);
        affecte_tolc(0.0001, 1e-8, 4 * std::atan(1.0), 999999999.9);
        testing::internal::CaptureStdout();
        // Each size is asked for until it is refused, then halved down to 8 bytes, so the smaller
        // requests use up what the larger ones could not. The blocks are not kept; TearDown drops
        // the whole allocator.
        for (unsigned t = 16384; t >= 8; t /= 2)
            while (mallocC(t)) {}
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override { desalloue_allocC(); }
};

// The caller owns the result and frees it with PG3pgfree. Open by default, unlike pg2_de.
inline PG3 pg3_de(std::initializer_list<P3> pts, int close = 0)
{
    PG3 pg = PG3pg0;
    for (P3 p : pts) PG3pgappend(p, &pg);
    pg.close = close;
    return pg;
}

inline PG2 pg2_de(std::initializer_list<P2> pts, int close = 1)
{
    PG2 pg = PG2pg0;
    for (P2 p : pts) PG2pgappend(p, &pg);
    pg.close = close;
    return pg;
}

// Point i lands at 2i and 2i + 1, so an empty polygon gives an empty vector.
inline std::vector<double> xy(const PG2& pg)
{
    std::vector<double> v;
    for (int i = 0; i < pg.n; i++) {
        v.push_back(pg.p[i].x);
        v.push_back(pg.p[i].y);
    }
    return v;
}
