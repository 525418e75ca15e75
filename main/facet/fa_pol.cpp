// Polyhedron elements from surface and solid elements: the command, the element with its
// history, its recomputation, and the arrays of a faceted limited patch.
#include "fa_pol.h"

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "fa_flim.h"
#include "ge_man.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "tk.h"
#include "zvacis.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int REEXECUTION = 20217;
constexpr int TYPE_POLYEDRE = 80;
constexpr int SELECTION = 500;
constexpr int ERR_TABLE_PLEINE = 6, ERR_SANS_HISTOIRE = 119, ERR_SOURCE = 158, ERR_MEMOIRE = 8;
// The sign matters: cree_surf_2polyedre shows positive codes through dispe and negative ones
// through xerreur.
constexpr int ERR_SURFACE_ILLISIBLE = 325, ERR_LIMITE = -1641, ERR_TYPE = 1;
constexpr int MSG_TOLERANCE = 426, MSG_PROGRES = 134, MSG_ELEMENT = 288;
constexpr int DMOINS_CREATION = 150;

std::string message(int n)
{
    char t[512] = {};
    bufi[1] = 0;
    agc_litmess(n, t);
    std::string s(t);
    // A text of blanks only is emptied here; the next line then finds nothing, and npos + 1 wraps
    // to 0, which is a valid position.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Polyhedron arrays: the caller's until handed to the element.
struct Tableaux {
    // Counts of vertices, edges and faces, not of array entries: 3 doubles per vertex, 2 ints per
    // edge, 3 ints per face. They must stay in step with the arrays, since the sizes to free are
    // computed from them.
    int nv = 0, ne = 0, nf = 0;
    double* v = nullptr;
    int* e = nullptr;
    int* f = nullptr;
    void libere()
    {
        // The reset that follows makes a second call harmless. facette_surface relies on this when
        // it releases p after concatene has emptied it.
        libere_polyedrisation(nv, v, ne, e, nf, f);
        *this = Tableaux{};
    }
};

// b appended to a (positions of b moved past a's); b is freed. false when memory runs out.
bool concatene(Tableaux* a, Tableaux* b)
{
    // The first patch just changes hands, and b is left with the empty arrays of a.
    if (a->nv == 0) {
        std::swap(*a, *b);
        return true;
    }
    Tableaux c;
    c.nv = a->nv + b->nv, c.ne = a->ne + b->ne, c.nf = a->nf + b->nf;
    c.v = static_cast<double*>(mallocC(unsigned(24 * c.nv)));
    c.e = static_cast<int*>(mallocC(unsigned(8 * c.ne)));
    c.f = static_cast<int*>(mallocC(unsigned(12 * c.nf)));
    // Both sides may lack edges or faces, so a null pointer there is a failure only when the count
    // is nonzero. On failure a and b are untouched and still belong to the caller.
    if (!c.v || (c.ne && !c.e) || (c.nf && !c.f)) {
        c.libere();
        return false;
    }
    std::copy(a->v, a->v + 3 * a->nv, c.v);
    std::copy(b->v, b->v + 3 * b->nv, c.v + 3 * a->nv);
    std::copy(a->e, a->e + 2 * a->ne, c.e);
    // Edges hold positions in the coordinate array, 3 per vertex. If a has 4 vertices, the value
    // 3, vertex 1 of b, becomes 15.
    for (int i = 0; i < 2 * b->ne; i++)
        c.e[2 * a->ne + i] = b->e[i] + 3 * a->nv;
    std::copy(a->f, a->f + 3 * a->nf, c.f);
    // Faces hold positions in the edge array, 2 per edge, so they move by twice the edge count of
    // a.
    for (int i = 0; i < 3 * b->nf; i++)
        c.f[3 * a->nf + i] = b->f[i] + 2 * a->ne;
    a->libere();
    b->libere();
    *a = c;
    return true;
}

// Every patch of surface source faceted into t; the whole run fails on an unreadable header
// or patch.
int facette_surface(int source, double tol, int plan, int plan_source, Tableaux* t)
{
    SURF s{};
    if (l_struct_surface(&s, source) != 1)
        return ERR_SURFACE_ILLISIBLE;
    // A surface without patches is not an error: t stays as it was.
    if (s.nbcu == 0 || s.nbcv == 0)
        return 0;
    for (int i = 0; i < s.nbcv; i++)
        for (int j = 0; j < s.nbcu; j++) {
            // The patch's arrays are the element's own.
            CARREAU c;
            init_carreau(&c);
            if (l_carreau_surface(&c, i, j, source) != 1)
                return ERR_SURFACE_ILLISIBLE;
            Tableaux p;
            int r = polyedrisation_limitee_geo(c, tol, plan, plan_source, &p.nv, &p.v, &p.ne, &p.e, &p.nf, &p.f);
            if (!r && !concatene(t, &p))
                r = ERR_MEMOIRE;
            // Needed when faceting or concatene failed. Patches added before a failure stay in t
            // for the caller to release.
            p.libere();
            if (r)
                return r;
        }
    return 0;
}

}  // namespace

// On success the arrays belong to the caller, who releases them with libere_polyedrisation and the
// same counts. On failure the counts are 0 and the pointers null.
int polyedrisation_limitee_geo(CARREAU car, double tol, int plan_sortie, int plan_carreau, int* nv, double** sommets,
                               int* ne, int** aretes, int* nf, int** faces)
{
    *nv = *ne = *nf = 0;
    *sommets = nullptr;
    *aretes = *faces = nullptr;
    LPH lph;
    PHlphinit(&lph);
    LLPG3 bords = PG3llpg0;
    int r = facettiser_carreau_lim(1, nullptr, car, tol, plan_sortie, plan_carreau, plan_carreau, 0, 0.0, 1.0, 0.0,
                                   1.0, 0.0, 0.0, 0.0, -infiniC, -infiniC, infiniC, infiniC, &lph, &bords);
    PG3llpgfree(&bords);
    Tableaux t;
    if (!r) {
        // The totals over all polyhedra come first, so that each array is allocated once at its
        // final size.
        for (int i = 0; i < lph.n; i++) {
            t.nv += lph.ph[i].lvert.n;
            t.ne += lph.ph[i].ledge.n;
            t.nf += lph.ph[i].nface;
        }
        if (t.nv)
            t.v = static_cast<double*>(mallocC(unsigned(24 * t.nv)));
        if (t.ne)
            t.e = static_cast<int*>(mallocC(unsigned(8 * t.ne)));
        if (t.nf)
            t.f = static_cast<int*>(mallocC(unsigned(12 * t.nf)));
        if ((t.nv && !t.v) || (t.ne && !t.e) || (t.nf && !t.f))
            r = ERR_MEMOIRE;
    }
    if (!r) {
        // Vertices, edges and faces already written, which shift the local numbers of the next
        // polyhedron.
        int vo = 0, eo = 0, fo = 0;
        for (int i = 0; i < lph.n; i++) {
            const PH& ph = lph.ph[i];
            for (int k = 0; k < ph.lvert.n; k++) {
                t.v[3 * (vo + k)] = ph.lvert.p[k].x;
                t.v[3 * (vo + k) + 1] = ph.lvert.p[k].y;
                t.v[3 * (vo + k) + 2] = ph.lvert.p[k].z;
            }
            for (int k = 0; k < ph.ledge.n; k++) {
                // Stored as the position of the vertex's x in the coordinate array, not as its
                // number.
                t.e[2 * (eo + k)] = (ph.ledge.e[k].iv1 + vo) * 3;
                t.e[2 * (eo + k) + 1] = (ph.ledge.e[k].iv2 + vo) * 3;
            }
            for (int k = 0; k < ph.nface; k++) {
                // Only the first loop of a face and its first three edges are read, so the faces
                // must be triangles.
                const LI& b = ph.face[k].l[0];
                for (int m = 0; m < 3; m++)
                    t.f[3 * (fo + k) + m] = (std::abs(b.l[m]) + eo) * 2 - 2;
            }
            vo += ph.lvert.n;
            eo += ph.ledge.n;
            fo += ph.nface;
        }
        *nv = t.nv, *ne = t.ne, *nf = t.nf;
        *sommets = t.v, *aretes = t.e, *faces = t.f;
    } else
        t.libere();
    PHlphfree(&lph);
    return r;
}

// Creates the element with an empty polyhedron and a history that holds the source and the
// tolerance. exec_surf_2polyedre computes the arrays later from that history.
int ecrit_surf_2polyedre(int nofo, int source, double tol, int couche, int couleur, int plan, int* elt)
{
    const int e = aj_bdd_elt();
    if (e <= 0) {
        *elt = MAXELT_gen;
        return ERR_TABLE_PLEINE;
    }
    *elt = e;
    cre_his(e);
    all_ent_his(3, e);
    e_ent_his(0, nofo, e);
    e_ent_his(1, REEXECUTION, e);
    e_ent_his(2, 1, e);
    all_tri_his(1, e);
    TRIPLET t;
    init_triplet(&t);
    t.p0 = source;
    t.m0 = 0;
    t.p1 = MAXELT_gen;
    t.m1 = 0;
    t.pt[0] = tol;
    t.pt[1] = t.pt[2] = 0;
    e_tri_his(0, t, e);
    cre_pol(e);
    e_plan(plan, e);
    e_ngda(l_ngda(source), e);
    e_type(TYPE_POLYEDRE, e);
    e_couche(couche, e);
    e_color(couleur, e);
    return 0;
}

// Works from the element's history alone, so the same code serves the first computation and later
// ones. Failures up to the source check leave the present polyhedron in place; later ones replace
// it with an empty one.
int exec_surf_2polyedre(int, int elt)
{
    if (!tes_his(elt))
        return ERR_SANS_HISTOIRE;
    TRIPLET t;
    l_tri_his(0, &t, elt);
    const int source = std::abs(t.p0);
    const double tol = t.pt[0];
    if (source >= MAXELT_gen)
        return ERR_LIMITE;
    if (refer_elt(source) == 0)
        return ERR_SOURCE;
    const int plan = l_plan(elt), plan_source = l_plan(source), type = l_type(source);
    Tableaux a;
    int r = 0;
    if (type_carreau(type))
        r = facette_surface(source, tol, plan, plan_source, &a);
    else if (type_solide(type))
        r = polyedrisation_objet_acis(source, tol, plan, &a.nv, &a.v, &a.ne, &a.e, &a.nf, &a.f);
    else
        r = ERR_TYPE;
    // Starts inverted, so that the first vertex sets both the lower and the upper bounds.
    double boite[6] = {infiniC, infiniC, infiniC, -infiniC, -infiniC, -infiniC};
    for (int i = 0; i < a.nv && !r; i++)
        for (int k = 0; k < 3; k++) {
            boite[k] = minimum(boite[k], a.v[3 * i + k]);
            boite[3 + k] = maximum(boite[3 + k], a.v[3 * i + k]);
        }
    sup_pol(elt);
    cre_pol(elt);
    if (r) {
        // The arrays were not handed over, so they are freed here; the element itself remains,
        // marked through a_exis.
        a.libere();
        a_exis(elt);
        return r;
    }
    e_tabfca(3, 2, boite, elt);
    e_exis(elt);
    // From here the arrays are the element's. Tableaux has no destructor, so leaving the function
    // does not free them.
    e_adrpol(0, a.nv, a.v, elt);
    e_adrpol(1, a.ne, a.e, elt);
    e_adrpol(2, a.nf, a.f, elt);
    traitebdddra(elt);
    return 0;
}

int cree_surf_2polyedre(int nofo, int)
{
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int fen = 0, dernier = 0, plan = 0;
    if (test_manip_valid(&fen, &dernier, &plan) != 0) {
        nofo_select = nofo;
        allumefctm(nofo, 15);
        return SELECTION;
    }
    if (recup_fenetre_ref() == 0)
        affecte_fenetre_ref(fen);
    double tol = 0;
    int reponse = 0;
    // Asks again after RETOUR or a refused value. Any other nonzero answer leaves the loop and
    // skips the creation.
    for (;;) {
        PARAM_MIRE mire{};
        mire.t = 0;
        int f = 0;
        reponse = entreevn(MSG_TOLERANCE, 0, &mire, &f, &tol);
        if (reponse == RETOUR)
            continue;
        // A typed value that is not a finite number is refused like one below the tolerance.
        if (reponse == 0 && (!std::isfinite(tol) || tol < tolC))
            continue;
        break;
    }
    int r = reponse;
    if (reponse == 0) {
        const int couche = fen >= 1 ? nc[fen] : 0;
        int premier = MAXELT_gen, erreur = 0;
        std::vector<int> faits;
        for (int e = 4; !fin_elt(e) && !erreur; e++) {
            if (!l_manip(e) || !(type_carreau(l_type(e)) || type_solide(l_type(e))))
                continue;
            int n = MAXELT_gen;
            erreur = ecrit_surf_2polyedre(nofo, e, tol, couche, istate[IS_COULEUR], istate[IS_PLAN_ACTIF], &n);
            // Remembers where the rollback has to start. If the creation itself fails, n is still
            // MAXELT_gen and nothing is marked.
            if (premier == MAXELT_gen)
                premier = n;
            if (erreur)
                break;
            bufi[0] = bufi[1] = 1;
            const std::string texte = message(MSG_PROGRES) + "(" + message(MSG_ELEMENT) + [&] {
                char s[64] = {};
                ags_str_ftoa(s, e, 8, 0);
                std::string t(s);
                t.erase(0, t.find_first_not_of(' '));
                t.erase(t.find_last_not_of(' ') + 1);
                return t;
            }() + ")";
            bufi[0] = bufi[1] = 1;
            agt_affiche(texte.c_str());
            erreur = exec_surf_2polyedre(nofo, n);
            if (!erreur)
                pleltgeo_c(fen, n, 0, 0);
            faits.push_back(n);
        }
        if (erreur) {
            // One failure undoes the whole run: every element from the first one created to the
            // end of the table is deleted. With premier still at MAXELT_gen the loop does not run.
            for (int e = premier; e < MAXELT_gen && !fin_elt(e); e++)
                sup_bdd_elt(e);
            if (erreur > 0)
                dispe(erreur, 0, 0);
            else
                xerreur(erreur);
        } else if (!faits.empty()) {
            // Undo covers the whole run, recorded once it has succeeded.
            prep_dmoins(nofo, DMOINS_CREATION, fen, faits.front());
        }
        sup_elts_manipes(fen, 0);
        r = 0;
    }
    allumefctm(nofo, 15);
    // Cancelling counts as a normal end; other answers go back to the caller. Computation errors
    // have already been shown and are not returned.
    return r == ANNULE ? 0 : r;
}

void libere_polyedrisation(int nv, double* sommets, int ne, int* aretes, int nf, int* faces)
{
    // Each pointer is tested on its own, so a set of arrays that was only partly allocated can be
    // released too. The sizes must equal those given to mallocC: 24, 8 and 12 bytes per item.
    if (sommets)
        freeC(sommets, unsigned(nv) * 3 * sizeof(double));
    if (aretes)
        freeC(aretes, unsigned(ne) * 2 * sizeof(int));
    if (faces)
        freeC(faces, unsigned(nf) * 3 * sizeof(int));
}
