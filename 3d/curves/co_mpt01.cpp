// Editing a curve through points: inserting, deleting and moving its points, and giving it
// another construction; the curve is rebuilt from its changed record.
#include "zvco.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_cnv.h"
#include "ba_dmo.h"
#include "ba_dra.h"
#include "ba_mon.h"
#include "ba_ord.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_max.h"
#include "bd_olg.h"
#include "bd_olm.h"
#include "co_int.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "gr_uti.h"
#include "io_fer.h"
#include "io_fmn.h"

namespace {

// Runs two dialogues that change the history record of a curve through points and then rebuild the
// curve. An Edition carries the choices from step to step, and new points wait in a shared buffer
// until the dialogue ends with step 0. Only then is the piece saved for undo, the record loaded,
// changed and written, and reconstruit called, in that order. The three codes must stay
// consecutive, as they are tested as a range, and adding 3 to one gives its continuation code.
constexpr int INSERE = 20017, SUPPRIME = 20018, DEPLACE = 20019;
// Undo code that reloads the piece saved before a change.
constexpr int DMOINS_RELIT = 198;

// The curve whose points were edited last: the continuation codes edit it again.
int imemo_courbe = 0;

// What a point or type edit works on.
struct Edition {
    int code;
    // The curve's element number, 0 while none is chosen; supprime is set when that curve is a
    // deleted element, which has to be deleted again afterwards.
    int courbe = 0, supprime = 0, type = 0;
    // n counts the points in the record and place is how many more may be inserted.
    int n = 0, place = 0, fen = 0, plan = 0;
    // The picked point's slot in the record, from 0 to n - 1, and the number of new points waiting
    // in the buffer.
    int point = -1, k = 0;
    PasCo pas;
    explicit Edition(int c) : code(c) {}
};

// Step 1 of both commands: a typed element number or a pick on a curve, led back to the curve
// through points it comes from.
int choisit_courbe(Edition& d, bool analyse)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    init_mask_flying_enculator(0, 0, 60, 0, 0, 0);
    const int r = entreedvn(7, 4, &m, &fen, &x, &y, vals, &nv);
    annule_mask_flying_enculator();
    // RETOUR gives 0 with the step unchanged, so the caller's loop asks again. The misses below do
    // the same.
    if (r != 0) return r == RETOUR ? 0 : r;
    int e = -1;
    if (nv > 0) {
        // The 0.1 guards against truncation: a typed 12 held as 11.9999 still gives 12. The range
        // is tested before l_type sees the number.
        e = int(vals[0] + 0.1);
        const int t = e >= 0 && e < MAXELT_gen ? l_type(e) : 0;
        if (!type_courbe(t)) return dispe(5, 0, 0), 0;
    } else {
        int t = 0, ext = 0;
        if (fen <= 0 || !search_3d_c(0, x, y, 60, 4, fen, &t, &e, &ext)) return 0;
    }
    // Each refusal resets courbe to 0, because the commands take any other value as a curve to be
    // changed or deleted again.
    if (!courbe_reference(e, &d.courbe, &d.supprime)) return d.courbe = 0, 0;
    if (analyse) {
        // Fills the count, free places, window and plane. The type change passes false and sets
        // what it needs itself.
        const int a = analyse_courbe(&d.n, &d.place, &d.fen, &d.plan, d.code, d.courbe);
        if (a != 0) return montre_erreur_co(a, 4), d.courbe = 0, 0;
    }
    d.type = l_type(d.courbe);
    d.pas.avance(2);
    return 0;
}

// genre is used directly as the colour; 0 serves to wipe a mark drawn earlier.
void marque(const Edition& d, const double* pt, int genre)
{
    istate[IS_ATTR_COULEUR] = genre;
    init_attribut_tracer();
    char texte[80] = "";
    double p[3];
    std::memcpy(p, pt, sizeof p);
    plelement(1, d.fen, d.plan, p, texte);
}

void montre(const Edition& d, int mode) { trace_points_courbe(mode, d.fen, d.courbe, d.type, d.supprime); }

// Another editing function chosen from the menu: it continues on this curve.
bool autre_fonction(Edition& d, int r, int* reponse)
{
    // Choosing the function already running is no switch, and r then goes back to the caller
    // unchanged. Otherwise 20018 becomes 20021, which man_point_courbe reads as deletion on the
    // remembered curve.
    if (r < INSERE || r > DEPLACE || r == d.code) return false;
    imemo_courbe = d.courbe;
    *reponse = r + 3;
    return true;
}

int edite_point(Edition& d)
{
    // Coming back to this step drops the points buffered for an earlier pick.
    d.k = 0;
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    // The point display is switched on here and has to be switched off on each way out below.
    montre(d, 1);
    int fen = 0;
    double x = 0, y = 0;
    init_mask_flying_enculator(0, 0, 70, 0, 0, 0);
    const int r = entreed(9, 4, &m, &fen, &x, &y);
    annule_mask_flying_enculator();
    int reponse = r;
    if (r == RETOUR) {
        montre(d, 0);
        d.pas.recule();
        return 0;
    }
    if (r != 0) {
        autre_fonction(d, r, &reponse);
        montre(d, 0);
        return reponse;
    }
    int t = 0, e = -1, ext = 0;
    const int trouve = fen > 0 ? search_3d_c(0, x, y, 70, d.courbe - 1, fen, &t, &e, &ext) : 0;
    montre(d, 0);
    // The search can return another element, so the pick counts only if it lies on this curve and
    // ext is one of its point slots; otherwise the question is asked again.
    if (!trouve || e != d.courbe || ext < 0 || ext >= d.n) return 0;
    d.point = ext;
    TRIPLET p;
    l_tri_his(ext, &p, d.courbe);
    marque(d, p.pt, d.code == SUPPRIME ? 0 : 5);
    // A deletion needs no new point, so the dialogue ends here; inserting and moving go on to step
    // 3.
    if (d.code == SUPPRIME)
        d.pas.etape = 0;
    else
        d.pas.avance(3);
    return 0;
}

int nouveau_point(Edition& d)
{
    int p0 = -1, p1 = -1, m0 = 0, m1 = 0;
    init_parametres_courbe(&p0, &p1, &m0, &m1);
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 100;
    m.fen = d.plan;
    // From the second point on, the prompt starts from the last buffered point.
    if (d.k > 0) {
        m.t = 164;
        ba_lit_tampon_bdd(d.k - 1, 3, m.e1);
    }
    montre(d, 1);
    int fen = 0, nv = 0;
    double x = 0, y = 0, vals[NB_VAL_ENTREE] = {};
    init_mask_flying_enculator(0, 1, 0, -1, 0, 1);
    const int r = entreedvnm(d.code == INSERE ? 10 : 8, 4, &m, &fen, &x, &y, vals, &nv);
    annule_mask_flying_enculator();
    montre(d, 0);
    if (r == RETOUR) {
        // Going back takes one point off the buffer and wipes its mark, then recule undoes the
        // avance(3) made when that point was accepted.
        if (d.k > 0) {
            double pt[3];
            int a, b, c, e;
            ba_lit_tampon_triplet_bdd(--d.k, pt, &a, &b, &c, &e);
            marque(d, pt, 0);
        }
        d.pas.recule();
        return 0;
    }
    int reponse = r;
    if (r != 0) {
        autre_fonction(d, r, &reponse);
        return reponse;
    }
    // When inserting, a single typed value below tolmC, such as 0, ends the entry and keeps the
    // points buffered so far.
    if (d.code == INSERE && nv == 1 && vals[0] < tolmC) {
        d.pas.etape = 0;
        return 0;
    }
    double pt[3] = {};
    int ref = 0, plan = d.plan, typdef = 0, nbelt = 0;
    if (!point_commun(bstate[BS_ATTACHE], fen, d.courbe, x, y, nv, vals, pt, &ref, &plan, &p0, &m0, &p1, &m1, &typdef, &nbelt))
        return 0;
    // Without an element reference p0 becomes -1, and negative references are stored as
    // MAXELT_gen, the record's mark for no element.
    if (ref != 1) p0 = -1;
    d.pas.avance(3);
    ba_ecrit_tampon_triplet_bdd(d.k++, pt, p0 < 0 ? MAXELT_gen : p0, p1 < 0 ? MAXELT_gen : p1, m0, m1);
    marque(d, pt, 5);
    // A move takes exactly one point; an insertion goes on until the free places are used up.
    if (d.code == DEPLACE || d.k >= d.place) d.pas.etape = 0;
    return 0;
}

// A point of the record moved from slot a to slot b of the buffered history.
void deplace_point(int a, int b)
{
    // Carries the point with its two references and their modes. Slot b is overwritten, so callers
    // must go through the slots in an order that moves b's content first.
    double pt[3];
    int p0, p1, m0, m1;
    l_touthys(a, pt, &p0, &p1, &m0, &m1);
    e_touthys(b, pt, p0, p1, m0, m1);
}

// The edit written into the buffered record of the curve.
void change_record(const Edition& d)
{
    // Works on the record loaded by litout_elt, where integer 2 is the number of points and
    // integer 3 the degree.
    int err = 0;
    int32_t degre = 0;
    l_lhys(3, &degre, &err);
    const int i = d.point, n = d.n;
    if (d.code == SUPPRIME) {
        // With n = 5 and slot 1 deleted, slots 2, 3 and 4 move to 1, 2 and 3, upwards so that none
        // is lost. The count becomes 4, and a degree of 4 or more drops to 3, the highest that 4
        // points allow.
        a_touthys(i);
        for (int j = i + 1; j < n; j++) deplace_point(j, j - 1);
        a_touthys(n - 1);
        e_lhys(2, n - 1, &err);
        if (degre >= n - 1) e_lhys(3, n - 2, &err);
        return;
    }
    if (d.code == INSERE) {
        // With n = 4, slot 1 picked and two new points, slots 4 and 5 are prepared, then 3 moves
        // to 5 and 2 to 4, from the end so that nothing is overwritten. The new points fill slots
        // 2 and 3, just after the picked one.
        for (int j = n; j < n + d.k; j++) raz_un_hys(j);
        for (int j = n - 1; j > i; j--) deplace_point(j, j + d.k);
        e_lhys(2, n + d.k, &err);
    } else {
        a_touthys(i);
    }
    for (int j = 0; j < (d.code == INSERE ? d.k : 1); j++) {
        double pt[3];
        int p0, p1, m0, m1;
        ba_lit_tampon_triplet_bdd(j, pt, &p0, &p1, &m0, &m1);
        e_touthys(d.code == INSERE ? i + 1 + j : i, pt, p0, p1, m0, m1);
    }
}

// The changed record rebuilt: a failure brings the piece back as it was saved, a success records
// the undo that reloads it. A deleted curve stays deleted. The rebuild's error.
int reconstruit(int code, int courbe, int fen, bool supprime, bool sauve)
{
    // Reads the piece again, so the caller must have written the changed record with ecrit_elt
    // beforehand.
    litout_elt(courbe);
    int erreur = exec_courbe(code, courbe);
    if (erreur == 0) {
        traitebdddra(courbe);
        // Without a saved piece there is nothing to reload, so no undo is offered and a failed
        // rebuild is not rolled back.
        if (sauve)
            prep_dmoins(code, DMOINS_RELIT, 0, 0);
        else
            annule_dmoins();
    } else if (sauve) {
        relit_bdd_dmoins(0, 0);
        annule_dmoins();
    }
    if (supprime)
        sup_bdd_elt(courbe);
    else if (erreur != 0)
        pleltgeo_c(fen, courbe, 0, 0);
    return erreur;
}

}  // namespace

// Codes 20017 to 20019 start with a pick, 20020 to 20022 continue on the remembered curve, and
// 20036 takes the function from the state: 2 gives 20018.
int man_point_courbe(int code, int)
{
    if (code == 20036) code = istate[IS_EDITION_POINTS_COURBE] + 20016;
    Edition d(code);
    if (code >= 20020 && code <= 20022) {
        // Both copies of the code change, since d was built with the continuation code: 20022
        // becomes 20019 in each.
        d.code = code -= 3;
        if (imemo_courbe != 0) {
            d.courbe = imemo_courbe;
            // The curve is analysed anew, because the previous edit may have changed its number of
            // points. If that fails, courbe goes back to 0 and the user is asked to pick a curve.
            const int a = analyse_courbe(&d.n, &d.place, &d.fen, &d.plan, code, d.courbe);
            if (a != 0) {
                pleltgeo_c(0, d.courbe, 0, 0);
                montre_erreur_co(a, 4);
                d.courbe = 0;
            } else {
                d.supprime = valid_elt(d.courbe) ? 0 : 1;
                d.type = l_type(d.courbe);
                d.pas.avance(2);
            }
            // Used once: a successful edit or a switch of function sets it again.
            imemo_courbe = 0;
        }
    }
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    ba_alloc_tampon_bdd();
    int reponse = 0;
    while (d.pas.etape != 0 && reponse == 0) {
        switch (d.pas.etape) {
        case 1: reponse = choisit_courbe(d, true); break;
        case 2: reponse = edite_point(d); break;
        default: reponse = nouveau_point(d); break;
        }
    }
    int r = reponse;
    // After a switch of function nothing is written; the continuation call takes up the curve.
    if (d.courbe != 0 && !(reponse >= 20020 && reponse <= 20022)) {
        if (reponse != 0) {
            if (d.supprime) sup_bdd_elt(d.courbe);
        } else {
            // The save has to precede the first change, as it is what a failed rebuild and the
            // undo both bring back.
            const bool sauve = sauv_bdd_dmoins(0, 0) == 1;
            litout_elt(d.courbe);
            change_record(d);
            ecrit_elt(d.courbe);
            trace_points_courbe(-1, d.fen, d.courbe, d.type, d.supprime);
            const int erreur = reconstruit(code, d.courbe, d.fen, d.supprime, sauve);
            if (erreur == 0) imemo_courbe = d.courbe;
            montre_erreur_co(erreur, 0);
            // The continuation code is returned even after a failed rebuild, so the function can
            // go on with a further point.
            r = code + 3;
        }
    }
    ba_desalloc_tampon_bdd();
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}

namespace {

// A tangent at one end of the curve: the element it refers to, -1 for none, the mode of that
// reference and the vector.
struct Tangente {
    int e = -1, m = 0;
    double v[3] = {};
};

// Step 2 of the type change: the new construction.
int choisit_construction(Edition& d, int* genre)
{
    PARAM_MIRE m;
    init_param_mire(&m);
    m.t = 0;
    int fen = 0;
    double x = 0, y = 0;
    const int r = entreed(11, 4, &m, &fen, &x, &y);
    if (r == RETOUR) return d.pas.recule(), 0;
    // A plain pick chooses nothing, so the menu is asked again; codes outside 20003 to 20007 leave
    // the command.
    if (r == 0) return 0;
    if (r < 20003 || r > 20007) return r;
    if (r == 20003 && d.n > 21) return dispe(6, 4, 1), 0;
    *genre = r - 2;
    // The record holds the menu code less 2, so 20005 is stored as 20003. Only 20005 and 20006 ask
    // for end tangents; the others finish here.
    if (r == 20005 || r == 20006)
        d.pas.avance(20);
    else
        d.pas.etape = 0;
    return 0;
}

// t comes in holding the tangent already recorded. The start leads on to the end tangent at step
// 30, and the end tangent closes the dialogue.
int choisit_tangente(Edition& d, bool debut, Tangente& t)
{
    int typdef = 1;
    const int r = moniteur_vecteur(debut ? 13 : 14, 4, 66, 1, d.courbe, d.plan, &typdef, &t.e, &t.m, t.v);
    if (r == RETOUR) return d.pas.recule(), 0;
    if (r != 0) return r;
    if (debut)
        d.pas.avance(30);
    else
        d.pas.etape = 0;
    return 0;
}

// Turns the dialogue's -1 into the record's MAXELT_gen, the reverse of what is done when the
// tangents are read.
int reference(int e) { return e < 0 ? MAXELT_gen : e; }

}  // namespace

int change_type_courbe(int code, int)
{
    allumefctm(code, istate[IS_COULEUR_FONCTION]);
    Edition d(code);
    Tangente deb, fin;
    int genre = 0, reponse = 0;
    while (d.pas.etape != 0 && reponse == 0) {
        switch (d.pas.etape) {
        case 1:
            reponse = choisit_courbe(d, false);
            if (reponse == 0 && d.pas.etape == 2) {
                d.plan = l_plan(d.courbe);
                l_ent_his(2, &d.n, d.courbe);
                d.fen = ordfen[1];
                litout_elt(d.courbe);
                // The recorded tangents are loaded first, so a construction that asks for none
                // writes them back unchanged.
                deb.e = l_pathys(), deb.m = l_mathys(), fin.e = l_psohys(), fin.m = l_msohys();
                l_vathys(deb.v);
                l_vsohys(fin.v);
                if (deb.e >= MAXELT_gen) deb.e = -1;
                if (fin.e >= MAXELT_gen) fin.e = -1;
            }
            break;
        case 2: reponse = choisit_construction(d, &genre); break;
        case 20: reponse = choisit_tangente(d, true, deb); break;
        default: reponse = choisit_tangente(d, false, fin); break;
        }
    }
    int r = reponse;
    if (reponse == 0 && d.courbe != 0) {
        int degre = istate[IS_DEGRE_LISSAGE];
        const bool sauve = sauv_bdd_dmoins(0, 0) == 1;
        istate[IS_MODE_TRACE] = -4;
        // A deleted curve is restored for the change and deleted again by reconstruit. Both
        // branches end with litout_elt because the edits below go into the loaded record.
        if (d.supprime) {
            recup_elt(d.courbe);
            litout_elt(d.courbe);
        } else {
            pleltgeo_c(d.fen, d.courbe, 0, 0);
            litout_elt(d.courbe);
        }
        istate[IS_MODE_TRACE] = 0;
        int err = 0;
        e_lhys(0, genre, &err);
        a_pathys();
        e_pathys(reference(deb.e));
        e_mathys(deb.m);
        e_vathys(deb.v);
        a_psohys();
        e_psohys(reference(fin.e));
        e_msohys(fin.m);
        e_vsohys(fin.v);
        const int type = genre == 20001 || genre == 20005 ? 100 : genre == 20004 ? 103 : 102;
        e_type(type, d.courbe);
        // The degree is kept between 2 and the number of points less one: with 5 points a setting
        // of 7 gives 4 and a setting of 1 gives 2.
        if (degre >= d.n)
            degre = d.n - 1;
        else if (degre < 2)
            degre = 2;
        e_lhys(3, degre, &err);
        // Written before the rebuild, which reads the piece again and would otherwise lose these
        // changes.
        ecrit_elt(d.courbe);
        const int erreur = reconstruit(code, d.courbe, d.fen, d.supprime, sauve);
        if (erreur == 0 && !d.supprime) pleltgeo_c(d.fen, d.courbe, 0, 1);
        montre_erreur_co(erreur, 0);
        r = code;
    } else if (reponse != 0 && d.courbe != 0 && d.supprime) {
        // Leaving without a change still has to put a deleted curve back into its deleted state.
        sup_bdd_elt(d.courbe);
    }
    allumefctm(code, 15);
    return r == ANNULE ? 0 : r;
}
