// A composite staircase of three flights and two quarter turns, 40 steps, with stringers and
// handrails on both sides, and a circular helical staircase of 3 turns and 36 steps with
// stringers: each replayed from its record against the same member blocks and handrail segments
// written directly from the corner arrays the replay made, grouped the same way. Every run is
// checked member by member against those corners.
#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_cpy.h"
#include "bd_geo.h"
#include "bd_grp.h"
#include "bd_loc.h"
#include "bdd.h"
#include "ge_blo.h"
#include "ge_blo_mat.h"
#include "ge_esc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Membre {
    int type = 0;
    std::vector<double> pts;  // 8 corners of a block, or the 2 ends of a segment
};

std::vector<double> points(int i, int g, int* type)
{
    *type = l_type_grp(i, g);
    int nb = 0;
    double* p = nullptr;
    if (*type == 200 && lit_adr_liste_points_matiere_bloc_grp(&nb, &p, i, g) && p && nb >= 8)
        return std::vector<double>(p, p + 24);
    int32_t n = 0;
    double* f = nullptr;
    if (l_adrfca_grp(3, &n, &f, i, g) && f) return std::vector<double>(f, f + 3 * n);
    return {};
}

// A staircase of the piece and its members as its first replay made them.
struct Escalier {
    int n = -1;
    std::vector<Membre> membres;
    bool ok = false;
    void releve()
    {
        for (int i = 0; i < tes_grp(n); i++) {
            Membre m;
            m.pts = points(i, n, &m.type);
            membres.push_back(m);
        }
        ok = membres.size() > 40;
    }
};

struct Piece {
    Escalier compo, helice;
    Piece()
    {
        if (alloue_allocC(MAXLOC_DEFAUT, MAXBOC_DEFAUT) != 0 || alloue_init(nullptr) != 0) return;
        MAXELT_gen = 8000;
        if (!alloue_glo_elt()) return;
        for (int n = 0; n < 12; n++) aj_bdd_elt();
        affecte_tolc(0.0001, 1e-8, M_PI, 1e10);
        test_bdd_ouverte[indpiece_bdd] = 1;
        rstate[RS_COEF_UNITE] = 1;
        rstate[RS_ESC_LONGM] = 1000, rstate[RS_ESC_EPAISSEURM] = 40, rstate[RS_ESC_NEZM] = 30, rstate[RS_ESC_EPAISSEURCM] = 20, rstate[RS_ESC_EPAISSEURLIMON] = 40;
        rstate[RS_ESC_HAUTEURLIMON] = 300, rstate[RS_ESC_HAUTEURMAINC] = 900, rstate[RS_ESC_HAUTSOLSOL] = 7000, rstate[RS_ESC_HAUTM] = 175, rstate[RS_ESC_LARGM] = 260;
        rstate[RS_ALTITUDE] = 0;
        istate[IS_ESC_NBMARCHES_COMPO] = 40, istate[IS_PLAN_ACTIF] = 0, istate[IS_COULEUR] = 5, istate[IS_COUCHE] = 3, istate[IS_TRAIT] = 0, istate[IS_GROUPE] = 0;
        for (int b : {281, 297, 294, 295, 296, 289, 290, 291, 292, 293}) bstate[b] = 1;
        for (int b : {499, 500, 185, 302}) bstate[b] = 0;
        for (int c : {0, 1, 0, 2, 0}) esc_remplit_tab_elem(c, 0);
        for (TRIPLET* t : {&tri0, &tri1, &tri2}) {
            init_triplet(t);
            t->p0 = t->p1 = MAXELT_gen;
        }
        tri1.pt[0] = 1;
        if (ecrit_escalier_depuis_state(1, nullptr, nullptr, 0, &compo.n) || exec_escalier_geom_new(752, compo.n))
            return;
        compact_elt();
        compo.releve();
        // The helical stair: 36 steps in 3 turns, diameters 2600 and 1000, riser boards,
        // stringers on both sides, no handrail.
        desalloue_escaliers();
        esc_remplit_tab_elem(15, 0);
        bstate[BS_ESC_DIAMETRES_LIES] = bstate[BS_ESC_DIAMEXT] = bstate[BS_ESC_NBTOUR] = bstate[BS_ESC_NBM_SPIRHELIC] = 1;
        bstate[BS_ESC_MAINC_BIT1] = bstate[BS_ESC_MAINC_BIT0] = 0;
        rstate[RS_ESC_DIAMETREEXT] = 2600, rstate[RS_ESC_DIAMETREINT] = 1000, rstate[RS_ESC_NBTOURS] = 3, rstate[RS_ESC_HAUTSOLSOL] = 36 * 175.0;
        istate[IS_ESC_NBMARCHES_SPIRHELIC] = 36;
        tri1.pt[0] = 1300;
        if (ecrit_escalier_depuis_state(1, nullptr, nullptr, 0, &helice.n) || exec_escalier_geom_new(752, helice.n))
            return;
        compact_elt();
        helice.releve();
    }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The group of the staircase holds the members as recorded, corner for corner.
bool verifie(benchmark::State& state, const Escalier& e)
{
    if (tes_grp(e.n) != int(e.membres.size())) {
        state.SkipWithError("the group lost members");
        return false;
    }
    for (size_t i = 0; i < e.membres.size(); i++) {
        int type = 0;
        const std::vector<double> c = points(int(i), e.n, &type);
        if (type != e.membres[i].type || c.size() != e.membres[i].pts.size()) {
            state.SkipWithError("a member changed kind");
            return false;
        }
        for (size_t k = 0; k < c.size(); k++)
            if (std::fabs(c[k] - e.membres[i].pts[k]) > 1e-9) {
                state.SkipWithError("a member's corner moved");
                return false;
            }
    }
    state.counters["members"] = double(e.membres.size());
    return true;
}

void rejoue(benchmark::State& state, const Escalier& e)
{
    if (!e.ok) {
        state.SkipWithError("the staircase could not be made");
        return;
    }
    for (auto _ : state) {
        if (exec_escalier_geom_new(752, e.n)) {
            state.SkipWithError("a replay failed");
            return;
        }
        compact_elt();
    }
    verifie(state, e);
}

// The same members written from their corners: blocks with their corner record, segments with
// their ends, copied into a new group of the staircase with its box, then deleted.
void directement(benchmark::State& state, const Escalier& e)
{
    if (!e.ok) {
        state.SkipWithError("the staircase could not be made");
        return;
    }
    std::vector<int> faits(e.membres.size());
    for (auto _ : state) {
        for (size_t i = 0; i < e.membres.size(); i++) {
            const Membre& m = e.membres[i];
            const int n = aj_bdd_elt();
            e_type(m.type, n);
            e_plan(0, n);
            e_color(5, n);
            e_couche(3, n);
            if (m.type == 200) {
                auto* c = static_cast<double*>(mallocC(24 * sizeof(double)));
                std::memcpy(c, m.pts.data(), 24 * sizeof(double));
                ecrit_specifiques_aretes_faces(c, n);
            } else {
                e_tabfca(3, 2, m.pts.data(), n);
            }
            e_exis(n);
            faits[i] = n;
        }
        sup_grp(e.n);
        cre_grp(int32_t(faits.size()), e.n);
        double mini[3] = {1e300, 1e300, 1e300}, maxi[3] = {-1e300, -1e300, -1e300};
        for (size_t i = 0; i < faits.size(); i++) {
            double b[6] = {};
            int32_t nb = 2;
            l_tabfca(3, &nb, b, faits[i]);
            for (int k = 0; k < nb; k++)
                for (int j = 0; j < 3; j++) mini[j] = std::fmin(mini[j], b[3 * k + j]), maxi[j] = std::fmax(maxi[j], b[3 * k + j]);
            e_eltgrp(int(i), faits[i], e.n);
            sup_bdd_elt(faits[i]);
        }
        const double boite[6] = {mini[0], mini[1], mini[2], maxi[0], maxi[1], maxi[2]};
        e_tabfca(3, 2, boite, e.n);
        compact_elt();
    }
    verifie(state, e);
}

void BM_ReplayCompositeStair(benchmark::State& state) { rejoue(state, piece().compo); }
void BM_StairMembersDirectly(benchmark::State& state) { directement(state, piece().compo); }
void BM_ReplayHelicalStair(benchmark::State& state) { rejoue(state, piece().helice); }
void BM_HelicalMembersDirectly(benchmark::State& state) { directement(state, piece().helice); }

}  // namespace

BENCHMARK(BM_ReplayCompositeStair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StairMembersDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayHelicalStair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HelicalMembersDirectly)->Unit(benchmark::kMicrosecond);
