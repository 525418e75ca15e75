// What the dimension command tests read back: a dimension's record with its references, every
// valid element of the piece as text, and the piece saved, read back and re-executed.
#pragma once

#include "ge_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ba_cot.h"
#include "bd_fic.h"
#include "bd_olg.h"
#include "ge_rex.h"

namespace getest {

struct Lu {
    COTATION c;
    ELT_COTATION e1, e2, e3;
};
inline Lu lu(int n)
{
    Lu l;
    initialise_cotation(&l.c);
    EXPECT_EQ(lit_histo_cote(n, &l.c, &l.e1, &l.e2, &l.e3), 0) << n;
    return l;
}

// Every valid element of the piece: number, type, existence, coordinates and history (a
// deleted element keeps its slot, so the file bytes differ after a creation taken back).
inline std::vector<std::string> vivants()
{
    std::vector<std::string> v;
    for (int n = 0; !fin_elt(n); n++) {
        if (!valid_elt(n)) continue;
        std::string t = std::to_string(n) + " " + std::to_string(l_type(n)) + " " + std::to_string(l_exis(n));
        for (double c : coords(n)) t += " " + std::to_string(c);
        const Record r = record(n);
        for (int e : r.ent) t += " e" + std::to_string(e);
        for (double d : r.dou) t += " d" + std::to_string(d);
        for (const TRIPLET& x : r.tri) t += " t" + std::to_string(x.p0) + "," + std::to_string(x.m0);
        v.push_back(t);
    }
    return v;
}

// The piece written as a piece file in directory dir, the database closed, opened and read
// back from it, then elements first to last re-executed as by 9002 in window fen's view.
inline void sauve_relit_reexecute(const std::string& dir, int fen, int first, int last)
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
    ASSERT_EQ(ecrit_bdd_bin(dir.c_str(), "piece.bin", &h), 0);
    desalloue_stucture_globale(&h);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE g{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, dir.c_str(), "piece.bin", 0, &version, &g), 0);
    desalloue_stucture_globale(&g);
    bd[0] = bd[fen], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, fin = -1;
    int cri[3] = {-1, -1, -1};
    ASSERT_EQ(reexecution_elts(first, last, 1, 0, &bcar, 0, 9002, cri, &err, &fin), 0);
    EXPECT_EQ(err, 0);
}

}  // namespace getest
