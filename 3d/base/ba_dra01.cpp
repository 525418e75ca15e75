// Display cache of the element databases: one slot per element number holding its display
// polylines, refreshed element by element and kept across a compaction of the element table.
#include "ba_dra.h"
#include "ba_drai.h"

#include "ba_ech.h"
#include "ba_sta.h"
#include "bdd.h"
#include "zvacis.h"
#include "zvco.h"
#include "zvogl.h"
#include "zvsu.h"

#include <algorithm>
#include <cstring>

enr_fic_dra* addra_gen[50] = {};
int search_actif_gen[50] = {};

namespace {

// Per database, the highest slot ever handed out: those above it are still empty.
int haut_dra[50] = {};
// Per database, the slots of its table, as many as the element table had when it was made: an
// element table made again larger finds no slot past them.
int nb_dra[50] = {};

// Slots saved across a compaction, the existing elements packed in ascending order.
enr_fic_dra* medra = nullptr;
int old_findra = 0;

unsigned taille_table(int n) { return unsigned(n) * unsigned(sizeof(enr_fic_dra)); }

enr_fic_dra* slot(int ind) { return slot_dra(ind); }

// The slot of an element number in use, 0 to dernier_elt().
enr_fic_dra* slot_utilise(int ind)
{
    if (ind < 0 || ind > dernier_elt())
        return nullptr;
    return slot(ind);
}

int points_total(int nbc, const int* nbp)
{
    int n = 0;
    for (int i = 0; i < nbc; i++)
        n += nbp[i];
    return n;
}

// Releases the three arrays of a record given by its parts, through the group when given.
void libere(int nbc, int* nbp, double* pts, GRX_POINT_POLY* pol, RENDU_GROUPE* g = nullptr)
{
    if (nbc <= 0)
        return;
    const unsigned n = unsigned(points_total(nbc, nbp));
    RENDU_GROUPE seul;
    RENDU_GROUPE* r = g ? g : &seul;
    rend_groupe_allocC_joint(r, pol, 4 * n);
    rend_groupe_allocC_joint(r, pts, 24 * n);
    rend_groupe_allocC_joint(r, nbp, 4 * unsigned(nbc));
    if (!g)
        fin_groupe_allocC(&seul);
}

// Empties the slot of element ind (s when already known): search record, pick entry (unless
// the caller notes the element's new one at once) and polylines; with a group, the memory goes
// back through it.
void supprime_dra(int ind, RENDU_GROUPE* g = nullptr, enr_fic_dra* s = nullptr, bool oublie = true)
{
    if (!s)
        s = slot(ind);
    if (!s)
        return;
    // Records given back in a group go with the whole table, and the pick index with them.
    if (g) {
        change_dessin_elt(ind);
        libere_rec_dra_groupe(s->rec, g);
        s->rec = nullptr;
        s->boite = 0;
    } else {
        change_dessin_elt(ind);
        vide_rec_dra(s);
        if (oublie)
            oublie_pick_dra(ind);
    }
    libere(s->nbc, s->nbp, s->pts, s->pol, g);
    s->nbc = 0;
    s->bit = 0;
    s->nbp = nullptr;
    s->pts = nullptr;
    s->pol = nullptr;
}

// Takes over the arrays of a new record, into slot s of element ind; the refresh that follows
// (termine_refresh) gives the pick index the element's new box.
void ecrit_dra(enr_fic_dra* s, int ind, int nbc, int* nbp, double* pts, GRX_POINT_POLY* pol)
{
    if (!s) {
        libere(nbc, nbp, pts, pol);
        return;
    }
    supprime_dra(ind, nullptr, s, false);
    if (nbc > 0) {
        s->nbc = nbc;
        s->nbp = nbp;
        s->pts = pts;
        s->pol = pol;
    }
    s->bit = 0;
}

int decompose_groupe_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol);

int traite_unitaire_dra(int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol, int nch, int ind)
{
    const bool membre = nch >= 0;
    const int t = membre ? l_type_grp(nch, ind) : l_type(ind);
    DECOMPOSE_BDD_DRA f = nullptr;
    if (t == 2 || t == 5)
        f = membre ? decompose_droite_bdd_dra : nullptr;
    else if (t == 3 || t == 6 || t == 8)
        f = decompose_cercle_bdd_dra;
    else if (t == 4)
        f = decompose_polygone_bdd_dra;
    else if (t == 9)
        f = decompose_rectangle_bdd_dra;
    else if (t == 19)
        f = decompose_oblong_bdd_dra;
    else if (t == 40)
        f = decompose_hachure_bdd_dra;
    else if (t == 50)
        f = membre ? nullptr : decompose_groupe_bdd_dra;
    else if (t == 80)
        f = decompose_polyedre_bdd_dra;
    else if (type_courbe(t) || t == 63 || t == 66)
        f = decompose_courbe_bdd_dra;
    else if (type_carreau(t))
        f = decompose_surface_bdd_dra;
    else if (t == 151)
        f = decompose_objetacis_blend_bdd_dra;
    else if (t == 152)
        f = decompose_objetacis_coins_bdd_dra;
    else if (type_solide(t))
        f = decompose_objetacis_bdd_dra;
    else if (t >= 200 && t <= 202)
        f = membre ? decompose_bloc_bdd_dra : nullptr;
    else if (t == 3001)
        return decompose_brut_bdd_dra(ind, nbc, nbp, pts, pol);
    if (f)
        f(nch, ind, nbc, nbp, pts, pol);
    return 0;
}

// Grows a block from `ancien` to `nouveau` bytes; false, with the block unchanged, on failure.
template <class T>
bool agrandit(T** p, unsigned ancien, unsigned nouveau)
{
    void* q = reallocC(*p, ancien, nouveau);
    if (!q)
        return false;
    *p = static_cast<T*>(q);
    return true;
}

// The group's record is its members' polylines in member order. When an array cannot grow the
// expansion stops: the record keeps the members appended so far, each array sized for them (an
// array already grown is brought back to that size).
int decompose_groupe_bdd_dra(int nch, int ind, int* nbc, int** nbp, double** pts, GRX_POINT_POLY** pol)
{
    if (nch >= 0)
        return 0;
    int total = 0;
    const int membres = tes_grp(ind);
    for (int i = 0; i < membres; i++) {
        int m = 0, *mnbp = nullptr;
        double* mpts = nullptr;
        GRX_POINT_POLY* mpol = nullptr;
        traite_unitaire_dra(&m, &mnbp, &mpts, &mpol, i, ind);
        if (m <= 0)
            continue;
        const int mp = points_total(m, mnbp);
        const unsigned c0 = 4u * unsigned(*nbc), c1 = 4u * unsigned(*nbc + m);
        const unsigned p0 = unsigned(total), p1 = unsigned(total + mp);
        bool ok = agrandit(nbp, c0, c1);
        if (ok && !agrandit(pts, 24 * p0, 24 * p1)) {
            agrandit(nbp, c1, c0);
            ok = false;
        }
        if (ok && !agrandit(pol, 4 * p0, 4 * p1)) {
            agrandit(pts, 24 * p1, 24 * p0);
            agrandit(nbp, c1, c0);
            ok = false;
        }
        if (!ok) {
            libere(m, mnbp, mpts, mpol);
            if (*nbc == 0) {
                *nbp = nullptr;
                *pts = nullptr;
                *pol = nullptr;
            }
            break;
        }
        memcpy(*nbp + *nbc, mnbp, 4u * unsigned(m));
        memcpy(*pts + 3 * total, mpts, 24u * unsigned(mp));
        memcpy(*pol + total, mpol, 4u * unsigned(mp));
        libere(m, mnbp, mpts, mpol);
        *nbc += m;
        total += mp;
    }
    return 0;
}

void termine_refresh(enr_fic_dra* s, int ind)
{
    if (search_actif_gen[indpiece_bdd])
        boite_due_dra(s);
    note_pick_dra(ind);
    ogl_traitebdddra(ind);
    if (bstate && bstate[BS_MODE_PARAMETRIQUE] == 0)
        reinit_historique_un_elt(ind);
}

}  // namespace

enr_fic_dra* slot_dra(int ind)
{
    enr_fic_dra* t = addra_gen[indpiece_bdd];
    if (!t || ind < 0 || ind >= nb_dra[indpiece_bdd])
        return nullptr;
    haut_dra[indpiece_bdd] = std::max(haut_dra[indpiece_bdd], ind);
    return t + ind;
}

int alloue_bdd_dra(void)
{
    // The records of the piece before go with its table.
    if (addra_gen[indpiece_bdd])
        desalloue_bdd_dra();
    change_dessin_elts();
    const int n = MAXELT_gen + 1;
    // Empty slots are zero bytes: the table is left untouched until used.
    void* t = mallocC_vierge(taille_table(n));
    if (!t)
        return -42;
    haut_dra[indpiece_bdd] = -1;
    nb_dra[indpiece_bdd] = n;
    addra_gen[indpiece_bdd] = static_cast<enr_fic_dra*>(t);
    search_actif_gen[indpiece_bdd] = 0;
    ogl_alloue_bdd();
    return 0;
}

int desalloue_bdd_dra(void)
{
    change_dessin_elts();
    ogl_desalloue_bdd();
    enr_fic_dra* t = addra_gen[indpiece_bdd];
    if (!t)
        return 0;
    // Records made one after the other give their memory back in a few runs.
    RENDU_GROUPE rendu;
    // Slots holding neither search record nor polylines have nothing to give back.
    for (int i = std::min(nb_dra[indpiece_bdd] - 1, haut_dra[indpiece_bdd]); i >= 0; i--)
        if (t[i].rec || t[i].nbc > 0)
            supprime_dra(i, &rendu);
    fin_groupe_allocC(&rendu);
    freeC(t, taille_table(nb_dra[indpiece_bdd]));
    libere_pick_dra();
    addra_gen[indpiece_bdd] = nullptr;
    nb_dra[indpiece_bdd] = 0;
    search_actif_gen[indpiece_bdd] = 0;
    return 0;
}

// ZV_ECHEC may name the opener so that the start-up's failure path can be run as when memory is
// short.
int ouvre_bdd_dra(void) { return echec_force("ouvre_bdd_dra") ? -42 : alloue_bdd_dra(); }
int ouvre_bdd_dra_annexe(void) { return alloue_bdd_dra(); }

int ferme_bdd_dra(void)
{
    for (int d = NB_BDD - 1; d >= 0; d--) {
        if (!test_bdd_ouverte[d])
            continue;
        indpiece_bdd = d;
        desalloue_bdd_dra();
    }
    return 0;
}

int ferme_bdd_dra_annexe(void)
{
    if (!test_bdd_ouverte[indpiece_bdd])
        return -1000;
    desalloue_bdd_dra();
    return 0;
}

int traitebdddra(int ind)
{
    change_dessin_elt(ind);
    enr_fic_dra* const s = slot(ind);
    if (!s || !valid_elt(ind) || !l_exis(ind))
        return 0;
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    traite_unitaire_dra(&nbc, &nbp, &pts, &pol, -1, ind);
    ecrit_dra(s, ind, nbc, nbp, pts, pol);
    termine_refresh(s, ind);
    return 0;
}

int traite_bdd_dra(int inddeb, int indfin)
{
    debut_lot_pick_dra(indfin);
    for (int i = inddeb; i <= indfin; i++)
        traitebdddra(i);
    fin_lot_pick_dra();
    return 0;
}

int affectebdddra(int ref, int ind)
{
    change_dessin_elt(ind);
    enr_fic_dra* const s = slot(ind);
    if (!s || !valid_elt(ind) || !l_exis(ind))
        return 0;
    int nbc = 0, *nbp = nullptr;
    double* pts = nullptr;
    GRX_POINT_POLY* pol = nullptr;
    if (valid_elt(ref) && l_exis(ref)) {
        int rn = 0, *rnbp = nullptr;
        double* rpts = nullptr;
        GRX_POINT_POLY* rpol = nullptr;
        if (lit_dra(ref, &rn, &rnbp, &rpts, &rpol)) {
            const unsigned n = unsigned(points_total(rn, rnbp));
            nbp = static_cast<int*>(mallocC(4u * unsigned(rn)));
            pts = static_cast<double*>(mallocC(24 * n));
            pol = static_cast<GRX_POINT_POLY*>(mallocC(4 * n));
            if (nbp && pts && pol) {
                memcpy(nbp, rnbp, 4u * unsigned(rn));
                memcpy(pts, rpts, 24 * n);
                memcpy(pol, rpol, 4 * n);
                nbc = rn;
            } else {
                freeC(nbp, 4u * unsigned(rn));
                freeC(pts, 24 * n);
                freeC(pol, 4 * n);
                nbp = nullptr;
                pts = nullptr;
                pol = nullptr;
            }
        }
    } else {
        traite_unitaire_dra(&nbc, &nbp, &pts, &pol, -1, ind);
    }
    ecrit_dra(s, ind, nbc, nbp, pts, pol);
    termine_refresh(s, ind);
    return 0;
}

int lit_dra(int ind, int* nbc, int** adrnbp, double** adrpts, GRX_POINT_POLY** adrpol)
{
    enr_fic_dra* s = slot_utilise(ind);
    if (!s || s->nbc <= 0)
        return 0;
    *nbc = s->nbc;
    *adrnbp = s->nbp;
    *adrpts = s->pts;
    *adrpol = s->pol;
    return 1;
}

int lit_bit_dra(int ind)
{
    enr_fic_dra* s = slot_utilise(ind);
    return s && s->bit ? 1 : 0;
}

int ecrit_bit_dra(int ind)
{
    enr_fic_dra* s = slot_utilise(ind);
    if (!s)
        return 0;
    s->bit = 1;
    return 1;
}

int annule_bit_dra(int ind)
{
    enr_fic_dra* s = slot_utilise(ind);
    if (!s)
        return 0;
    s->bit = 0;
    return 1;
}

int memorise_bdd_dra(void)
{
    change_dessin_elts();
    enr_fic_dra* t = addra_gen[indpiece_bdd];
    if (!t || medra)
        return -42;
    const int n = dernier_elt() + 1;
    medra = static_cast<enr_fic_dra*>(mallocC(taille_table(n)));
    if (!medra)
        return -42;
    memset(medra, 0, taille_table(n));
    old_findra = n;
    int k = 0;
    const int dans_table = std::min(n, nb_dra[indpiece_bdd]);
    for (int i = 0; i < n; i++) {
        if (valid_elt(i) && l_exis(i)) {
            if (i < dans_table)
                medra[k] = t[i];
            k++;
        } else {
            supprime_dra(i);
        }
    }
    for (int i = 0; i < dans_table; i++)
        memset(&t[i], 0, sizeof t[i]);
    libere_pick_dra();
    ogl_memorise_bdd();
    return 0;
}

int compact_elt_dra(void)
{
    memorise_bdd_dra();
    compact_elt();
    reaffecte_bdd_dra();
    return 0;
}

int reaffecte_bdd_dra(void)
{
    change_dessin_elts();
    enr_fic_dra* t = addra_gen[indpiece_bdd];
    if (!medra || !t)
        return -42;
    int k = 0;
    const int fin = dernier_elt();
    for (int i = 0; i <= fin && i < nb_dra[indpiece_bdd] && k < old_findra; i++) {
        if (!valid_elt(i) || !l_exis(i))
            continue;
        haut_dra[indpiece_bdd] = std::max(haut_dra[indpiece_bdd], i);
        t[i] = medra[k];
        memset(&medra[k], 0, sizeof medra[k]);
        k++;
    }
    // Saved records that no element took back are released.
    for (; k < old_findra; k++) {
        libere(medra[k].nbc, medra[k].nbp, medra[k].pts, medra[k].pol);
        libere_rec_dra(medra[k].rec);
    }
    freeC(medra, taille_table(old_findra));
    medra = nullptr;
    old_findra = 0;
    refait_pick_dra();
    ogl_reaffecte_bdd();
    return 0;
}
