// Shared support of the dimension command tests: a dimension read back, the whole piece as
// text, and the piece saved, read back and re-executed.
#pragma once

#include "ge_screen.h"

#include <string>
#include <vector>

#include "ba_cot.h"
#include "bd_fic.h"
#include "bd_olg.h"
#include "ge_rex.h"

namespace getest {

// A dimension element read back: its record and its three references.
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

// The piece written to file nom of directory rep, the database closed, reopened and the file
// read back into it.
inline void sauve_et_relit(const std::string& rep, const char* nom)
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
    ASSERT_EQ(ecrit_bdd_bin(rep.c_str(), nom, &h), 0);
    desalloue_stucture_globale(&h);
    ferme_bdd();
    ASSERT_EQ(ouvre_bdd(), 0);
    GLOBALE g{};
    int version = 0;
    ASSERT_EQ(lire_bdd_bin(0, rep.c_str(), nom, 0, &version, &g), 0);
    desalloue_stucture_globale(&g);
}

// Elements premier to dernier re-executed as 9002 does, drawn in window fen; the error left by
// the loop (0 when every element was rebuilt), or -1 when the loop itself failed.
inline int reexecute(int fen, int premier, int dernier)
{
    bd[0] = bd[fen], bf[0] = gl[0] = gi[0] = di[0] = cl[0] = ax[0] = 1, bp[0] = 0, np[0] = 0;
    int bcar = 0, err = 0, last = -1;
    int cri[3] = {-1, -1, -1};
    if (reexecution_elts(premier, dernier, 1, 0, &bcar, 0, 9002, cri, &err, &last) != 0) return -1;
    return err;
}

// The piece saved as "piece.bin" in directory rep and read back, then elements premier to
// dernier re-executed in window fen's view, without an error.
inline void sauve_relit_reexecute(const std::string& rep, int fen, int premier, int dernier)
{
    sauve_et_relit(rep, "piece.bin");
    EXPECT_EQ(reexecute(fen, premier, dernier), 0);
}

}  // namespace getest
