// Work planes: the plane table of each slot, rebuilt from the plane elements.
#include "bd_pla.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"

// Record i of a slot's table sits at place i of one block; entry i of the pointer array
// points at it. Record 0 (the base) and record MAXPLA_gen (the fictive plane) are never
// written from an element.
ENRPLA** adpla_gen_bdd[NB_BDD];
int32_t max_pla_gen_bdd[NB_BDD];

namespace {

// Records allocated per slot, so that the table is freed with the size it was given.
int nb_enr_pla[NB_BDD];

// Per slot: 1 + the element generation at which the table was last built from the elements, 0
// when it was written otherwise since.
uint64_t pla_a_jour[NB_BDD];

// Counts every write of a record of any slot's table and every allocation or freeing of one.
uint64_t ecritures_tab_pla = 0;


const char NOM_ORIGINAL[] = "ORIGINAL";
const char NOM_FICTIF[] = "PLAN FICTIF";

bool plan_element(int type)
{
    return type >= 10 && type <= 14;
}

ENRPLA* enr_pla(int i)
{
    if (adpla_gen == nullptr || i < 0 || i > MAXPLA_gen || i >= nb_enr_pla[indpiece_bdd])
        return nullptr;
    return adpla_gen[i];
}

void copie_nom(char* dst, const char* src)
{
    size_t n = strnlen(src, 255);
    std::memcpy(dst, src, n);
    std::memset(dst + n, 0, 256 - n);
}

// The element's name (l_snom keeps at most 255 characters).
void nom_elt(int e, char nom[256])
{
    std::memset(nom, 0, 256);
    l_snom(nom, e);
}

}  // namespace

int alloue_tab_pla()
{
    int n = MAXPLA_gen + 1;
    if (n < 1 || static_cast<uint64_t>(n) * sizeof(ENRPLA) > UINT32_MAX) return 0;
    auto* blk = static_cast<ENRPLA*>(mallocC(n * sizeof(ENRPLA)));
    if (blk == nullptr) return 0;
    auto* tab = static_cast<ENRPLA**>(mallocC(n * sizeof(ENRPLA*)));
    if (tab == nullptr) {
        freeC(blk, n * sizeof(ENRPLA));
        return 0;
    }
    for (int i = 0; i < n; i++) tab[i] = blk + i;
    adpla_gen = tab;
    nb_enr_pla[indpiece_bdd] = n;
    ++ecritures_tab_pla;
    max_pla_gen = 0;
    init_tab_pla();
    return 1;
}

int desalloue_tab_pla()
{
    if (adpla_gen != nullptr) {
        int n = nb_enr_pla[indpiece_bdd];
        freeC(adpla_gen[0], n * sizeof(ENRPLA));
        freeC(adpla_gen, n * sizeof(ENRPLA*));
    }
    adpla_gen = nullptr;
    nb_enr_pla[indpiece_bdd] = 0;
    ++ecritures_tab_pla;
    max_pla_gen = 0;
    return 0;
}

int lit_max_pla()
{
    return max_pla_gen;
}

int ecrit_tab_pla(int i, int pos, int pla_ref, int typ_vue, const double mat[9],
                  const double ori[3], double coe0, double coe1, const char nom[256])
{
    ENRPLA* r = enr_pla(i);
    if (r == nullptr) return 0;
    pla_a_jour[indpiece_bdd] = 0;
    ++ecritures_tab_pla;
    std::memcpy(r->mat, mat, sizeof r->mat);
    std::memcpy(r->ori, ori, sizeof r->ori);
    r->coe0 = coe0;
    r->coe1 = coe1;
    r->pos = pos;
    r->pla_ref = pla_ref;
    r->typ_vue = typ_vue;
    copie_nom(r->nom, nom);
    return 1;
}

int lire_tab_pla(int i, int* pos, int* pla_ref, int* typ_vue, double mat[9], double ori[3],
                 double* coe0, double* coe1, char nom[256])
{
    const ENRPLA* r = enr_pla(i);
    if (r == nullptr) return 0;
    std::memcpy(mat, r->mat, sizeof r->mat);
    std::memcpy(ori, r->ori, sizeof r->ori);
    *coe0 = r->coe0;
    *coe1 = r->coe1;
    *pos = r->pos;
    *pla_ref = r->pla_ref;
    *typ_vue = r->typ_vue;
    std::memcpy(nom, r->nom, sizeof r->nom);
    return 1;
}

int init_tab_pla()
{
    pla_a_jour[indpiece_bdd] = 0;
    static const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double zero[3] = {0, 0, 0};
    int m = MAXPLA_gen;
    for (int i = 0; i < m; i++) ecrit_tab_pla(i, 0, 0, 10, ident, zero, 1.0, 1.0, NOM_ORIGINAL);
    ecrit_tab_pla(m, 0, 0, PLA_TYPE_FICTIF, ident, zero, 1.0, 1.0, NOM_FICTIF);
    return 1;
}

// Writes the record of valid plane element e; false when e is none.
static bool ecrit_plan_elt(int e)
{
    // One lookup turns away the elements that are no planes, which are nearly all of them.
    const GLOBALE* g = glo_elt(e);
    if (!valid_glb(g)) return false;
    const int type = l_type_glb(g);
    if (!plan_element(type)) return false;
    double v[14];
    for (double& x : v) x = 1.0;
    int n = 0;
    double* fca = nullptr;
    l_adrfca(1, &n, &fca, e);
    for (int i = 0; i < n && i < 14 && fca != nullptr; i++) v[i] = fca[i];

    char nom[256];
    nom_elt(e, nom);
    int p = l_plan(e);
    int pla_ref = p, typ_vue = 0;
    if (type == PLA_TYPE_VUE) {
        int code = 0, ref = 0;
        l_ent_his(0, &code, e);
        l_pnt_his(0, &ref, e);
        typ_vue = (code - 12013) / 100;
        pla_ref = std::abs(l_plan(std::abs(ref)));
    }
    // The base record and the fictive record stay as reset.
    if (p >= 1 && p < MAXPLA_gen)
        ecrit_tab_pla(p, e, pla_ref, typ_vue, v, v + 9, v[12], v[13], nom);
    return true;
}

// Enters valid plane element e into the table.
static void entre_plan(int e)
{
    if (ecrit_plan_elt(e)) max_pla_gen++;
}

// Every plane element from element 4 on, in increasing order; the base origin and axes
// (0 to 3) are never taken. A later element with the same plane number wins.
int maj_pla()
{
    init_tab_pla();
    max_pla_gen = 0;
    int last = dernier_elt();
    for (int e = 4; e <= last; e++) entre_plan(e);
    marque_tab_pla_a_jour();
    return 0;
}

void marque_tab_pla_a_jour()
{
    pla_a_jour[indpiece_bdd] = generation_table_elts() + 1;
}

uint64_t version_tab_pla()
{
    return ecritures_tab_pla;
}

int tab_pla_a_jour()
{
    return adpla_gen != nullptr && pla_a_jour[indpiece_bdd] == generation_table_elts() + 1 ? 1 : 0;
}

// The rebuild would count the same elements and let e win its number again, so that e's record
// is the only one it would write differently.
int maj_pla_repere(int e)
{
    const int p = l_plan(e);
    const ENRPLA* r = p >= 1 && p < MAXPLA_gen ? enr_pla(p) : nullptr;
    if (r == nullptr || r->pos != e || !ecrit_plan_elt(e)) return maj_pla();
    marque_tab_pla_a_jour();
    return 0;
}

bool type_de_plan(int type)
{
    return plan_element(type);
}

int maj_pla_depuis(int premier, const int32_t* plans, int32_t nb)
{
    init_tab_pla();
    max_pla_gen = 0;
    const int last = dernier_elt();
    const int fin = std::min(premier, last + 1);
    for (int e = 4; e < fin; e++) entre_plan(e);
    for (int32_t i = 0; i < nb; ++i)
        if (plans[i] >= premier && plans[i] <= last) entre_plan(plans[i]);
    return 0;
}

// Numbers held by plane elements, deleted ones included (undo may bring them back):
// the highest one + 1, or, past the last real plane number, the lowest number no plane
// element holds, then the lowest that no valid one holds.
int num_plan_libre()
{
    int m = MAXPLA_gen;
    if (m < 2) return 0;
    std::vector<char> pris(m, 0);  // 1 held by a deleted element, 2 by a valid one
    int haut = 0;
    int last = dernier_elt();
    for (int e = 4; e <= last; e++) {
        if (!plan_element(l_type(e))) continue;
        int p = l_plan(e);
        if (p < 1 || p >= m) continue;
        int etat = valid_elt(e) ? 2 : 1;
        if (pris[p] < etat) pris[p] = static_cast<char>(etat);
        if (p > haut) haut = p;
    }
    if (haut + 1 < m) return haut + 1;
    for (int niveau = 1; niveau <= 2; niveau++)
        for (int p = 1; p < m; p++)
            if (pris[p] < niveau) return p;
    return 0;
}

int lire_pos_pla(int p)
{
    if (p < 1 || p > MAXPLA_gen) return 0;
    const ENRPLA* r = enr_pla(p);
    return r != nullptr ? r->pos : 0;
}

// A plane that no element fills has no origin element either.
int lire_pos_ori(int p)
{
    int pos = lire_pos_pla(p);
    return pos != 0 ? pos + 1 : 0;
}

int lire_coe_pla(int p, double* c0, double* c1)
{
    *c0 = 1.0;
    *c1 = 1.0;
    if (p < 1 || p > MAXPLA_gen) return 0;
    const ENRPLA* r = enr_pla(p);
    if (r == nullptr) return 0;
    *c0 = r->coe0;
    *c1 = r->coe1;
    return 1;
}

// Kind: the element type of the plane element, 10 for plane 0, 15 for the fictive plane.
// Position: the origin element of the plane, 0 for plane 0.
int genre_plan(int q, int* type_fixe)
{
    *type_fixe = PLA_TYPE_BASE;
    if (q == 0) return -1;
    const ENRPLA* r = enr_pla(q);
    if (q == MAXPLA_gen) {
        *type_fixe = r != nullptr ? r->typ_vue : 0;
        return -1;
    }
    return r != nullptr ? r->pos : 0;
}

int caracs_plan_ref(int e, int p, int* position, int* kind, double mat[9], double ori[3],
                    double* c0, double* c1)
{
    for (int i = 0; i < 9; i++) mat[i] = (i % 4 == 0) ? 1.0 : 0.0;
    ori[0] = ori[1] = ori[2] = 0.0;
    *position = 0;
    *kind = PLA_TYPE_BASE;
    *c0 = *c1 = 1.0;

    int q = p;
    if (p < 0 && e >= 0) q = l_plan(e);
    if (q == 0) return 0;

    const ENRPLA* r = enr_pla(q);
    if (r != nullptr) {
        std::memcpy(mat, r->mat, sizeof r->mat);
        std::memcpy(ori, r->ori, sizeof r->ori);
        *c0 = r->coe0;
        *c1 = r->coe1;
    }
    const int pos = r != nullptr ? r->pos : 0;
    const int elt = genre_plan(q, kind);
    if (elt >= 0) *kind = l_type(elt);
    *position = q == MAXPLA_gen ? pos : pos + 1;
    return 0;
}

// A plane that no element fills (position 0) owns no element.
int test_axe_plan(int e, int p)
{
    if (p < 1) return (e >= 0 && e <= 3) ? e + 1 : -1;
    int pos = lire_pos_pla(p);
    if (pos == 0) return -1;
    return (e >= pos && e <= pos + 4) ? e - pos : -1;
}

int nom_plan(const char* name, int t)
{
    if (std::strcmp(name, NOM_ORIGINAL) == 0 && (t == 0 || t == PLA_TYPE_BASE)) return 0;
    if (std::strcmp(name, NOM_FICTIF) == 0 && t == PLA_TYPE_FICTIF)
        return MAXPLA_gen;
    int last = dernier_elt();
    if (last < 4) return -1;
    for (int e = 4; e <= last; e++) {
        if (!valid_elt(e)) continue;
        int type = l_type(e);
        if (!((t == 0 && plan_element(type)) || type == t)) continue;
        char nom[256];
        nom_elt(e, nom);
        if (std::strcmp(nom, name) == 0) return l_plan(e);
    }
    return -1;
}

int det_nom_plan(int p, char name[256])
{
    int m = MAXPLA_gen;
    const ENRPLA* r = (p >= 1 && p < m) ? enr_pla(p) : nullptr;
    if (r != nullptr)
        copie_nom(name, r->nom);
    else
        copie_nom(name, p == m ? NOM_FICTIF : NOM_ORIGINAL);
    return 1;
}

int plan_specifique(int p, int* plane, int* kind)
{
    int m = MAXPLA_gen;
    const ENRPLA* r = enr_pla(p);
    if (p < 1 || p > m || r == nullptr) {
        *plane = 0;
        *kind = 0;
        return 0;
    }
    if (p == m) {
        *plane = m;
        *kind = PLA_TYPE_FICTIF;
        return 0;
    }
    *plane = r->pla_ref;
    *kind = r->typ_vue;
    return r->typ_vue != 0 ? 1 : 0;
}

// Axonometric (9) and isometric (10) views stand for the plane they were made from.
int reference_vue(int flag, int p, int* plane)
{
    int m = MAXPLA_gen;
    const ENRPLA* r = enr_pla(p);
    if (p < 1 || p > m || r == nullptr) {
        *plane = 0;
        return 0;
    }
    if (p == m) {
        *plane = m;
        return 1;
    }
    if (flag != 0 && (r->typ_vue == 9 || r->typ_vue == 10)) {
        *plane = r->pla_ref;
        return 1;
    }
    *plane = p;
    return 0;
}

int plan_usinage(int flag, int p, int* plane)
{
    return reference_vue(flag, p, plane);
}

namespace {

// One element of the reference plane; type < 0 leaves the field as aj_bdd_elt made it.
struct EltRef {
    const char* nom;
    int type;
    int couleur;
    int trait;
    int nb_points;
    double fca[6];
    bool sur_plan;  // lies on the new plane, reference count 32000
};

const EltRef ELTS_REF[7] = {
    {"REFERENCE P1", 1, 2, -1, 1, {0, 0, 0}, false},
    {"REFERENCE P2", 1, 2, -1, 1, {1, 0, 0}, false},
    {"REFERENCE P3", 1, 2, -1, 1, {0, 1, 0}, false},
    {"REFERENCE ORIGIN", 1, 2, -1, 1, {0, 0, 0}, true},
    {"REFERENCE OX AXIS ", 5, 2, 1, 2, {0, 0, 0, 1, 0, 0}, true},
    {"REFERENCE OY AXIS ", 5, 2, 1, 2, {0, 0, 0, 0, 1, 0}, true},
    {"REFERENCE OZ AXIS ", 5, 2, 1, 2, {0, 0, 0, 0, 0, 1}, true},
};

bool ecrit_ents(const int* v, int n, int e)
{
    if (!all_ent_his(n, e)) return false;
    for (int i = 0; i < n; i++)
        if (!e_ent_his(i, v[i], e)) return false;
    return true;
}

// Adds one point or axis element; its number, or 0.
int aj_elt_ref(const EltRef& d, int plan)
{
    int e = aj_bdd_elt();
    if (e == 0) return 0;
    bool ok = e_snom(d.nom, e) && e_type(d.type, e) && e_color(d.couleur, e) &&
              (d.trait < 0 || e_trait(d.trait, e)) &&
              e_tabfca(3, d.nb_points, const_cast<double*>(d.fca), e);
    if (ok && d.sur_plan) ok = e_plan(plan, e) && e_compt(32000, e);
    return ok ? e : 0;
}

// Construction record of a reference point: a point given by its coordinates.
bool his_point(int e, const double* pt)
{
    static const int ents[3] = {1000, 202, 1};
    if (!cre_his(e) || !ecrit_ents(ents, 3, e) || !all_tri_his(1, e)) return false;
    TRIPLET t;
    init_triplet(&t);
    t.pt[0] = pt[0];
    t.pt[1] = pt[1];
    t.pt[2] = pt[2];
    return e_tri_his(0, t, e) != 0;
}

// Construction record of the plane: three points, P1 given twice as origin and first point.
bool his_plan(int e, const int p[3])
{
    static const int ents[3] = {14110, 301, 4};
    if (!cre_his(e) || !ecrit_ents(ents, 3, e) || !all_tri_his(4, e)) return false;
    const int refs[4] = {p[0], p[0], p[1], p[2]};
    for (int i = 0; i < 4; i++) {
        TRIPLET t;
        init_triplet(&t);
        t.p0 = refs[i];
        if (!e_tri_his(i, t, e)) return false;
    }
    return all_pnt_his(1, e) && e_pnt_his(0, 0, e);
}

}  // namespace

// The plane takes a number no plane element holds (num_plan_libre), never the fictive
// plane's; 0 when none is free, nothing added then. Elements added before a failure stay.
int cree_planreference()
{
    int n = num_plan_libre();
    if (n == 0) return 0;

    int pts[3];
    for (int i = 0; i < 3; i++) {
        pts[i] = aj_elt_ref(ELTS_REF[i], n);
        if (pts[i] == 0 || !his_point(pts[i], ELTS_REF[i].fca)) return 0;
    }

    int pla = aj_bdd_elt();
    if (pla == 0) return 0;
    double v[14] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1.0, 1.0};
    bool ok = e_snom("REFERENCE", pla) && e_type(10, pla) && e_tabfca(1, 14, v, pla) &&
              e_plan(n, pla) && e_compt(32000, pla);
    if (!ok || !his_plan(pla, pts)) return 0;

    for (int i = 3; i < 7; i++)
        if (aj_elt_ref(ELTS_REF[i], n) == 0) return 0;

    maj_pla();
    return n;
}
