// History analysis: the ancestor lists of an element, the restoration of deleted elements, the
// walk through an element's ancestors and the change of the profile references of a surface or
// a solid.
#include "ba_err.h"
#include "ba_par.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "ba_att.h"
#include "ba_boi.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvco.h"
#include "zvsu.h"
#include "zvacis.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_pro.h"
#include "ba_svc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_pla.h"
#include "ge_man.h"
#include "ge_rch.h"
#include "ge_rex.h"
#include "ge_tgt.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// analyse_historique returns this when test_manip asks for a selection first; nofo_select then
// holds the command waiting for it.
constexpr int SELECTION = 500;
// EDITE and LIBRE are passed to modif_liberte_extrem_edit_element and compared with its return
// code. CYCLE_PROFIL is compared with the definition type, and an element of that type gets no
// ancestor list.
constexpr int EDITE = 9051, LIBRE = 9050, CYCLE_PROFIL = 4950;
constexpr int Q_SENS = 523, Q_MONTRE = 1231, Q_TOUS = 522, MESS_AUCUN = 164, Q_ANALYSE = 1222;
constexpr int MESS_ELEMENT = 1096, MESS_SOLIDE = 1094, MESS_SURFACE = 721, MESS_POINT = 2,
              MESS_EXTREMITE = 729, Q_PROFIL = 884;
constexpr int FILTRE_REFERENCE = 67;

// The colour reaches pleltgeo_c through the shared slot IS_MODE_TRACE, not through an argument, so
// the former value must be put back or later drawing would inherit it. Callers pass a positive
// value to highlight, its negative to take the highlight away, and 0 for the plain drawing.
void trace_couleur(int e, int couleur)
{
    const int ancien = istate[IS_MODE_TRACE];
    istate[IS_MODE_TRACE] = couleur;
    pleltgeo_c(0, e, 0, 0);
    istate[IS_MODE_TRACE] = ancien;
}

// A deleted element still held by the table.
bool supprime(int e)
{
    // The order of the tests matters: the sign and the end of the table are checked before the
    // element's own data is read. A record number of plus or minus MAXELT_gen excludes an element
    // even though it is not valid.
    return e >= 0 && !fin_elt(e) && !valid_elt(e) && std::abs(noenr_elt(e)) != MAXELT_gen;
}

// Filter for whatever enters an ancestor list. It takes an unsigned number, so callers strip the
// sign first, and the range tests come before fin_elt and l_plan read x.
bool candidat(int x)
{
    return x > 7 && x < MAXELT_gen && !fin_elt(x) && test_axe_plan(x, l_plan(x)) < 0;
}

bool est_surface(int e) { return type_carreau(l_type(e)); }
bool est_solide(int e) { return type_solide(l_type(e)); }

// The first deleted ancestor met climbing from e, or -1.
int ancetre_supprime(int e)
{
    // The bound on the steps ends the climb even if the references form a loop. The element passed
    // in is not tested itself, only what lies above it, so recup_eltsup tests the picked element
    // separately.
    for (int n = 0; n < MAXELT_gen; n++) {
        const int p = trouve_aieul_elt(e, 0);
        // An element that is its own ancestor is the top of the chain.
        if (p == e || p < 0 || p >= MAXELT_gen) return -1;
        if (supprime(p)) return p;
        e = p;
    }
    return -1;
}

// The nearest deleted element before (sens -1) or after (1) cur, going round; cur when none.
int cherche_supprime(int cur, int sens)
{
    // The search covers 4 to dernier and wraps at both ends: with dernier 10, going forward from
    // 10 gives 11, which becomes 4. A result equal to cur means that no other deleted element
    // exists, even when cur is deleted itself.
    const int dernier = dernier_elt();
    if (dernier < 4) return cur;
    int e = cur;
    // The count ends the search when cur lies below 4, since e then stays within 4 to dernier and
    // never meets it again.
    for (int n = 0; n <= dernier; n++) {
        e += sens;
        if (e < 4) e = dernier;
        if (e > dernier) e = 4;
        if (e == cur) return cur;
        if (supprime(e)) return e;
    }
    return cur;
}

// A failed growth empties the list: both arrays are freed by the sizes they hold.
void libere_liste(int* nb, unsigned taille_tab, unsigned taille_bit, int** t_tab, int** t_bit)
{
    if (*t_tab && taille_tab) freeC(*t_tab, taille_tab);
    if (*t_bit && taille_bit) freeC(*t_bit, taille_bit);
    *t_tab = nullptr;
    *t_bit = nullptr;
    *nb = 0;
}

// Grows both arrays of the list by one entry; the count becomes 0 when either growth fails.
void ajoute_entree(int r, int* nb, int** t_tab, int** t_bit)
{
    // Sizes are derived from the count alone, so *nb must match what both arrays hold. With 3
    // entries of 4 bytes, avant is 12 and apres is 16.
    const unsigned avant = unsigned(*nb) * sizeof(int), apres = avant + sizeof(int);
    int* t = static_cast<int*>(*t_tab ? reallocC(*t_tab, avant, apres) : mallocC(apres));
    if (!t) {
        // Neither array has grown yet, so both are released with the former size.
        libere_liste(nb, avant, avant, t_tab, t_bit);
        return;
    }
    *t_tab = t;
    int* b = static_cast<int*>(*t_bit ? reallocC(*t_bit, avant, apres) : mallocC(apres));
    if (!b) {
        // Here the first array has grown and the second has not, hence the two different sizes.
        libere_liste(nb, apres, avant, t_tab, t_bit);
        return;
    }
    *t_bit = b;
    t[*nb] = r;
    // The mark records whether the element was valid when listed. analyse_historique relies on it
    // to know what it must bring back for display and delete again at the end.
    b[*nb] = valid_elt(r) ? 1 : 0;
    (*nb)++;
}

// The depth-first walk; an element is entered once, so that a loop of references ends.
void tous_trisaieux(int x, std::set<int>& vus, int* nb, int** t_tab, int** t_bit)
{
    // References carry a sign, which is dropped so that both senses of an element count as one
    // visit.
    x = std::abs(x);
    if (!candidat(x) || !vus.insert(x).second) return;
    // What is listed is the ancestor trouve_trisaieul_elt finds for x, not x itself, and it is
    // listed before the references of x are followed.
    tableau_trisaieux(x, nb, t_tab, t_bit);
    TRIPLET t;
    for (int i = 0; l_tri_his(i, &t, x); i++) {
        tous_trisaieux(t.p0, vus, nb, t_tab, t_bit);
        tous_trisaieux(t.p1, vus, nb, t_tab, t_bit);
    }
    int p = 0;
    for (int i = 0; i < tes_pnt_his(x) && l_pnt_his(i, &p, x); i++) tous_trisaieux(p, vus, nb, t_tab, t_bit);
}

}  // namespace

// ---- Ancestor lists.

int tableau_trisaieux(int p0, int* nb, int** t_tab, int** t_bit)
{
    // Adds one ancestor unless the table holds it already. The return value is 0 in every case, so
    // callers must look at the count and the arrays.
    const int x = std::abs(p0);
    if (!candidat(x)) return 0;
    const int r = trouve_trisaieul_elt(x, 0);
    for (int i = 0; i < *nb; i++)
        if ((*t_tab)[i] == r) return 0;
    ajoute_entree(r, nb, t_tab, t_bit);
    return 0;
}

// The set of visited elements lasts for one call; duplicates between calls are stopped by the
// search in tableau_trisaieux.
int tableau_tous_trisaieux(int itab, int* nb, int** t_tab, int** t_bit)
{
    std::set<int> vus;
    tous_trisaieux(itab, vus, nb, t_tab, t_bit);
    return 0;
}

// The order of the three parts sets the order in which the ancestors are shown: the element's own,
// then those of its direct references and points, then the deeper ones. The full walk passes over
// the first ones again, but those already listed are not added twice.
int tableau_tous_aieux(int itab, int* nb, int** t_tab, int** t_bit)
{
    tableau_trisaieux(itab, nb, t_tab, t_bit);
    const int x = std::abs(itab);
    // tableau_trisaieux checks its argument itself, whereas l_tri_his and tes_pnt_his are called
    // directly here and need the upper bound.
    if (x < MAXELT_gen) {
        TRIPLET t;
        for (int i = 0; l_tri_his(i, &t, x); i++) {
            tableau_trisaieux(t.p0, nb, t_tab, t_bit);
            tableau_trisaieux(t.p1, nb, t_tab, t_bit);
        }
        int p = 0;
        for (int i = 0; i < tes_pnt_his(x) && l_pnt_his(i, &p, x); i++) tableau_trisaieux(p, nb, t_tab, t_bit);
    }
    tableau_tous_trisaieux(itab, nb, t_tab, t_bit);
    return 0;
}

// ---- Restoration of deleted elements.

namespace {

// Shows the deleted element cur for the question; 0 or the code that ended the question, the
// answer in *rep. The element is deleted again afterwards.
int montre_supprime(int cur, int* rep)
{
    // The element must be back in the database before its display data can be built and drawn.
    recup_bdd_elt(cur);
    traitebdddra(cur);
    trace_couleur(cur, 4);
    int f = 0;
    const int r = question_mess(Q_MONTRE, 0, &f, rep);
    trace_couleur(cur, -4);
    // The deletion happens whatever the answer, so a caller that wants to keep the element must
    // call restaure, which recovers it a second time.
    sup_bdd_elt(cur);
    return r;
}

// Brings the element back for good: unlike montre_supprime, nothing deletes it afterwards.
void restaure(int e)
{
    recup_bdd_elt(e);
    traitebdddra(e);
    trace_couleur(e, 0);
}

}  // namespace

// Runs as a small state machine on etape: 1 picks an element, 2 asks for a search direction, 3
// shows a deleted element found, 4 shows a deleted ancestor, 5 offers to restore everything. cur
// carries the current element between steps. A break leaves the switch only, so a step that
// changes neither etape nor fini is asked again.
int recup_eltsup(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int etape = 1, cur = -1, r = 0;
    bool fini = false;
    while (!fini) {
        int f = 0, rep = 0;
        switch (etape) {
        case 1: {
            int iclavier = 0, itab = -1, itype = 0, sup = 0;
            r = moni_elt_reference_retour(&f, &iclavier, &itab, &itype, &sup);
            if (r == RETOUR) {
                r = 0;
                break;
            }
            if (r != 0) {
                fini = true;
                break;
            }
            if (iclavier == 2) {
                etape = 5;
                break;
            }
            if (f < 0 || itab < 1 || itab >= MAXELT_gen) break;
            if (supprime(itab)) {
                cur = itab;
                etape = 3;
                break;
            }
            // A valid element leads to its nearest deleted ancestor (step 4); without one, it
            // becomes the starting point of the search through the table (step 2).
            const int a = ancetre_supprime(itab);
            cur = a >= 0 ? a : itab;
            etape = a >= 0 ? 4 : 2;
            break;
        }
        case 2: {
            r = question(Q_SENS, 0, &f, &rep);
            if (r == RETOUR) {
                r = 0;
                break;
            }
            if (r != 0) {
                fini = true;
                break;
            }
            // Answer 1 searches towards lower numbers, any other answer towards higher ones.
            const int trouve = cherche_supprime(cur, rep == 1 ? -1 : 1);
            if (trouve == cur) {
                dispe(MESS_AUCUN, 0, 1);
                fini = true;
                break;
            }
            cur = trouve;
            etape = 3;
            break;
        }
        case 3:
        case 4: {
            r = montre_supprime(cur, &rep);
            if (r == RETOUR) {
                r = 0;
                break;
            }
            if (r != 0) {
                fini = true;
                break;
            }
            // Answer 1 shows the same element again, 4 goes back to picking, 2 restores; any other
            // answer moves on and leaves the element deleted.
            if (rep == 1) break;
            if (rep == 4) {
                etape = 1;
                break;
            }
            if (rep == 2) restaure(cur);
            // From step 4 the climb goes on above cur, restored or not, until no deleted ancestor
            // is left; the search by direction then starts from the last one shown.
            if (etape == 4) {
                const int a = ancetre_supprime(cur);
                if (a >= 0) {
                    cur = a;
                    break;
                }
            }
            etape = 2;
            break;
        }
        default: {
            r = question_mess(Q_TOUS, 0, &f, &rep);
            if (r == RETOUR || (r == 0 && rep == 1)) {
                r = 0;
                break;
            }
            fini = true;
            // Only answer 2 restores everything; the others end the command with nothing changed.
            if (r != 0 || rep != 2) break;
            annule_dmoins();
            // The sweep starts at 12, so deleted elements with lower numbers are left as they are.
            for (int e = 12; !fin_elt(e); e++) {
                if (!supprime(e)) continue;
                recup_bdd_elt(e);
                a_manip(e);
                traitebdddra(e);
                trace_couleur(e, 0);
            }
            break;
        }
        }
    }
    // fin_commande receives the command's own number after a normal end, or the code that
    // interrupted it.
    if (r == 0) r = nofo;
    return fin_commande(nofo, r);
}

// ---- History analysis.

int analyse_historique(int nofo, int fen)
{
    // Takes the first selected element that has a history, lists its ancestors and steps through
    // them one by one. Deleted ancestors are brought back during the walk and deleted again at the
    // end, except those the user chose to keep.
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    CREATION_BOITE boite;
    init_moni_manip(&boite);
    int f0 = 0, dernier = 0, plan = 0;
    if (test_manip(&f0, &dernier, &plan)) {
        nofo_select = nofo;
        allumefctm(nofo, 15);
        return SELECTION;
    }
    int elt = -1;
    for (int e = 4; elt < 0 && !fin_elt(e); e++)
        if (l_manip(e) && tes_his(e)) elt = e;
    // The whole selection is cleared, because the walk below marks one ancestor at a time as the
    // selected one.
    for (int e = 0; !fin_elt(e); e++) a_manip(e);
    if (elt < 0) return fin_commande(nofo, ANNULE);
    annule_dmoins();
    int nb = 0, *t_tab = nullptr, *t_bit = nullptr;
    int typdef = 0;
    l_ent_his(0, &typdef, elt);
    // For this type the list stays empty, so the walk is skipped and the command ends normally.
    if (typdef != CYCLE_PROFIL) tableau_tous_aieux(elt, &nb, &t_tab, &t_bit);
    int r = 0;
    // The loop has no step of its own: suivant decides whether to go on, go back, stay or stop.
    for (int i = 0; r == 0 && i < nb;) {
        const int e = t_tab[i];
        if (t_bit[i] == 0) {
            recup_elt(e);
            traitebdddra(e);
        }
        trace_couleur(e, t_bit[i] == 0 ? 8 : 16);
        e_manip(e);
        int f = 0, rep = 0;
        const int q = question(Q_ANALYSE, 0, &f, &rep);
        int suivant = i + 1;
        if (q == ANNULE) {
            // Cancelling jumps past the last entry with r still 0, so the clean-up after the loop
            // runs as for a normal end.
            suivant = nb;
        } else if (q == RETOUR) {
            suivant = i > 0 ? i - 1 : 0;
        } else if (q == 0) {
            int modf = 0;
            const int clic = traitement_infos_clic(0, &modf, f);
            // These two click results stand for answers 2 and 3.
            if (clic == 5) rep = 2;
            if (clic == 6) rep = 3;
            if (rep == 2 || rep == 3) {
                const int code = rep == 2 ? EDITE : LIBRE;
                const int rc = modif_liberte_extrem_edit_element(code, fen);
                // A return of 0 or of the code passed in keeps the same ancestor on screen; any
                // other code ends the walk and is handed to fin_commande.
                if (rc == code || rc == 0) {
                    suivant = i;
                } else {
                    r = rc;
                }
            } else if (rep == 4) {
                // Turning the mark to 1 is what keeps the ancestor: the clean-up deletes entries
                // marked 0.
                t_bit[i] = 1;
            }
        } else {
            r = q;
        }
        if (i < nb) {
            trace_couleur(e, t_bit[i] == 1 ? -16 : -4);
            a_manip(e);
            if (t_bit[i] == 1) trace_couleur(e, 0);
        }
        i = suivant;
    }
    // Deletion waits until the walk is over, so that stepping back finds the earlier ancestors
    // still in the database.
    for (int i = 0; i < nb; i++)
        if (t_bit[i] == 0) sup_bdd_elt(t_tab[i]);
    // The sizes are computed from nb before the call sets it to 0; for an empty list they are 0
    // and nothing is freed.
    libere_liste(&nb, unsigned(nb) * sizeof(int), unsigned(nb) * sizeof(int), &t_tab, &t_bit);
    redessine_toutes_fenetres();
    if (r == 0) r = nofo;
    return fin_commande(nofo, r);
}

// ---- References of surfaces and solids.

namespace {

// Draws one end of a reference; cell holds the colour of a deleted end shown for the time of
// the dialogue.
void trace_extremite(int fen, int e, int inv, int* cell, int efface, bool debut)
{
    (void)fen;
    if (e < 0 || e >= MAXELT_gen) return;
    // Draws with borrowed settings: a profile mark when the element has none, the inverse flag
    // when the reference asks for it, and a line style that tells start (4) from end (6). Whatever
    // was changed on the element is undone after drawing, so the element is left as found.
    auto dessine = [&](int couleur) {
        const bool seul = l_prof(e) == 0;
        if (seul) e_prof(e, MAXELT_gen, MAXELT_gen);
        const bool inverse = inv == 1 && !l_sinv(e);
        if (inverse) e_sinv(e);
        const int style = istate[IS_STYLE_TRACE];
        istate[IS_STYLE_TRACE] = debut ? 4 : 6;
        bufi[0] = 0;
        bufi[1] = couleur;
        bufi[4] = 0;
        agt_trace_elt(e);
        istate[IS_STYLE_TRACE] = style;
        if (inverse) a_sinv(e);
        if (seul) a_prof(e);
        istate[IS_MODE_TRACE] = 0;
    };
    if (valid_elt(e)) {
        if (efface) {
            dessine(-4);
            // An empty cell means the end was not brought back for display, so it gets its plain
            // drawing again. A recovered one is only erased, then deleted below.
            if (*cell == 0) trace_couleur(e, 0);
        } else {
            istate[IS_ATTR_TYPE_TRAIT] = 1;
            init_attribut_tracer();
            dessine(0);
            istate[IS_ATTR_TYPE_TRAIT] = 0;
            init_attribut_tracer();
        }
    } else if (!efface && supprime(e) && recup_elt(e)) {
        dessine(16);
        *cell = l_color(e) != 0 ? l_color(e) : -1;
        // The former colour is already in the cell, with -1 standing for colour 0 so that a filled
        // cell is never 0: colour 7 is kept as 7, colour 0 as -1.
        e_color(0, e);
    }
    // Only the cell that recovered the element deletes it. If two references share a deleted end,
    // the second finds it valid and leaves its own cell at 0.
    if (efface && *cell != 0) {
        e_color(*cell == -1 ? 0 : *cell, e);
        *cell = 0;
        supprime_elt(e);
    }
    istate[IS_MODE_TRACE] = 0;
}

// One reference as drawn and searched: p0 and p1 are the start and end elements, m0 and m1 their
// inverse flags.
struct Reference {
    int p0, m0, p1, m1;
};
// The triplet is initialised first, so the fields are defined even if l_tri_his fills nothing.
Reference lit_reference(int i, int e)
{
    TRIPLET t;
    init_triplet(&t);
    l_tri_his(i, &t, e);
    return {t.p0, t.m0, t.p1, t.m1};
}

// The element under a pick, with the end it was nearer to; -1 when none.
int element_pointe(int fen, double x, double y, int* extremite)
{
    int type = 0, e = -1;
    *extremite = 0;
    if (!search_3d_c(1, x, y, FILTRE_REFERENCE, 4, fen, &type, &e, extremite)) return -1;
    return e;
}

// Negative codes go to xerreur, positive ones are message numbers, and 0 shows nothing.
void affiche_erreur(int r)
{
    if (r < 0)
        xerreur(r);
    else if (r > 0)
        dispe(r, 0, 0);
}

}  // namespace

// Draws or erases both ends of reference ind, or the start alone when point is set. The erasing
// call needs the same coul table as the drawing call, since its cells tell which ends to delete
// again.
int trace_reference(int fen, int ind, int deb, int invdeb, int fin, int invfin, int coul[][2], int efface,
                    int point)
{
    trace_extremite(fen, deb, invdeb, &coul[ind][0], efface, true);
    if (!point) trace_extremite(fen, fin, invfin, &coul[ind][1], efface, false);
    istate[IS_MODE_TRACE] = 0;
    return 0;
}

// Edits one reference per call, in steps: 1 picks the surface or solid, 2 picks a reference, 3
// replaces or removes it, 4 adds a profile. pile holds the steps to return to on RETOUR. Passing
// MAXELT_gen asks for the element, any other number starts at step 2. The result is nofo once a
// change is written, otherwise the code that ended the dialogue.
int moni_modif_ref_surf_vol(int nofo, int fen, int ind_elt)
{
    int elt = ind_elt, n = 0, prompt = MESS_ELEMENT, etape = 1;
    bool ajoute = false, sup_ref = false;
    // A surface needs 2 profiles to accept another and 3 to lose one; a solid can always take one
    // and needs 2 to lose one. A surface with 2 profiles can therefore grow but not shrink.
    auto lit_droits = [&]() {
        n = nb_profil_elt(elt);
        ajoute = !(est_surface(elt) && n < 2);
        sup_ref = !((est_surface(elt) && n < 3) || (est_solide(elt) && n < 2));
    };
    if (elt != MAXELT_gen) {
        prompt = est_surface(elt) ? MESS_SURFACE : MESS_SOLIDE;
        n = nb_profil_elt(elt);
        etape = 2;
    }
    // One pair of display cells per reference, however many there are.
    std::vector<int> cellules;
    // Allocates n + 1 zeroed pairs, so that the table is never empty: 3 references give 8
    // integers.
    auto table = [&]() {
        cellules.assign(size_t(2 * (n + 1)), 0);
        return reinterpret_cast<int(*)[2]>(cellules.data());
    };
    auto trace_toutes = [&](int efface) {
        int(*coul)[2] = reinterpret_cast<int(*)[2]>(cellules.data());
        for (int i = 0; i < n; i++) {
            const Reference ref = lit_reference(i, elt);
            trace_reference(fen, i, ref.p0, ref.m0, ref.p1, ref.m1, coul, efface, 0);
        }
    };
    std::vector<int> pile;
    int j = -1, r = 0;
    bool fin_extremite = false;
    for (;;) {
        if (etape == 1) {
            table();
            PARAM_MIRE mire;
            init_param_mire(&mire);
            double pt[3] = {0, 0, 0};
            int f = 0, iclavier = 0, e1 = -1, e2 = -1, ipro = 0, icyc = 0, t1 = 0, t2 = 0, x1 = 0, x2 = 0, sup = 0,
                clic = 0;
            r = moni_elt_refnew_general(1, prompt, 0, 97, &mire, &f, pt, &iclavier, &e1, &e2, &ipro, &icyc, &t1, &t2,
                                        &x1, &x2, &sup, &clic);
            if (r == RETOUR) continue;
            if (r != 0) return r;
            // The pick is refused when it has neither a window nor a keyboard entry, when the
            // number is out of range, or when a second element came with it.
            if ((iclavier == 0 && f <= 0) || e1 < 0 || e1 >= MAXELT_gen || sup || (e2 >= 0 && e2 < MAXELT_gen))
                continue;
            const bool bon = prompt == MESS_ELEMENT ? est_surface(e1) || est_solide(e1)
                                                    : prompt == MESS_SOLIDE ? est_solide(e1) : est_surface(e1);
            if (!bon) continue;
            elt = e1;
            lit_droits();
            pile.push_back(1);
            etape = 2;
            continue;
        }
        if (etape == 2) {
            // The cells may date from before the element was picked, when n was smaller.
            if (cellules.size() < size_t(2 * (n + 1))) table();
            trace_toutes(0);
            PARAM_MIRE mire;
            init_param_mire(&mire);
            int f = 0;
            double x = 0, y = 0;
            r = entreed(MESS_POINT, 0, &mire, &f, &x, &y);
            // Erasing comes before any test of r, so that no way out of this step leaves a deleted
            // end in the database.
            trace_toutes(1);
            if (r == RETOUR) {
                // An empty stack means the element was given by the caller, so there is no picking
                // step to return to.
                if (pile.empty()) return RETOUR;
                etape = pile.back();
                pile.pop_back();
                continue;
            }
            if (r != 0) return r;
            if (f <= 0) continue;
            int ext = 0;
            const int e = element_pointe(f, x, y, &ext);
            if (e < 0) continue;
            j = -1;
            // Starts are searched in all references before any end: an element that ends reference
            // 0 and starts reference 2 selects the start of reference 2.
            for (int i = 0; i < n && j < 0; i++)
                if (lit_reference(i, elt).p0 == e) j = i, fin_extremite = false;
            for (int i = 0; i < n && j < 0; i++)
                if (lit_reference(i, elt).p1 == e) j = i, fin_extremite = true;
            pile.push_back(2);
            if (j >= 0) {
                etape = 3;
            } else if (ajoute) {
                // An element in no reference asks for a new profile, placed after the last one.
                j = n - 1;
                etape = 4;
            } else {
                // Takes back the step just pushed, since the dialogue stays in step 2.
                pile.pop_back();
                dispe(ERR_HORS_REFERENCE, 0, 0);
            }
            continue;
        }
        if (etape == 3) {
            PARAM_MIRE mire;
            init_param_mire(&mire);
            int f = 0, nbv = 0;
            double x = 0, y = 0, v[NB_VAL_ENTREE] = {0};
            r = entreedvnm(MESS_EXTREMITE, 0, &mire, &f, &x, &y, v, &nbv);
            if (r == RETOUR) {
                etape = pile.back();
                pile.pop_back();
                continue;
            }
            if (r != 0) return r;
            if (nbv > 0) {
                // A typed value removes the reference only if it is zero within tolmC; other
                // values are ignored and the question is asked again.
                if (std::fabs(v[0]) >= tolmC) continue;
                if (!sup_ref) {
                    dispe(ERR_SUPPRESSION, 0, 0);
                    continue;
                }
                // The later references move down one place: with 4 references and j = 1, 2 goes to
                // 1 and 3 to 2, then slot 3 is blanked and the count becomes 3.
                for (int i = j; i + 1 < n; i++) {
                    TRIPLET t;
                    l_tri_his(i + 1, &t, elt);
                    e_tri_his(i, t, elt);
                }
                TRIPLET vide;
                init_triplet(&vide);
                e_tri_his(n - 1, vide, elt);
                e_ent_his(2, n - 1, elt);
                return nofo;
            }
            if (f <= 0) continue;
            int ext = 0;
            const int e = element_pointe(f, x, y, &ext);
            if (e < 0) {
                dispe(ERR_RIEN, 0, 1);
                continue;
            }
            TRIPLET t;
            l_tri_his(j, &t, elt);
            // fin_extremite was set in step 2 and tells which half of the reference to replace;
            // the other half is written back unchanged. The inverse flags are set for opposite
            // picks: end 2 for a start, end 1 for an end.
            if (!fin_extremite) {
                t.p0 = e;
                t.m0 = ext == 2 ? 1 : 0;
            } else {
                t.p1 = e;
                t.m1 = ext == 1 ? 1 : 0;
            }
            e_tri_his(j, t, elt);
            return nofo;
        }
        // Step 4: a new profile added after reference j.
        int ierr = 0, typdef = 0, nplanusi = 0, debut = 0, invdeb = 0, fin = 0, invfin = 0, a1 = 0, a2 = 0, a3 = 0,
            a4 = 0, a5 = 0, a6 = 0, f1 = 0;
        double alta = 0, altp = 0;
        r = moniteur_profil1_c(nofo, 5, Q_PROFIL, 0, 0, 0, 0, 0, 0, 0, 10, &ierr, &typdef, &nplanusi, &debut, &invdeb,
                               &fin, &invfin, &a1, &a2, &a3, &a4, &a5, &a6, &f1, &alta, &altp);
        // Code 120 is let through like success; other errors are shown and the profile is asked
        // for again.
        if (ierr != 0 && ierr != 120) {
            affiche_erreur(ierr);
            continue;
        }
        if (r == RETOUR) {
            etape = pile.back();
            pile.pop_back();
            continue;
        }
        if (r == 0) return ANNULE;
        if (r != nofo) return r;
        // Room for one more reference must be obtained before anything moves; on failure the
        // references are still untouched.
        if (!rea_tri_his(n + 1, elt)) return ANNULE;
        // Copying from the top down keeps each reference from being overwritten before it is
        // moved. When j is the last index nothing moves: with 3 references the new one goes into
        // slot 3 and the count becomes 4.
        for (int i = n - 1; i > j; i--) {
            TRIPLET t;
            l_tri_his(i, &t, elt);
            e_tri_his(i + 1, t, elt);
        }
        TRIPLET t;
        init_triplet(&t);
        t.p0 = debut;
        t.m0 = invdeb;
        t.p1 = fin;
        t.m1 = invfin;
        e_tri_his(j + 1, t, elt);
        e_ent_his(2, n + 1, elt);
        return nofo;
    }
}

// Entry for a caller that already has the element and handles the start and end of the command
// itself; anything but a surface or solid gives ANNULE.
int moni_modif_reference_elt(int nofo, int fen, int ind)
{
    if (ind < 0 || ind >= MAXELT_gen || !(est_surface(ind) || est_solide(ind))) return ANNULE;
    return moni_modif_ref_surf_vol(nofo, fen, ind);
}

// Command form: MAXELT_gen makes the dialogue ask for the element, and its result goes through
// fin_commande.
int modif_reference_elt(int nofo, int fen)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int r = moni_modif_ref_surf_vol(nofo, fen, MAXELT_gen);
    return fin_commande(nofo, r);
}
