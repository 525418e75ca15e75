// Interface histories: prepared, stored, read back and replaced, checked against what the
// database holds; element creation with its history and the replay of its function code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../bdd/tests/bd_test.h"
#include "ag_his_db.h"
#include "agc.h"
#include "agc_bdd.h"
#include "agc_his.h"

namespace {

using agtest::AgDb;
using agtest::same_etat;
using agtest::same_triplet;
using agtest::stored_history;

// A history of nbtri triplets whose every field differs from the prepared values.
AGC_HISTOGEO filled_history(int nbtri, const char* text, bool with_state, int salt)
{
    AGC_HISTOGEO h;
    agc_alloue_init_histo_geo(nbtri, &h);
    h.typdef = 11110 + salt;
    h.nofo = 700 + salt;
    h.libre = -3 - salt;
    for (int i = 0; i < nbtri; i++) {
        h.tri[i].p0 = 4 + i % 6;  // elements of the opening's reference plane
        h.tri[i].m0 = 10 + i;
        h.tri[i].p1 = 5 + i % 6;
        h.tri[i].m1 = 20 + i;
        h.tri[i].pt[0] = 1.5 * i + salt;
        h.tri[i].pt[1] = -2.25 * i;
        h.tri[i].pt[2] = 1e3 + i;
    }
    h.poi0 = 6;
    h.mod0 = 31 + salt;
    h.poi1 = 8;
    h.mod1 = 32;
    for (int i = 0; i < AGC_NB_VEC; i++) h.vec[i] = 0.125 * (i + 1) - salt;
    std::memcpy(h.str, text, std::min(sizeof h.str, std::strlen(text)));
    if (with_state) {
        h.teta = 1;
        h.eta.couche = 3;
        h.eta.couleur = 7;
        h.eta.alt = 12.5;
        h.eta.cv[5] = '0';
        h.eta.fp[100] = '0';
    }
    return h;
}

// The stored form, value by value, straight from the database.
void expect_stored(const AGC_HISTOGEO& h, int n, const std::string& text)
{
    agtest::StoredHistory s = stored_history(n);
    ASSERT_EQ(tes_his(n), 1);
    ASSERT_EQ(s.ent.size(), 4u);
    EXPECT_EQ(s.ent[0], h.typdef);
    EXPECT_EQ(s.ent[1], h.nofo);
    EXPECT_EQ(s.ent[2], h.nbtri);
    EXPECT_EQ(s.ent[3], h.libre);
    ASSERT_EQ(static_cast<int>(s.tri.size()), h.nbtri);
    for (int i = 0; i < h.nbtri; i++) EXPECT_TRUE(same_triplet(s.tri[i], h.tri[i])) << i;
    EXPECT_EQ(s.pnt, (std::vector<int>{h.poi0, h.poi1}));
    EXPECT_EQ(s.mod, (std::vector<int>{h.mod0, h.mod1}));
    EXPECT_EQ(s.dou, std::vector<double>(h.vec, h.vec + AGC_NB_VEC));
    if (text.empty())
        EXPECT_TRUE(s.str.empty()) << "no text array for an empty text";
    else
        EXPECT_EQ(s.str, std::vector<std::string>{text});
    if (h.teta) {
        EXPECT_TRUE(s.eta);
        EXPECT_TRUE(same_etat(s.etat, h.eta));
    }
}

void expect_same_record(const AGC_HISTOGEO& a, const AGC_HISTOGEO& b)
{
    EXPECT_EQ(a.typdef, b.typdef);
    EXPECT_EQ(a.nofo, b.nofo);
    ASSERT_EQ(a.nbtri, b.nbtri);
    for (int i = 0; i < a.nbtri; i++) EXPECT_TRUE(same_triplet(a.tri[i], b.tri[i])) << i;
    EXPECT_EQ(a.libre, b.libre);
    EXPECT_EQ(a.poi0, b.poi0);
    EXPECT_EQ(a.mod0, b.mod0);
    EXPECT_EQ(a.poi1, b.poi1);
    EXPECT_EQ(a.mod1, b.mod1);
    for (int i = 0; i < AGC_NB_VEC; i++) EXPECT_EQ(a.vec[i], b.vec[i]) << i;
    EXPECT_STREQ(a.str, b.str);
    EXPECT_EQ(a.teta, b.teta);
    if (a.teta && b.teta) {
        EXPECT_TRUE(same_etat(a.eta, b.eta));
    }
}

class Histories : public AgDb {
protected:
    int element(int type = 2)
    {
        int n = aj_bdd_elt();
        EXPECT_GT(n, 3);
        e_type(type, n);
        return n;
    }
};

TEST_F(Histories, PreparedRecordHasNoReferences)
{
    for (int n : {0, 1, 7}) {
        SCOPED_TRACE(n);
        int64_t before = in_use();
        AGC_HISTOGEO h;
        std::memset(&h, 0x5a, sizeof h);
        ASSERT_EQ(agc_alloue_init_histo_geo(n, &h), 0);
        EXPECT_EQ(h.ajoutbdd, 1);
        EXPECT_EQ(h.typdef, 0);
        EXPECT_EQ(h.nofo, 0);
        EXPECT_EQ(h.nbtri, n);
        EXPECT_EQ(in_use() - before, n > 0 ? 40 * n : 0);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(h.tri[i].p0, MAXELT_gen);
            EXPECT_EQ(h.tri[i].p1, MAXELT_gen);
            EXPECT_EQ(h.tri[i].m0, 0);
            EXPECT_EQ(h.tri[i].m1, 0);
            for (double c : h.tri[i].pt) EXPECT_EQ(c, 0.0);
        }
        EXPECT_EQ(h.libre, 0);
        EXPECT_EQ(h.poi0, MAXELT_gen);
        EXPECT_EQ(h.poi1, MAXELT_gen);
        EXPECT_EQ(h.mod0, 0);
        EXPECT_EQ(h.mod1, 0);
        for (double v : h.vec) EXPECT_EQ(v, 0.0);
        EXPECT_EQ(std::string(h.str, sizeof h.str), std::string(sizeof h.str, '\0'));
        EXPECT_EQ(h.teta, 0);
        ETAT d;
        init_trietat(&d);
        EXPECT_TRUE(same_etat(h.eta, d));
        ASSERT_EQ(agc_libere_histo_geo(&h), 0);
        EXPECT_EQ(in_use(), before);
        // A second release finds nothing left to give back.
        ASSERT_EQ(agc_libere_histo_geo(&h), 0);
        EXPECT_EQ(in_use(), before);
    }
}

TEST_F(Histories, StoredFormAndReadBack)
{
    const std::string full79(79, 'q');
    struct Case {
        const char* what;
        int nbtri;
        std::string text;
        bool state;
        std::string kept;
    };
    const Case cases[] = {
        {"bare", 0, "", false, ""},
        {"triplets, text and state", 3, "ARC 3 POINTS", true, "ARC 3 POINTS"},
        {"many triplets", 40, "x", false, "x"},
        {"text filling the record without its zero", 1, std::string(80, 'q'), false, full79},
    };
    int salt = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int n = element();
        AGC_HISTOGEO h = filled_history(c.nbtri, c.text.c_str(), c.state, ++salt);
        ASSERT_EQ(agc_remplace_histo_geo(n, nullptr, &h), 0);
        expect_stored(h, n, c.kept);
        EXPECT_EQ(tes_eta_elt(n), c.state ? 1 : 0);

        AGC_HISTOGEO r;
        std::memset(&r, 0x33, sizeof r);
        ASSERT_EQ(agc_lit_histo_geo(&r, n), 0);
        if (c.text.size() >= sizeof h.str) h.str[sizeof h.str - 1] = '\0';
        expect_same_record(r, h);
        EXPECT_EQ(r.teta, c.state ? 1 : 0);
        agc_libere_histo_geo(&r);
        agc_libere_histo_geo(&h);
    }
}

// The record's text holds 79 characters: a longer stored text is cut, never written past it.
TEST_F(Histories, LongStoredTextIsCutToTheRecord)
{
    int n = element();
    AGC_HISTOGEO h = filled_history(2, "", false, 1);
    ASSERT_EQ(agc_remplace_histo_geo(n, nullptr, &h), 0);
    agc_libere_histo_geo(&h);
    const std::string longer(255, 'L');
    ASSERT_EQ(all_str_his(1, n), 1);
    ASSERT_EQ(e_str_his(0, longer.c_str(), n), 1);

    struct Guarded {
        AGC_HISTOGEO h;
        unsigned char guard[256];
    } g;
    std::memset(g.guard, 0xa5, sizeof g.guard);
    ASSERT_EQ(agc_lit_histo_geo(&g.h, n), 0);
    EXPECT_EQ(std::string(g.h.str), std::string(79, 'L'));
    for (unsigned char b : g.guard) ASSERT_EQ(b, 0xa5);
    EXPECT_EQ(g.h.nbtri, 2);
    agc_libere_histo_geo(&g.h);
}

TEST_F(Histories, ElementWithoutHistory)
{
    int n = element();
    AGC_HISTOGEO r;
    std::memset(&r, 0x77, sizeof r);
    EXPECT_EQ(agc_lit_histo_geo(&r, n), 119);
    AGC_HISTOGEO cleared;
    agc_alloue_init_histo_geo(0, &cleared);
    EXPECT_EQ(r.nbtri, 0);
    EXPECT_EQ(r.tri, nullptr);
    expect_same_record(r, cleared);
    EXPECT_EQ(agc_lit_histo_geo(&r, MAXELT_gen + 5), 119);
    EXPECT_EQ(r.nbtri, 0);
}

// The replaced history leaves nothing of the old one; the second record is never read.
TEST_F(Histories, ReplaceDropsTheOldHistory)
{
    int n = element();
    AGC_HISTOGEO old = filled_history(6, "OLD TEXT", true, 4);
    ASSERT_EQ(agc_remplace_histo_geo(n, nullptr, &old), 0);
    agc_libere_histo_geo(&old);
    ASSERT_EQ(tes_eta_elt(n), 1);

    AGC_HISTOGEO garbage;
    std::memset(&garbage, 0xff, sizeof garbage);
    garbage.tri = reinterpret_cast<TRIPLET*>(static_cast<uintptr_t>(8));
    AGC_HISTOGEO b = filled_history(1, "", false, 9);
    ASSERT_EQ(agc_remplace_histo_geo(n, &garbage, &b), 0);
    expect_stored(b, n, "");
    EXPECT_EQ(tes_tri_his(n), 1);
    // The display state is the element's, beside its history: a history without one keeps it.
    EXPECT_EQ(tes_eta_elt(n), 1);
    agc_libere_histo_geo(&b);
}

// A store that cannot create the history gives 8 and changes nothing.
TEST_F(Histories, StoreOnMissingElementFails)
{
    int n = element();
    std::string before = state();
    AGC_HISTOGEO h = filled_history(2, "T", true, 2);
    for (int bad : {n + 1, -1, MAXELT_gen}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(agc_remplace_histo_geo(bad, nullptr, &h), 8);
        EXPECT_EQ(state(), before);
    }
    agc_libere_histo_geo(&h);
}

// Out of memory: no triplets, a cleared record and 8, never success with nothing behind it.
TEST_F(Histories, TripletsThatCannotBeAllocated)
{
    int n = element();
    AGC_HISTOGEO stored_h = filled_history(5, "KEPT", false, 3);
    ASSERT_EQ(agc_remplace_histo_geo(n, nullptr, &stored_h), 0);
    agc_libere_histo_geo(&stored_h);
    AGC_HISTOGEO cleared;
    agc_alloue_init_histo_geo(0, &cleared);
    {
        bdtest::Exhaust dry(0);
        AGC_HISTOGEO h;
        EXPECT_EQ(agc_alloue_init_histo_geo(3, &h), 8);
        EXPECT_EQ(h.tri, nullptr);
        expect_same_record(h, cleared);
        AGC_HISTOGEO r;
        EXPECT_EQ(agc_lit_histo_geo(&r, n), 8);
        EXPECT_EQ(r.tri, nullptr);
        expect_same_record(r, cleared);
    }
    AGC_HISTOGEO h;
    EXPECT_EQ(agc_alloue_init_histo_geo(-2, &h), 8);
    EXPECT_EQ(h.nbtri, 0);
}

// A store that runs out of memory part way gives 8 at whichever array it stopped.
TEST_F(Histories, StoreRunningOutOfMemory)
{
    AGC_HISTOGEO h = filled_history(30, "TEXT", true, 1);
    int fails = bdtest::failures_until_success(
        [&](unsigned budget) {
            int n = element();
            bdtest::Exhaust dry(budget);
            int r = agc_remplace_histo_geo(n, nullptr, &h);
            EXPECT_TRUE(r == 0 || r == 8) << r;
            return r == 0;
        },
        4096);
    EXPECT_GT(fails, 3);
    agc_libere_histo_geo(&h);
}

// ------------------------------------------------------------------ element creation

struct Replay {
    std::vector<std::pair<int, int>> calls;
    int answer = 0;
};
Replay* replay = nullptr;

int record_replay(int nofo, int elt)
{
    replay->calls.emplace_back(nofo, elt);
    return replay->answer;
}

class Creation : public Histories {
protected:
    void SetUp() override
    {
        Histories::SetUp();
        replay = &replay_;
        agu_exec_essai = record_replay;
    }
    void TearDown() override
    {
        agu_exec_essai = nullptr;
        replay = nullptr;
        Histories::TearDown();
    }

    static AGC_ELT line(int type)
    {
        AGC_ELT e;
        agc_init_elt(&e);
        e.type = type;
        e.couleur = 4;
        e.couche = 2;
        std::strcpy(e.nom, "L1");
        for (int i = 0; i < 6; i++) e.fca[i] = i + 0.5;
        return e;
    }

    Replay replay_;
};

TEST_F(Creation, FictitiousHistoryCodesByType)
{
    // his: a record is built from the geometry (kinds without one, curves without a curve
    // record make none).
    struct Case {
        int type, nofo, his;
    };
    const Case cases[] = {
        {1, 202, 1}, {2, 212, 1}, {1011, 212, 1}, {1012, 212, 1}, {3, 232, 1}, {232, 232, 0},
        {5, 210, 1}, {6, 230, 1}, {9, 223, 1}, {19, 223, 1}, {63, 20001, 1},
        {66, 20001, 1}, {100, 20002, 0}, {101, 20002, 0}, {102, 20002, 0}, {103, 20002, 0},
        {234, 234, 0}, {1013, 234, 0}, {4, 0, 0}, {40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        replay_.calls.clear();
        int last = dernier_elt();
        AGC_ELT e = line(c.type);
        ASSERT_EQ(agc_cree_element(&e), 0);
        EXPECT_EQ(e.pos_bdd, last + 1);
        EXPECT_EQ(dernier_elt(), last + 1);
        ASSERT_EQ(replay_.calls.size(), 1u);
        EXPECT_EQ(replay_.calls[0], std::make_pair(c.nofo, e.pos_bdd));
        EXPECT_EQ(tes_his(e.pos_bdd) != 0, c.his == 1);
        EXPECT_EQ(l_type(e.pos_bdd), c.type);
        EXPECT_EQ(e.histo, nullptr);
    }
    // A text without its text record gets no history: the error comes back, and the element
    // made stays without one.
    const int last = dernier_elt();
    AGC_ELT t = line(26);
    EXPECT_EQ(agc_cree_element(&t), 1);
    EXPECT_EQ(t.pos_bdd, last + 1);
    EXPECT_EQ(l_type(t.pos_bdd), 26);
    EXPECT_EQ(tes_his(t.pos_bdd), 0);
}

// True when the block lies in a hole of the tracked allocator or in its never-carved tail.
bool block_is_free(const void* p, uint32_t size)
{
    const char* c = static_cast<const char*>(p);
    char* a = nullptr;
    uint32_t t = 0;
    for (int i = 0; lit_trou_allocC(i, &a, &t); i++)
        if (c >= a && c + size <= a + t) return true;
    ETAT_ALLOC e{};
    lit_etat_allocC(&e);
    return c >= e.frontiere && c + size <= e.frontiere + e.reste;
}

// A new element with its history: stored, replayed, its triplet block given back to the
// allocator once, and the record read again from the database.
TEST_F(Creation, NewElementStoresAndReplays)
{
    AGC_HISTOGEO h = filled_history(25, "BY 2 POINTS", true, 5);
    AGC_HISTOGEO copy = h;  // the values, to compare with once the triplets are gone
    std::vector<TRIPLET> tri(h.tri, h.tri + h.nbtri);
    copy.tri = tri.data();
    const TRIPLET* block = h.tri;
    ASSERT_FALSE(block_is_free(block, 25 * 40));
    AGC_ELT e = line(2);
    e.histo = &h;
    ASSERT_EQ(agc_cree_element(&e), 0);
    ASSERT_EQ(replay_.calls.size(), 1u);
    EXPECT_EQ(replay_.calls[0], std::make_pair(copy.nofo, e.pos_bdd));
    expect_stored(copy, e.pos_bdd, "BY 2 POINTS");
    EXPECT_TRUE(block_is_free(block, 25 * 40));
    EXPECT_EQ(h.tri, nullptr);
    // The caller's release after the creation gives nothing back a second time.
    ETAT_ALLOC a{}, b{};
    lit_etat_allocC(&a);
    EXPECT_EQ(agc_libere_histo_geo(&h), 0);
    lit_etat_allocC(&b);
    EXPECT_EQ(a.nb_trous, b.nb_trous);
    EXPECT_EQ(a.reste, b.reste);

    EXPECT_EQ(e.histo, nullptr);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.couleur, 4);
    EXPECT_EQ(e.couche, 2);
    EXPECT_STREQ(e.nom, "L1");
    EXPECT_EQ(l_color(e.pos_bdd), 4);
    EXPECT_EQ(l_couche(e.pos_bdd), 2);
    for (int i = 0; i < 6; i++) EXPECT_EQ(e.fca[i], i + 0.5);
}

// ajoutbdd 0 rewrites the history of the element the record names; its number stays.
TEST_F(Creation, RewriteKeepsTheNumber)
{
    int n = element(2);
    AGC_HISTOGEO old = filled_history(4, "OLD", true, 1);
    ASSERT_EQ(agc_remplace_histo_geo(n, nullptr, &old), 0);
    agc_libere_histo_geo(&old);
    element(3);
    int last = dernier_elt();

    AGC_HISTOGEO h = filled_history(1, "", false, 8);
    h.ajoutbdd = 0;
    AGC_HISTOGEO copy = h;
    TRIPLET t0 = h.tri[0];
    copy.tri = &t0;
    AGC_ELT e = line(2);
    e.pos_bdd = n;
    e.histo = &h;
    ASSERT_EQ(agc_cree_element(&e), 0);
    EXPECT_EQ(e.pos_bdd, n);
    EXPECT_EQ(dernier_elt(), last);
    expect_stored(copy, n, "");
    ASSERT_EQ(replay_.calls.size(), 1u);
    EXPECT_EQ(replay_.calls[0], std::make_pair(copy.nofo, n));
}

// The replayed command's code is the result; the record is then not read again.
TEST_F(Creation, ReplayFailureIsTheResult)
{
    replay_.answer = 35;
    AGC_HISTOGEO h = filled_history(2, "", false, 3);
    AGC_ELT e = line(2);
    e.histo = &h;
    EXPECT_EQ(agc_cree_element(&e), 35);
    EXPECT_EQ(e.histo, &h);
    EXPECT_EQ(h.tri, nullptr);
    EXPECT_EQ(l_type(e.pos_bdd), 2);
}

// A full element table: 6, pos_bdd the element limit, no replay, the database unchanged and the
// caller's triplets still the caller's.
TEST_F(Creation, FullTableAddsNothing)
{
    while (aj_bdd_elt() > 0) {
    }
    std::string before = state();
    for (bool with_history : {false, true}) {
        SCOPED_TRACE(with_history);
        AGC_HISTOGEO h = filled_history(2, "T", true, 1);
        AGC_ELT e = line(5);
        if (with_history) e.histo = &h;
        EXPECT_EQ(agc_cree_element(&e), 6);
        EXPECT_EQ(e.pos_bdd, MAXELT_gen);
        EXPECT_TRUE(replay_.calls.empty());
        EXPECT_EQ(state(), before);
        ASSERT_NE(h.tri, nullptr);
        EXPECT_EQ(h.tri[1].p0, 5);
        agc_libere_histo_geo(&h);
    }
}

}  // namespace
