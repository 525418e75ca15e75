// The vector, work-plane and reference-element dialogues of the input monitors.
#include "ba_mon.h"

#include "ba_att.h"
#include "ba_cal.h"
#include "ba_clc.h"
#include "ba_fil.h"
#include "bd_geo.h"
#include "ge_blo.h"
#include "ge_tra.h"
#include "ba_mat.h"
#include "ba_cou.h"
#include "ba_plt.h"
#include "io_pan.h"
#include "agc_svc.h"
#include "fi_tab.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ba_sta.h"
#include "gr_ent.h"
#include "ba_str.h"
#include "ba_trc.h"
#include "bd_cou.h"
#include "bd_pla.h"
#include "bdd.h"
#include "ge_rch.h"
#include "ge_tgt.h"
#include "gr_uti.h"
#include "io_fer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

const int NON_PLAN = 102;  // the typed text names no work plane

// The step machine of a dialogue: the current step and the steps to go back to.
struct Etapes {
    // The current step, 1 or 2 in the dialogues here. numques moves only when a step succeeds or
    // the user goes back, so a refused answer simply loops and asks the same question again.
    int numques = 1;
    int tq[2] = {1, 1};
    int nb = 0;
    // With both places taken, the second is overwritten and nb stays at 2, so the writes stay
    // inside tq. Taking back from an empty stack gives step 1. For example empile at step 1 stores
    // 1 and makes nb 1, and depile then restores numques to 1 and nb to 0.
    void empile() { tq[nb < 2 ? nb++ : 1] = numques; }
    void depile() { numques = nb > 0 ? tq[--nb] : 1; }
};

// The plane shown by window f, the current work plane when f names no graphic window.
int plan_fenetre(int f) { return f > 0 && np ? np[f] : istate[IS_PLAN_ACTIF]; }

// The element types 10 to 14 count as planes. demande_toujours_plan uses this to refuse a typed
// number whose table position does not hold a plane.
bool plan_element(int type) { return type >= 10 && type <= 14; }

// The whole text as a number, C locale; false for anything else.
bool lit_nombre(const char* t, double* v)
{
    // from_chars takes neither a leading "+" nor leading blanks, so the sign is stepped over by
    // hand and a blank makes the text fail. Comparing r.ptr with the end refuses "12a", and
    // isfinite refuses "inf" and "nan", which from_chars would accept.
    const std::string_view s(t);
    if (s.empty()) return false;
    const char* debut = s.data();
    if (*debut == '+') debut++;
    const auto r = std::from_chars(debut, s.data() + s.size(), *v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(*v);
}

// Same reading as lit_nombre, for whole numbers. "12.5" stops at the point and gives false, as
// does a value too large for a long, so reference_tapee goes on to try the text as a name and then
// as coordinates.
bool lit_entier(const char* t, long* n)
{
    const std::string_view s(t);
    if (s.empty()) return false;
    const char* debut = s.data();
    if (*debut == '+') debut++;
    const auto r = std::from_chars(debut, s.data() + s.size(), *n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ---- Direction vector.

// Typed values of step 1: true when they give the vector.
bool vecteur_tape(int n, const double* v, int* typdef, double vt[3])
{
    // One value is an angle in degrees in the XY plane, with tolC widening both limits. For
    // example 90 gives (0, 1, 0), to within rounding.
    if (n == 1 && v[0] - tolC < 360 && v[0] + tolC > -360) {
        const double a = v[0] * piC / 180;
        vt[0] = std::cos(a), vt[1] = std::sin(a), vt[2] = 0;
        *typdef = 1;
        return true;
    }
    // Three values are the components themselves, copied without being brought to length 1.
    if (n == 3) {
        memcpy(vt, v, 3 * sizeof(double));
        *typdef = 2;
        return true;
    }
    // Two values, or an angle out of range, end here: the message is shown and the false result
    // makes the caller ask again.
    dispe(7, 4, 0);
    return false;
}

// The direction or tangent of element e at the end of code modf, the point where it is taken in
// origine; 0, or the tangent service's code.
int tangente_element(int e, int modf, double vt[3], double origine[3])
{
    const int type = l_type(e);
    // Type 1 gets the Z axis as its direction, taken at the first of the points that
    // lit_extrema_eltgeo returns.
    if (type == 1) {
        double p[9] = {};
        const int ier = lit_extrema_eltgeo(p, e);
        if (ier != 0) return ier;
        vt[0] = vt[1] = 0, vt[2] = 1;
        memcpy(origine, p, 3 * sizeof(double));
        return 0;
    }
    // Code 2 asks for the far end and any other code for the start, which vecteur_tgt receives as
    // 1 or 0.
    const int fin = modf == 2 ? 1 : 0;
    if (type_courbe(type) || type == 63) {
        COURBE c;
        // A curve that can't be read gives 4. The caller only tests for a result other than 0, so
        // this refuses the pick like any other failure.
        if (!l_struct_courbe(&c, e)) return 4;
        return vecteur_tgt(fin, 0, type, c.nbp, c.rat, c.adrpts, vt, origine);
    }
    // The other types have no curve structure: the nine values from lit_extrema_eltgeo are handed
    // over as three points, with no weights.
    double p[9] = {};
    const int ier = lit_extrema_eltgeo(p, e);
    if (ier != 0) return ier;
    return vecteur_tgt(fin, 0, type, 3, 0, p, vt, origine);
}

// Step 1 after a pick in window f1: 1 when a vector was found (*fini when the dialogue is done
// with it), 0 to ask again.
int vecteur_pique(int mask, int cas, int itaref, int nplan, int f1, double x, double y, int* typdef,
                  int* itab, int* modf, double vt[3], double origine[3], bool* fini)
{
    int type = 0, e = -1, ext = 0;
    int n;
    // Case 3 has a search of its own and no second chance: nothing found means ask again. The
    // other cases search with the caller's mask first and, except for case 1, try again with mask
    // 5.
    if (cas == 3) {
        n = search_3d_c(2, x, y, 2, 4, f1, &type, &e, &ext);
        if (n == 0) return 0;
    } else {
        n = search_3d_c(1, x, y, mask, 4, f1, &type, &e, &ext);
        if (n == 0) {
            // In case 1 an empty pick is an answer in itself. vt keeps the 1e15 values set by
            // moniteur_vecteur, and fini skips the arrow and its question, since there is no
            // vector to show.
            if (cas == 1) {
                *modf = 1;
                dispe(8, 4, 1);
                *typdef = 3;
                *fini = true;
                return 1;
            }
            n = search_3d_c(0, x, y, 5, 0, f1, &type, &e, &ext);
        }
        if (n == 0) {
            // Only case 2 falls back on the plane of the window, whose vector is the Z axis taken
            // at the origin.
            if (cas != 2) return 0;
            // The plane of the window.
            *itab = lire_pos_pla(np[f1]);
            *modf = 1;
            vt[0] = vt[1] = 0, vt[2] = 1;
            origine[0] = origine[1] = origine[2] = 0;
            *typdef = 4;
            return 1;
        }
    }
    // Only elements numbered below itaref may be referred to. With itaref 50, element 49 is
    // accepted, while 50 and above bring the message and a new request.
    if (e >= itaref) {
        dispe(5, 4, 0);
        return 0;
    }
    // The modifier is an end code: a pick away from both ends gives the place along the
    // element instead, and the start is taken, as the arrow shows and the replays read it.
    const int m = ext == 2 ? 2 : 1;
    // The work is done on local copies, so that a refused element leaves vt and origine as they
    // were.
    double v[3], o[3];
    // An element without a direction gives no vector: the pick is refused.
    if (tangente_element(e, m, v, o) != 0) return 0;
    // Only an answer of 1 from validite_projection leads to the projection. The point and the
    // direction go through different calls, because a direction has no position to project.
    int ier = 0;
    if (validite_projection(nplan, l_plan(e), &ier) == 1) {
        proj_3d(1, o);
        rotproj_3d(1, v);
    }
    *itab = e;
    *modf = m;
    memcpy(vt, v, sizeof v);
    memcpy(origine, o, sizeof o);
    *typdef = 5;
    return 1;
}

// Mode 16 draws the arrow and -16 removes it, so both calls need the same origin and vector. The
// mode has to be set before the attributes are prepared, and it goes back to 0 so that later
// drawing is not affected.
void trace_vecteur(int mode, int nplan, double origine[3], double vt[3])
{
    istate[IS_MODE_TRACE] = mode;
    init_attribut_tracer();
    plvecteur_3d(0, nplan, origine, vt);
    istate[IS_MODE_TRACE] = 0;
}

// ---- Reference element.

// Typed text of the reference request: 1 answered, 0 ask again.
int reference_tapee(int cas, int mask, char* texte, int* fen, double ptu[3], int* iclavier,
                    int* iel1, int* ityp1, int* supprime)
{
    trim_upc(texte);
    // Empty text is refused in case 0. In the other cases it is an answer, marked by the value 2
    // in iclavier, which moni_elt2_reference turns into its flag_ret.
    if (texte[0] == 0) {
        if (cas == 0) return 0;
        *iclavier = 2;
        return 1;
    }
    long n = 0;
    int e = -1, type = 0, enr = 0;
    if (lit_entier(texte, &n)) {
        // The sign is dropped, so "-12" names element 12. A number above the last element asks
        // again before it is used to read a type.
        if (n < 0) n = -n;
        if (n > dernier_elt()) return 0;
        e = (int)n;
        type = l_type(e);
    } else if (nomentite_(texte, &type, &e, &enr)) {
        // type and e given by the name
    } else {
        // Text that is neither a number nor a name is read as coordinates separated by commas.
        // When fewer than three are found the third becomes the current altitude, so "10,20" gives
        // the point 10, 20 at that altitude.
        double v[3] = {0, 0, 0};
        int nb = 3;
        decompose_chaine_tableau_double(texte, ",", &nb, v);
        if (nb <= 0) return 0;
        if (nb < 3) v[2] = rstate[RS_ALTITUDE];
        memcpy(ptu, v, sizeof v);
        return 1;
    }
    // A typed element must pass the same type mask as a picked one.
    if (!traite_masque_type(mask, type)) return 0;
    *iel1 = e;
    *ityp1 = type;
    *supprime = valid_elt(e) ? 0 : 1;
    // An element that valid_elt refuses can still be the answer, with supprime set to 1 to tell
    // the caller. Only a 0 from litsup_elt sends the user back to the question.
    if (!litsup_elt(e)) return 0;
    *fen = istate[IS_FENETRE_ACTIVE];
    return 1;
}

// A pick in window fen: 1 answered, 0 ask again.
int reference_piquee(int cas, int mask, int fen, double x, double y, int* iel1, int* iel2, int* ipro,
                     int* icyc, int* ityp1, int* ityp2, int* iex1, int* iex2)
{
    // A hit on one or two elements ends the request at once. What follows decides, by case and by
    // mask, whether an empty pick counts as an answer, and MAXELT_gen then stands for "no
    // element".
    if (search2_3d_c(bstate[BS_ATTACHE], x, y, mask, MAXELT_gen, fen, ityp1, ityp2, iel1, iel2, iex1, iex2) != 0)
        return 1;
    *iel1 = *iel2 = MAXELT_gen;
    // Case 1 accepts the bare point, which the caller has already put in ptu. It returns before
    // the mask 69 test, so this case does not fall back on the plane of the window.
    if (cas == 1) return 1;
    // Cases 2 and 3 also search through seatra, which fills ipro and icyc. If that finds nothing,
    // case 3 accepts the bare point, while case 2 goes on to the mask test.
    if (cas == 2 || cas == 3) {
        int sous_cycle = 0;
        if (seatra(0, bstate[BS_ATTACHE], x, y, 0, 0, fen, ipro, icyc, &sous_cycle, ityp1, iel1, iex1) != 0)
            return 1;
        *iel1 = MAXELT_gen;
        *ipro = MAXPRO_gen;
        if (cas == 3) return 1;
    }
    if (mask == 69) {
        // Nothing there: the plane of the window.
        *iel1 = lire_pos_pla(np[fen]);
        *ityp1 = *iel1 < 1 ? 10 : l_type(*iel1);
        return 1;
    }
    return 0;
}

}  // namespace

// Step 1 gets a vector from typed values or from a pick, and step 2 shows a picked one as an arrow
// to be confirmed. Typed values return at once without step 2. The result is 0 when the dialogue
// is answered, otherwise the code that the input gave, and RETOUR reaches the caller only from
// step 1.
int moniteur_vecteur(int imess, int iver, int mask, int cas, int itaref, int nplan, int* typdef,
                     int* itab, int* modf, double vt[3])
{
    if (nplan < 0) nplan = istate[IS_PLAN_ACTIF];
    Etapes s;
    int inter = 0;
    double origine[3] = {0, 0, 0};
    for (;;) {
        if (s.numques == 1) {
            *itab = -1;
            *modf = 0;
            *typdef = 0;
            // Each pass through step 1 clears the earlier answer, and 1e15 marks a vector that was
            // not given.
            vt[0] = vt[1] = vt[2] = 1e15;
            PARAM_MIRE mire;
            init_param_mire(&mire);
            int f1 = 0, iclavier = 0;
            double x = 0, y = 0, trnum[NB_VAL_ENTREE] = {};
            init_mask_flying_enculator(0, 0, mask, 1, 0, 0);
            inter = entreedvnm(imess, iver, &mire, &f1, &x, &y, trnum, &iclavier);
            // The mask is removed before the answer is tested, so that none of the exits below
            // leaves it active.
            annule_mask_flying_enculator();
            if (inter != 0) return inter;
            if (iclavier != 0) {
                if (vecteur_tape(iclavier, trnum, typdef, vt)) return 0;
                continue;
            }
            if (f1 <= 0) continue;
            bool fini = false;
            if (!vecteur_pique(mask, cas, itaref, nplan, f1, x, y, typdef, itab, modf, vt, origine, &fini))
                continue;
            if (fini) return 0;
            s.empile();
            s.numques = 2;
        } else {
            // The arrow is drawn before the question and removed right after it, before the answer
            // is looked at, so that no way out leaves it on the screen.
            trace_vecteur(16, nplan, origine, vt);
            int f = 0, choix = 0;
            inter = question_mess(92, 0, &f, &choix);
            trace_vecteur(-16, nplan, origine, vt);
            // The arrow lay along the picked element: its erasure took the element's pixels too.
            if (*itab >= 0 && *itab < MAXELT_gen && valid_elt(*itab)) pleltgeo_c(0, *itab, 0, 0);
            if (inter == RETOUR) {
                s.depile();
                continue;
            }
            if (inter != 0) return inter;
            // Choice 1 stays in step 2, which draws the arrow and asks again.
            if (choix == 1) continue;
            // Choice 3 is recorded only in the modifier: an end code of 2 becomes 12, while vt is
            // returned unchanged. The caller has to read modf along with the vector.
            if (choix == 3) *modf += 10;
            return 0;
        }
    }
}

// Common body of the three two-point dialogues below. Case 0 takes any points or three typed
// components, case 1 changes the kind and flag given to the search, and case 2 takes no typed
// values. p0 to m1 describe the first point and p2 to m3 the second.
int moniteur_vecteur_2points_valnum_gen(int imess, int iver, int cas, int itaref, int nplan, int* p0,
                                        int* m0, int* p1, int* m1, int* p2, int* m2, int* p3, int* m3,
                                        double vt[3])
{
    const int kind = cas == 1 ? 3 : 0;
    const int flag = cas == 1 ? 2 : bstate[BS_ATTACHE];
    if (nplan < 0) nplan = istate[IS_PLAN_ACTIF];
    Etapes s;
    double premier[3] = {0, 0, 0}, second[3] = {0, 0, 0};
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int f1 = 0, iclavier = 0, typdef = 0, nbelt = 0;
        double x = 0, y = 0, trnum[NB_VAL_ENTREE] = {};
        int inter;
        if (s.numques == 1) {
            *p0 = *p1 = *p2 = *p3 = MAXELT_gen;
            *m0 = *m1 = *m2 = *m3 = 0;
            init_mask_flying_enculator(0, 1, kind, flag, 0, 1);
            // entreed has no place for typed values, so in case 2 iclavier stays 0 and the typed
            // branch below is not entered.
            if (cas == 2)
                inter = entreed(imess, iver, &mire, &f1, &x, &y);
            else
                inter = entreedvnm(imess, iver, &mire, &f1, &x, &y, trnum, &iclavier);
            annule_mask_flying_enculator();
            if (inter != 0) return inter;
            if (iclavier != 0) {
                // Three typed components are the vector itself: the dialogue ends with p0 to p3
                // still at MAXELT_gen, which tells the caller that no point was picked. Any other
                // count brings the message and a new request.
                if (iclavier == 3) {
                    memcpy(vt, trnum, 3 * sizeof(double));
                    return 0;
                }
                dispe(7, 4, 0);
                continue;
            }
            if (f1 <= 0) continue;
            // nplan goes in by address, so step 2 works with the plane as point_digit leaves it.
            if (point_digit(flag, kind, f1, itaref, x, y, premier, &nplan, p0, m0, p1, m1, &typdef, &nbelt) !=
                1)
                continue;
            s.empile();
            s.numques = 2;
        } else {
            *p2 = *p3 = MAXELT_gen;
            *m2 = *m3 = 0;
            // The first point is put in the cursor settings for the second request. This is done
            // on each pass because mire is initialised again at the top of the loop.
            mire.t = 127;
            mire.fen = nplan;
            memcpy(mire.e1, premier, sizeof premier);
            init_mask_flying_enculator(0, 1, kind, flag, 0, 1);
            // The second request uses the message after the first, so the two texts must have
            // consecutive numbers.
            inter = entreed(imess + 1, iver, &mire, &f1, &x, &y);
            annule_mask_flying_enculator();
            if (inter == RETOUR) {
                s.depile();
                continue;
            }
            if (inter != 0) return inter;
            if (f1 <= 0) continue;
            if (point_digit(flag, kind, f1, itaref, x, y, second, &nplan, p2, m2, p3, m3, &typdef, &nbelt) !=
                1)
                continue;
            // The vector runs from the first point to the second: from (10, 5, 0) to (13, 9, 0) it
            // is (3, 4, 0).
            for (int i = 0; i < 3; i++) vt[i] = second[i] - premier[i];
            return 0;
        }
    }
}

int moniteur_vecteur_2points_valnum(int imess, int iver, int itaref, int nplan, int* p0, int* m0,
                                    int* p1, int* m1, int* p2, int* m2, int* p3, int* m3, double vt[3])
{
    return moniteur_vecteur_2points_valnum_gen(imess, iver, 0, itaref, nplan, p0, m0, p1, m1, p2, m2, p3, m3,
                                               vt);
}

// Each point is given by one element and its modifier, so the second element of each pair goes
// into locals and is dropped.
int moniteur_vecteur_2extremites_valnum(int imess, int iver, int itaref, int nplan, int* p0, int* m0,
                                        int* p2, int* m2, double vt[3])
{
    int p1 = 0, m1 = 0, p3 = 0, m3 = 0;
    return moniteur_vecteur_2points_valnum_gen(imess, iver, 1, itaref, nplan, p0, m0, &p1, &m1, p2, m2, &p3,
                                               &m3, vt);
}

int moniteur_vecteur_2points(int imess, int iver, int itaref, int nplan, int* p0, int* m0, int* p1,
                             int* m1, int* p2, int* m2, int* p3, int* m3, double vt[3])
{
    return moniteur_vecteur_2points_valnum_gen(imess, iver, 2, itaref, nplan, p0, m0, p1, m1, p2, m2, p3, m3,
                                               vt);
}

// Asks until a plane is known or the input returns a code. Typed text gives fen 0, and a pick
// gives its window. Before returning, the plane found is replaced by the one reference_vue gives
// for it.
int demande_toujours_plan(int* fen, int* nplan)
{
    *nplan = istate[IS_PLAN_ACTIF];
    for (;;) {
        PARAM_MIRE mire;
        init_param_mire(&mire);
        int f = 0, iclavier = 0;
        double x = 0, y = 0;
        char texte[LONG_CHAINE_ENTREE] = {};
        const int inter = entreedc(238, 0, &mire, &f, &x, &y, texte, &iclavier);
        if (inter != 0) return inter;
        if (iclavier != 0) {
            *nplan = plan_fenetre(f);
            *fen = 0;
            trim_upc(texte);
            if (texte[0] != 0) {
                // A name comes first, so a plane whose name looks like a number is found by its
                // name. Empty text skips all this and keeps the plane of the window.
                const int p = nom_plan(texte, 0);
                // Adding 0.1 before cutting absorbs small rounding: 2.95 gives plane 3 and 2.5
                // gives plane 2. Zero is tested apart, since the table check asks for a value
                // above 0.
                double v = 0;
                if (p >= 0) {
                    *nplan = p;
                } else if (lit_nombre(texte, &v) && std::fabs(v) < 0.5) {
                    *nplan = 0;
                } else if (lit_nombre(texte, &v) && v > 0 && v + 0.1 < MAXPLA_gen &&
                           plan_element(l_type(lire_pos_pla((int)(v + 0.1))))) {
                    // Read once and checked as read: a number outside the table never reaches it.
                    *nplan = (int)(v + 0.1);
                } else {
                    dispe(NON_PLAN, 0, 1);
                    continue;
                }
            }
        } else if (f > 0) {
            *fen = f;
            *nplan = np[f];
            // An element under the cursor takes priority: its plane replaces the one shown by the
            // window.
            int type = 0, e = -1, ext = 0;
            if (search_3d_c(0, x, y, 69, 0, f, &type, &e, &ext) != 0) *nplan = l_plan(e);
        } else {
            continue;
        }
        reference_vue(bstate[BS_OUI_3D], *nplan, nplan);
        return 0;
    }
}

// Finds the plane without asking, when there is only one possible answer. It returns 1 if nplan is
// already set or a window fits, and 0 if the user has to be asked.
int trouve_plan_fin(int* fen, int* nplan)
{
    if (*nplan >= 0) return 1;
    int commun = -1;
    // Every plane must lead to the same reference view; the first that differs ends the search.
    for (int p = 0; p <= lit_max_pla(); p++) {
        int r = 0;
        reference_vue(bstate[BS_OUI_3D], p, &r);
        if (commun < 0)
            commun = r;
        else if (r != commun)
            return 0;
    }
    for (int i = 1; i <= istate[IS_NB_FENETRES]; i++) {
        const int f = ordfen[i];
        int r = 0;
        reference_vue(bstate[BS_OUI_3D], np[f], &r);
        if (r != commun) continue;
        // MAXPLA_gen as the common result is accepted only with a single window, since with
        // several the choice of window would be arbitrary.
        if (r == MAXPLA_gen && istate[IS_NB_FENETRES] != 1) continue;
        *fen = f;
        *nplan = commun;
        return 1;
    }
    return 0;
}

int moni_elt_refnew_general(int cas, int nomess, int nover, int mask, PARAM_MIRE* mire, int* fen,
                            double ptu[3], int* iclavier, int* iel1, int* iel2, int* ipro, int* icyc,
                            int* ityp1, int* ityp2, int* iex1, int* iex2, int* supprime, int* flag_clic)
{
    // flag_clic is both a request and a result, so the request is read here, before the loop
    // clears it.
    const bool signale_shift = *flag_clic != 0;
    *icyc = 0;
    *ipro = MAXPRO_gen;
    *fen = istate[IS_FENETRE_ACTIVE];
    *iel1 = *iel2 = MAXELT_gen;
    *iex1 = *iex2 = *ityp1 = *ityp2 = 0;
    for (;;) {
        *supprime = 0;
        *flag_clic = 0;
        double x = 0, y = 0;
        char texte[LONG_CHAINE_ENTREE] = {};
        const int inter = entreedc(nomess, nover, mire, fen, &x, &y, texte, iclavier);
        if (inter != 0) return inter;
        int m = 0;
        if (signale_shift) {
            traitement_infos_clic(2, &m, *fen);
            if (m == 1) *flag_clic = 1;
        }
        if (*iclavier != 0) {
            if (reference_tapee(cas, mask, texte, fen, ptu, iclavier, iel1, ityp1, supprime)) return 0;
            continue;
        }
        if (*fen <= 0) continue;
        // The point is stored before the search, so that a pick accepted without an element still
        // gives its place, at the current altitude.
        ptu[0] = x, ptu[1] = y, ptu[2] = rstate[RS_ALTITUDE];
        if (reference_piquee(cas, mask, *fen, x, y, iel1, iel2, ipro, icyc, ityp1, ityp2, iex1, iex2))
            return 0;
    }
}

// With case 0 and mask 69 the caller gets an element or a plane: empty text asks again, and a pick
// on nothing gives the plane of the window.
int moni_elt_reference_mod(int* fen, int* itab, int* iext, int* itype, int* supprime)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double ptu[3] = {0, 0, 0};
    int iclavier = 0, iel2 = 0, ipro = 0, icyc = 0, ityp2 = 0, iex2 = 0, flag_clic = 0;
    return moni_elt_refnew_general(0, 261, 0, 69, &mire, fen, ptu, &iclavier, itab, &iel2, &ipro, &icyc, itype,
                                   &ityp2, iext, &iex2, supprime, &flag_clic);
}

int moni_elt_reference(int* fen, int* itab, int* itype, int* supprime)
{
    int iext = 0;
    return moni_elt_reference_mod(fen, itab, &iext, itype, supprime);
}

// With case 1 the user may decline: empty text returns 0 with iclavier at 2, and a pick on nothing
// returns MAXELT_gen in itab.
int moni_elt_reference_retour(int* fen, int* iclavier, int* itab, int* itype, int* supprime)
{
    PARAM_MIRE mire;
    init_param_mire(&mire);
    double ptu[3] = {0, 0, 0};
    int iel2 = 0, ipro = 0, icyc = 0, ityp2 = 0, iex1 = 0, iex2 = 0, flag_clic = 0;
    return moni_elt_refnew_general(1, 261, 0, 69, &mire, fen, ptu, iclavier, itab, &iel2, &ipro, &icyc, itype,
                                   &ityp2, &iex1, &iex2, supprime, &flag_clic);
}

int moni_elt2_reference(int nomess, int nover, int mask, int mask_usi, PARAM_MIRE* mire, int* fen,
                        TRIPLET* tri, int* flag_ret, int* flag_clic, int* ipro, int* icyc)
{
    init_triplet(tri);
    *ipro = *icyc = MAXPRO_gen;
    *flag_ret = 0;
    int iclavier = 0, iel1 = 0, iel2 = 0, ityp1 = 0, ityp2 = 0, iex1 = 0, iex2 = 0, supprime = 0;
    double pt[3] = {0, 0, 0};
    // Both cases accept an empty pick, so p0 may be MAXELT_gen with the place in pt. mask_usi only
    // adds the seatra search.
    const int r = moni_elt_refnew_general(mask_usi != 0 ? 3 : 1, nomess, nover, mask, mire, fen, pt, &iclavier,
                                          &iel1, &iel2, ipro, icyc, &ityp1, &ityp2, &iex1, &iex2, &supprime,
                                          flag_clic);
    // On any input code the triplet stays as init_triplet left it.
    if (r != 0) return r;
    if (iclavier == 2) *flag_ret = 1;
    tri->p0 = iel1;
    tri->m0 = iex1;
    tri->p1 = iel2;
    tri->m1 = iex2;
    memcpy(tri->pt, pt, sizeof pt);
    return 0;
}
