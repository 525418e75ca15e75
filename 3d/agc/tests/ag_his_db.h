// Support of the history, trajectory and plane tests: a piece database opened in a temporary
// directory, its whole state as the bytes of its own piece file, and reading a stored history
// straight from the database.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <cmath>

#include "ba_cal.h"
#include "bd_eta.h"
#include "bd_fic.h"
#include "bd_gen.h"
#include "bd_geo.h"
#include "bd_glo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "zvtest.h"

namespace agtest {

// A history as the database holds it, read with the database's own accessors.
struct StoredHistory {
    std::vector<int> ent;
    std::vector<TRIPLET> tri;
    std::vector<int> pnt;
    std::vector<int> mod;
    std::vector<double> dou;
    std::vector<std::string> str;
    bool eta = false;
    ETAT etat{};
};

inline StoredHistory stored_history(int n)
{
    StoredHistory h;
    for (int i = 0; i < tes_ent_his(n); i++) {
        int v = 0;
        l_ent_his(i, &v, n);
        h.ent.push_back(v);
    }
    for (int i = 0; i < tes_tri_his(n); i++) {
        TRIPLET t;
        l_tri_his(i, &t, n);
        h.tri.push_back(t);
    }
    for (int i = 0; i < tes_pnt_his(n); i++) {
        int v = 0;
        l_pnt_his(i, &v, n);
        h.pnt.push_back(v);
    }
    for (int i = 0; i < tes_mod_his(n); i++) {
        int v = 0;
        l_mod_his(i, &v, n);
        h.mod.push_back(v);
    }
    for (int i = 0; i < tes_dou_his(n); i++) {
        double v = 0;
        l_dou_his(i, &v, n);
        h.dou.push_back(v);
    }
    for (int i = 0; i < tes_str_his(n); i++) {
        char t[HIS_LONG_STR] = {0};
        l_str_his(i, t, n);
        h.str.emplace_back(t);
    }
    h.eta = tes_eta_elt(n) != 0;
    if (h.eta) l_struct_eta_elt(&h.etat, n);
    return h;
}

inline bool same_triplet(const TRIPLET& a, const TRIPLET& b)
{
    return a.p0 == b.p0 && a.m0 == b.m0 && a.p1 == b.p1 && a.m1 == b.m1 && a.pt[0] == b.pt[0] &&
           a.pt[1] == b.pt[1] && a.pt[2] == b.pt[2];
}

inline bool same_etat(const ETAT& a, const ETAT& b)
{
    ETAT x = a, y = b;
    return comp_trietat(&x, &y) == 1;
}

// A database opened from a limits file (none for an empty text), closed after each test; the
// tolerances are those the interface's allocation sets.
class AgDb : public ::testing::Test {
protected:
    void open(const std::string& limits = "")
    {
        if (!limits.empty()) dir_.write("INI_MBDD.MAX", limits);
        testing::internal::CaptureStdout();
        int r = ouvre_alloue_bdd(dir_.path().c_str());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0);
        opened_ = true;
        affecte_tolc(0.0001, 1e-08, 4 * std::atan(1.0), 999999999.9);
    }
    void SetUp() override { open(); }
    void TearDown() override
    {
        if (opened_) ferme_desalloue_bdd();
    }

    // The whole database as the bytes of the piece file it writes of itself.
    std::string state()
    {
        GLOBALE h{};
        alloue_stucture_globale(1, &h);
        h.typ[0] = GLO_GLOBALE;
        alloue_champs_globale(1, GLO_GLOBALE, &h.chp[0]);
        h.nbe[0] = 1;
        GLOBALE* v = reinterpret_cast<GLOBALE*>(h.chp[0]);
        alloue_stucture_globale(3, v);
        v->typ[0] = GLO_INT2;
        alloue_champs_globale(1, GLO_INT2, &v->chp[0]);
        v->nbe[0] = 1;
        *reinterpret_cast<int16_t*>(v->chp[0]) = FIC_VERSION_COURANTE;
        int r = ecrit_bdd_bin(snap_.path().c_str(), "state.bin", &h);
        desalloue_stucture_globale(&h);
        EXPECT_EQ(r, 0);
        std::string s = zvtest::read_file(snap_.file("state.bin"));
        EXPECT_FALSE(s.empty());
        return s;
    }

    // Bytes handed out by the tracked allocator.
    static int64_t in_use()
    {
        ETAT_ALLOC e{};
        lit_etat_allocC(&e);
        if (!e.cree) return 0;
        int64_t libres = e.reste;
        char* a = nullptr;
        uint32_t t = 0;
        for (int i = 0; lit_trou_allocC(i, &a, &t); i++) libres += t;
        return (int64_t)e.nb_incr * e.maxloc - libres;
    }

    zvtest::TempDir dir_;
    zvtest::TempDir snap_;
    bool opened_ = false;
};

}  // namespace agtest
