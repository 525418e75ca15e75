// The interface's element records: reading an element field by field, writing it back, search
// by name or word, patches, and reading an element expressed in a frame.
#include <cmath>
#include <cstring>

#include "ag_bdd.h"
#include "agc.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_trc.h"
#include "ge_int.h"
#include "ge_pts.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "ge_blo.h"
#include "ba_mon.h"
#include "zvsu.h"
#include "zvacis.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_tgt.h"
#include "ge_boi.h"
#include "ge_prj.h"

// Copies elements between the database and an AGC_ELT record. Reads go through
// agc_lecture_effective, which resets the record, loads the attributes, tests whether the element
// may be read, then fills in geometry and chain links; the name and word searches and the frame
// reads are built on it. The array pointers it hands out still belong to the element, so the write
// functions compare them with what the element holds before storing. A write stores the attributes
// first and goes on to geometry only if none was refused.
int agc_supprime_elt(int elt) { return sup_bdd_elt(elt); }
int agc_fin_bdd_elt(int elt) { return fin_elt(elt); }

// Gives the record the state that later steps rely on: the read functions mostly set flags and
// pointers when data is found, so whatever they skip keeps the value set here. MAXELT_gen stands
// for "no element" in pos_bdd, prec and suiv.
int agc_init_elt(AGC_ELT* e)
{
    e->type = 0;
    e->couleur = 1;
    e->groupe = e->niveau = e->couche = e->trait = e->manip = e->compt = 0;
    e->pos_bdd = MAXELT_gen;
    e->noenr = 0;
    e->plan = 0;
    e->sens = 1;
    e->nom[0] = 0;
    e->font[0] = 0;
    for (double& v : e->fca)
        v = 0.0;
    e->thac = e->tpog = e->tpol = e->tcou = e->tsur = e->tlib = 0;
    e->nbhachures = 0;
    e->adrhac = nullptr;
    e->nbextrems = 0;
    e->adrext = nullptr;
    e->nbsommets = e->nbaretes = e->nbfaces = 0;
    e->adrsom = nullptr;
    e->adrare = e->adrfac = nullptr;
    init_courbe(&e->cou);
    init_surface(&e->sur);
    e->nblibres = 0;
    e->adrnbe = e->adrtai = e->adrtyp = nullptr;
    e->adrtab = nullptr;
    e->prec = e->suiv = MAXELT_gen;
    e->sinv = 0;
    e->valide = 1;
    e->reference = e->supprime = 0;
    e->plrep = e->chgrep = 0;
    e->histo = nullptr;
    return 0;
}

// Fills only the fields taken from the element's attributes and does not test elt. A full read
// calls it before the validity test, so a refused read still leaves these fields loaded.
int agc_lit_attributs_elt(int elt, AGC_ELT* e)
{
    e->pos_bdd = elt;
    e->type = l_type(elt);
    e->couleur = l_color(elt);
    e->couche = l_couche(elt);
    e->niveau = l_ngda(elt);
    e->groupe = l_groupe(elt);
    e->trait = l_trait(elt);
    e->manip = l_manip(elt);
    e->compt = l_compt(elt);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The read road.

namespace {

// Element types the read road knows by their data.
constexpr int TYPE_EXTREMITES = 4;
constexpr int TYPE_HACHURE = 40;
constexpr int TYPE_POLYEDRE = 80;

// Decides whether the read may go on. Mode 0 accepts only an element that is valid and exists;
// mode 1 also accepts deleted ones and marks them in the record; any other mode accepts without a
// test.
bool teste_lecture(int mode, int elt, AGC_ELT* e)
{
    if (mode == 0)
        return valid_elt(elt) && l_exis(elt);
    if (mode == 1) {
        // An element that is counted, stored and existing is accepted here as a reference, before
        // the range test below. It can be both reference and supprime when valid_elt refuses it.
        if (l_compt(elt) && l_stock(elt) && l_exis(elt)) {
            e->reference = 1;
            if (!valid_elt(elt))
                e->supprime = 1;
            return true;
        }
        // A negative number lies outside the table as surely as one past its end.
        if (elt > dernier_elt() || elt < 0)
            return false;
        // Inside the table, an invalid element is still a successful read in mode 1; supprime is
        // the only sign the caller gets.
        if (!valid_elt(elt))
            e->supprime = 1;
    }
    return true;
}

// Copies the values, so fca stays usable apart from the element, unlike the array pointers set by
// lit_donnees. A stored count of 3 fills fca[0] to fca[2] and zeroes the rest.
void lit_fca(int elt, AGC_ELT* e)
{
    int32_t k = 0;
    double* v = nullptr;
    if (!l_adrfca(1, &k, &v, elt) || !v || k < 0)
        k = 0;
    // A longer stored array is cut to the record's size; without this the copy would run past fca.
    if (k > AGC_NB_FCA)
        k = AGC_NB_FCA;
    for (int i = 0; i < k; i++)
        e->fca[i] = v[i];
    for (int i = k; i < AGC_NB_FCA; i++)
        e->fca[i] = 0.0;
}

// Needs e->type already loaded, since hatching, polyhedron and end points are chosen by it. The
// pointers received are the element's own arrays and must not be freed through the record.
void lit_donnees(int elt, AGC_ELT* e)
{
    if (e->type == TYPE_HACHURE && tes_hac(elt)) {
        e->thac = 1;
        l_adrhac(&e->nbhachures, &e->adrhac, elt);
    }
    if (e->type == TYPE_POLYEDRE && tes_pol(elt)) {
        e->tpol = 1;
        void* t = nullptr;
        l_adrpol(0, &e->nbsommets, &t, elt);
        e->adrsom = static_cast<double*>(t);
        t = nullptr;
        l_adrpol(1, &e->nbaretes, &t, elt);
        e->adrare = static_cast<int32_t*>(t);
        t = nullptr;
        l_adrpol(2, &e->nbfaces, &t, elt);
        e->adrfac = static_cast<int32_t*>(t);
    }
    if (e->type == TYPE_EXTREMITES) {
        e->tpog = 1;
        l_adrelt(3, &e->nbextrems, &e->adrext, elt);
    }
    // Curves, surfaces, hatchings and polyhedra share one sub-record: a curve or a surface is
    // present only when the sub-record reads as one.
    if (tes_sur(elt) && l_struct_surface(&e->sur, elt))
        e->tsur = 1;
    else
        init_surface(&e->sur);
    // The surface is tried first and rules out the curve, so tsur and tcou are never both 1 after
    // a read. The part that is absent is reset, because a failed structure read may have left
    // values in it.
    if (!e->tsur && tes_cou(elt) && l_struct_courbe(&e->cou, elt))
        e->tcou = 1;
    else
        init_courbe(&e->cou);
}

}  // namespace

// The order matters: the reset comes first, the attributes next because lit_donnees chooses by
// type, and the test before any geometry is read. On refusal the caller gets AGC_ERR_ELEMENT and a
// record without geometry.
int agc_lecture_effective(int mode, int elt, AGC_ELT* e)
{
    agc_init_elt(e);
    // Mode 2 leaves the type at 0 from the reset, so the type-dependent arrays are not read.
    if (mode != 2)
        agc_lit_attributs_elt(elt, e);
    if (!teste_lecture(mode, elt, e))
        return AGC_ERR_ELEMENT;
    e->pos_bdd = elt;
    e->noenr = noenr_elt(elt);
    e->plan = l_plan(elt);
    e->sens = l_sarc(elt);
    e->valide = l_exis(elt);
    l_snom(e->nom, elt);
    l_font(e->font, elt);
    lit_fca(elt, e);
    lit_donnees(elt, e);
    e->prof = l_prof(elt);
    // Outside a profile the links keep the MAXELT_gen given by the reset.
    if (e->prof) {
        e->prec = l_propr(elt);
        e->suiv = l_prosu(elt);
        e->sinv = l_sinv(elt);
    }
    e->plrep = e->plan;
    litout_elt(elt);
    return 0;
}

int agc_lit_elt(int elt, AGC_ELT* e) { return agc_lecture_effective(0, elt, e); }
int agc_lit_tout_elt(int elt, AGC_ELT* e) { return agc_lecture_effective(1, elt, e); }
int agc_charge_elt(AGC_ELT* e) { return agc_lecture_effective(2, 0, e); }

// ---------------------------------------------------------------------------------------------
// The write road.

int agc_ecrit_attributs_elt(int, AGC_ELT e)
{
    // The accessors answer 1 when they stored the value; anything else is a refusal.
    const int n = e.pos_bdd;
    // Each store is tried even after a refusal, and r keeps the code of the last one: if the type
    // and the layer are both refused, the answer is AGC_ERR_COUCHE. The target is the record's
    // pos_bdd; the element argument is not used.
    int r = 0;
    if (e_type(e.type, n) != 1)
        r = AGC_ERR_TYPE;
    if (e_trait(e.trait, n) != 1)
        r = AGC_ERR_TRAIT;
    if (e_couche(e.couche, n) != 1)
        r = AGC_ERR_COUCHE;
    if (e_ngda(e.niveau, n) != 1)
        r = AGC_ERR_COUCHE;
    if (e_groupe(e.groupe, n) != 1)
        r = AGC_ERR_COUCHE;
    if (e_color(e.couleur, n) != 1)
        r = AGC_ERR_TRAIT;
    // e_manip answers 0 for a flag already set: the flag read back tells a refusal.
    if (e.manip != 0 && (e_manip(n) < 0 || l_manip(n) != 1))
        r = AGC_ERR_TRAIT;
    return r;
}

namespace {

// The arrays a read handed out belong to the element: storing them again would have the element
// take over what it already holds, or free them first (a new sub-record). Such a part of the
// record is already in place and is left as it is.
void ecrit_polyedre(int n, const AGC_ELT& e)
{
    // The sub-record is created only when missing, so the arrays of an existing one can be
    // recognised below.
    if (!tes_pol(n))
        cre_pol(n);
    int nb[3] = {e.nbsommets, e.nbaretes, e.nbfaces};
    void* tab[3] = {e.adrsom, e.adrare, e.adrfac};
    for (int k = 0; k < 3; k++) {
        int nb_lu = 0;
        void* lu = nullptr;
        // Each of the three arrays is judged alone: with new vertices but the edges and faces from
        // the read, only the vertices are stored.
        if (l_adrpol(k, &nb_lu, &lu, n) && lu && lu == tab[k])
            continue;
        e_adrpol(k, nb[k], tab[k], n);
    }
}

void ecrit_hachures(int n, const AGC_ELT& e)
{
    int nb = 0;
    double* lu = nullptr;
    // Only the address is compared. Values edited in place are already in the element, but a
    // changed count with the same array is not stored.
    if (l_adrhac(&nb, &lu, n) && lu && lu == e.adrhac)
        return;
    e_adrhac(e.nbhachures, e.adrhac, n);
}

void ecrit_extremites(int n, const AGC_ELT& e)
{
    int32_t nb = 0;
    double* lu = nullptr;
    if (l_adrelt(3, &nb, &lu, n) && lu && lu == e.adrext)
        return;
    e_adrelt(3, e.nbextrems, e.adrext, n);
}

// Compares header fields and array addresses, not the points themselves. The node address counts
// only when there are nodes, as it has no meaning when nbn is 0.
bool meme_courbe(const COURBE& a, const COURBE& b)
{
    return a.nb == b.nb && a.rat == b.rat && a.cas == b.cas && a.nbp == b.nbp && a.deg == b.deg &&
           a.nbn == b.nbn && a.adrpts == b.adrpts && (a.nbn == 0 || a.adrnod == b.adrnod);
}

bool meme_surface(const SURF& a, const SURF& b)
{
    return a.nbcu == b.nbcu && a.nbcv == b.nbcv && a.rat == b.rat && a.cas == b.cas && a.nb == b.nb &&
           a.nbu == b.nbu && a.nbv == b.nbv;
}

void ecrit_courbe(int n, AGC_ELT& e)
{
    COURBE lue;
    // Returning here matters because cre_cou would make a new sub-record while e.cou still points
    // into the old one.
    if (tes_cou(n) && l_struct_courbe(&lue, n) && meme_courbe(lue, e.cou))
        return;
    cre_cou(n);
    e_struct_courbe(&e.cou, n);
}

// A surface whose header is unchanged keeps its patches.
void ecrit_surface(int n, AGC_ELT& e)
{
    SURF lue;
    if (tes_sur(n) && l_struct_surface(&lue, n) && meme_surface(lue, e.sur))
        return;
    cre_sur(n);
    e_struct_surface(&e.sur, n);
}

}  // namespace

// The record comes by value, so the caller's copy keeps its fields, but its array pointers are
// shared. After a refused attribute the function stops, and attributes stored before that stay
// changed.
int agc_ecrit_elt(int elt, AGC_ELT e)
{
    int r = agc_ecrit_attributs_elt(elt, e);
    if (r != 0)
        return r;
    if (elt > dernier_elt())
        return AGC_ERR_ELEMENT;
    e_plan(e.plan, elt);
    if (e.sens)
        e_sarc(elt);
    else
        a_sarc(elt);
    if (e.valide)
        e_exis(elt);
    else
        a_exis(elt);
    e_snom(e.nom, elt);
    e_font(e.font, elt);
    e_tabfca(1, AGC_NB_FCA, e.fca, elt);
    // The presence flags choose what is written: a flag at 0 leaves the element's existing part
    // alone and does not remove it.
    if (e.thac)
        ecrit_hachures(elt, e);
    if (e.tpol)
        ecrit_polyedre(elt, e);
    if (e.tpog)
        ecrit_extremites(elt, e);
    if (e.tcou)
        ecrit_courbe(elt, e);
    if (e.tsur)
        ecrit_surface(elt, e);
    traitebdddra(elt);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Search by name and by word.

namespace {

constexpr int PREMIER_CANDIDAT = NB_ELT_FIXES;

// Trims and upper-cases the caller's text in place, so it must be writable; the accepting lambdas
// see the result because they hold the same pointer. The lowest matching number wins. On failure,
// e holds the last element tried, not a match.
template <typename Accepte>
int cherche_elt(char* texte, AGC_ELT* e, Accepte accepte)
{
    ags_str_trim(texte, texte);
    ags_str_upr(texte);
    if (MAXELT_gen < PREMIER_CANDIDAT + 1)
        return AGC_ERR_ELEMENT;
    for (int n = PREMIER_CANDIDAT; n < MAXELT_gen && !agc_fin_bdd_elt(n); n++)
        if (agc_lit_elt(n, e) == 0 && accepte(e->nom))
            return 0;
    return AGC_ERR_ELEMENT;
}

}  // namespace

// The whole name must be equal. A blank text becomes empty after trimming and so matches the first
// readable element without a name.
int agc_lit_elt_nom(char* nom, AGC_ELT* e)
{
    return cherche_elt(nom, e, [nom](const char* n) { return std::strcmp(n, nom) == 0; });
}

int agc_lit_elt_mot(char* mot, AGC_ELT* e)
{
    return cherche_elt(mot, e, [mot](const char* n) { return ags_str_pos(mot, n, 0) >= 0; });
}

int agc_lit_carreau(CARREAU* c, int i, int j, int elt) { return l_carreau_surface(c, i, j, elt); }
int agc_ecrit_carreau(CARREAU* c, int i, int j, int elt) { return e_carreau_surface(c, i, j, elt); }

// ---------------------------------------------------------------------------------------------
// Reading in a frame.

namespace {

bool tangentes_de_courbe(int type) { return type == 63 || type_courbe(type); }

// Does a normal read, then adds bounds, characteristic points, tangents and midpoint. These extra
// fields are filled only when both the read and the projection check succeed.
int lecture_effective_repere(int mode, int repere, int elt, AGC_ELT* e)
{
    int r = agc_lecture_effective(mode, elt, e);
    // A negative frame means the element's own plane.
    e->plrep = repere >= 0 ? repere : e->plan;
    e->chgrep = validite_projection(repere, e->plan, &r);
    if (r != 0)
        return r;
    for (int i = 0; i < 3; i++) {
        // The box starts inside out, lows at +infiniC and highs at -infiniC, so that the first
        // real coordinate can replace both.
        e->boi[i] = infiniC;
        e->boi[3 + i] = -infiniC;
    }
    cal_max_min_3d(e->type, e->fca, &e->boi[0], &e->boi[1], &e->boi[2], &e->boi[3], &e->boi[4],
                   &e->boi[5]);
    // The characteristic points go through a buffer wider than the record's three points.
    double carac[32] = {};
    e->nbpts = carac_1elt(-1, repere, elt, 0, carac);
    std::memcpy(e->elt, carac, sizeof e->elt);
    // Starts both tangents as unit vectors (three times 1/3 makes 1), so they have a length even
    // if vecteur_tgt leaves them untouched.
    for (double& t : e->tgt)
        t = 1.0 / std::sqrt(3.0);
    const bool courbe = tangentes_de_courbe(e->type);
    const int nb = courbe ? e->cou.nbp : 0;
    const int rat = courbe ? e->cou.rat : 0;
    // Curves take their tangents from their own point array, other types from fca with a count of
    // 0.
    double* pts = courbe ? e->cou.adrpts : e->fca;
    double travail[64] = {};
    vecteur_tgt(0, 0, e->type, nb, rat, pts, &e->tgt[0], travail);
    vecteur_tgt(1, 0, e->type, nb, rat, pts, &e->tgt[3], travail);
    // Tangents are directions: they turn with the frame but are not moved with its origin.
    rotproj_3d(2, e->tgt);
    // The first characteristic point is the starting value for the midpoint.
    for (int i = 0; i < 3; i++)
        e->mil[i] = e->elt[i];
    milieu_1elt(-1, repere, elt, 0, e->mil);
    return 0;
}

}  // namespace

int agc_lit_elt_repere(int repere, int elt, AGC_ELT* e) { return lecture_effective_repere(0, repere, elt, e); }

int agc_lit_tout_elt_repere(int repere, int elt, AGC_ELT* e)
{
    return lecture_effective_repere(1, repere, elt, e);
}
