// Linear dimensions reworked: stacked one spacing apart, aligned on a first one, or two that
// share a point merged into one.
#include "ge_cot91.h"

#include "ge_cmd.h"

#include "agc_dia.h"
#include "ap_cmd.h"
#include "ba_cal.h"
#include "ba_dmo.h"
#include "ba_sta.h"
#include "bd_eta.h"
#include "bd_geo.h"
#include "bd_olg.h"
#include "ge_cotlin.h"
#include "ge_rch.h"
#include "ge_tra.h"
#include "gr_ent.h"
#include "io_fer.h"
#include "io_fmn.h"
#include "ge_err.h"

#include <cmath>
#include <cstring>

namespace {

// Changes stored linear dimensions by rewriting their records. The interactive commands loop over
// two picks, the dimension to start from and then the one to treat, and hand both to a routine
// that reads the records, recomputes the signed offset of a dimension line from its first point
// and writes the result back. The state of the database is saved before a dimension is touched,
// and that save is dropped when the change fails. Erasing must come before the rewrite, while the
// element still has its old shape.
constexpr int COTE_LIN = 20;
constexpr int INVITE_FUSION = 1073, INVITE_SUIVANTE = 1074;
constexpr int ANNULE_REECRIT = 198;

struct Pt {
    double x, y;
};

// The measuring angle and the first point of a dimension read with its references.
struct Ligne {
    // Direction of the dimension line. The offset dou[0] is measured from p1 along the normal
    // (-sin ang, cos ang), so a point of the line is p1 + dou[0] * normal.
    double ang = 0;
    Pt p1{};
};

Ligne ligne_cote(const COTATION& c, ELT_COTATION& e1, ELT_COTATION& e2, ELT_COTATION& e3)
{
    Ligne l;
    calc_ang_cot_lin(c.type_cote_specif, e1.fcaproj, e2.fcaproj, e3.fcaproj, &l.ang);
    l.p1 = {e1.fcaproj[0], e1.fcaproj[1]};
    return l;
}

void montre_erreur(int err)
{
    // Positive and negative codes go to different message routines; zero shows nothing.
    if (err > 0)
        dispe(err, 0, 0);
    else if (err < 0)
        xerreur(err);
}

// Erases (efface) or draws element n in window fen.
void trace(int fen, int n, bool efface)
{
    // The drawing mode is shared global state, so it is put back after the call; otherwise later
    // drawing would keep erasing.
    const int mode = istate[IS_MODE_TRACE];
    if (efface)
        istate[IS_MODE_TRACE] = -4;
    pleltgeo_c(fen, n, 0, 0);
    istate[IS_MODE_TRACE] = mode;
}

// Rewrites dimension n from c and rebuilds it; on failure writes back the former record and
// rebuilds that, so that the element is as it was. 0 or the error.
int reecrit(int n, COTATION* c, COTATION* ancien)
{
    // The write takes the element number by address, so a copy is passed and n stays valid for the
    // rebuild and the restore.
    int m = n;
    int err = ecrit_cote(0, c, &m);
    if (err == 0)
        err = exec_cote(420, n);
    if (err != 0) {
        m = n;
        if (ecrit_cote(0, ancien, &m) == 0)
            exec_cote(420, n);
    }
    return err;
}

// One pick of a linear dimension: 1 with the element and the window, 0 for another answer
// (*suite: 35 back, else the next function code), -1 to ask again.
int pique_cote(int nofo, int invite, int autre, int* elt, int* fen, int* suite)
{
    AGT_ENTREE e{};
    std::memset(&e, 0, sizeof e);
    init_entrees(&e);
    if (invite)
        bufi[0] = invite;
    bufi[9] = nofo;
    const int r = agt_entree(2, &e);
    if (r != 0) {
        *suite = r;
        return 0;
    }
    if (e.fen <= 0)
        return -1;
    // Picks that are not linear dimensions, or that hit the one already chosen (autre), are
    // refused, so a dimension is never paired with itself.
    int type = 0, n = -1, ext = 0;
    if (!search_3d_c(0, e.xut, e.yut, 34, 4, e.fen, &type, &n, &ext) || type != COTE_LIN || n == autre)
        return -1;
    *elt = n;
    *fen = e.fen;
    return 1;
}

int cote_align_superpos(int nofo)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    const int superpose = nofo == 413 ? 1 : 0;
    int ref = -1, question = 1;
    for (;;) {
        int elt = -1, fen = 0, suite = 0;
        const int r = pique_cote(nofo, question == 1 ? 0 : INVITE_SUIVANTE, ref, &elt, &fen, &suite);
        if (r < 0)
            continue;
        if (r == 0) {
            // Going back forgets the reference, so the next pick chooses a new one.
            if (suite == RETOUR) {
                question = 1;
                ref = -1;
                continue;
            }
            return fin_commande(nofo, suite);
        }
        if (question == 1) {
            ref = elt;
            question = 2;
            continue;
        }
        sauv_bdd_dmoins(0, 0);
        trace(fen, elt, true);
        const int err = aligne_superpose_deux_cotes(ref, elt, superpose);
        // Redrawn whether or not the move succeeded, since the element was erased just before.
        trace(fen, elt, false);
        if (err != 0) {
            // The dimension is as it was: no undo to record.
            annule_dmoins();
            montre_erreur(err);
            return fin_commande(nofo, 0);
        }
        prep_dmoins(nofo, ANNULE_REECRIT, 0, 0);
        // When stacking, the dimension just moved becomes the reference, so each new one goes one
        // spacing beyond the last. When aligning, the first reference stays.
        if (superpose)
            ref = elt;
    }
}

// The offset of a merged dimension whose first point becomes b2, so that its line stays on b's.
double offset_sur_ligne(COTATION& a, ELT_COTATION& a1, ELT_COTATION& a2, ELT_COTATION& a3, const COTATION& b,
                        ELT_COTATION& b1, ELT_COTATION& b2, ELT_COTATION& b3)
{
    // Point a1 already holds b's second point here, so la starts from the new origin. With both
    // angles 0, b starting at (0,0) with offset 6 and the new first point at (-4,2), L is (0,6)
    // and the result is 4: the line stays at y = 6.
    const Ligne lb = ligne_cote(b, b1, b2, b3);
    const Ligne la = ligne_cote(a, a1, a2, a3);
    const Pt L{lb.p1.x - b.dou[0] * std::sin(lb.ang), lb.p1.y + b.dou[0] * std::cos(lb.ang)};
    return -std::sin(la.ang) * (L.x - la.p1.x) + std::cos(la.ang) * (L.y - la.p1.y);
}

// Merges b into a; 1 when they share a point, with a changed, else 0.
int fusionne(COTATION& a, ELT_COTATION* ea, const COTATION& b, ELT_COTATION* eb)
{
    // The shared point is replaced by b's other end, so the merged dimension spans both. The first
    // match wins.
    if (cmp_pts(ea[0], eb[0])) {
        ea[0] = eb[1];
        a.dou[0] = offset_sur_ligne(a, ea[0], ea[1], ea[2], b, eb[0], eb[1], eb[2]);
    } else if (cmp_pts(ea[0], eb[1])) {
        ea[0] = eb[0];
        // The first point is now b's own first point, so b's offset applies unchanged. In the two
        // cases below a keeps its first point, and so its offset.
        a.dou[0] = b.dou[0];
    } else if (cmp_pts(ea[1], eb[0])) {
        ea[1] = eb[1];
    } else if (cmp_pts(ea[1], eb[1])) {
        ea[1] = eb[0];
    } else {
        return 0;
    }
    // The record refers to its points through t0 and t1, so they must follow the swapped ends. The
    // code packs both kinds: 1 and 2 give 7912.
    a.t0 = ea[0].trip;
    a.t1 = ea[1].trip;
    a.typdef = 7900 + 10 * ea[0].typdef + ea[1].typdef;
    if (std::fabs(b.dou[1]) < std::fabs(a.dou[1]))
        a.dou[1] = b.dou[1];
    return 1;
}

}  // namespace

int cmp_pts(ELT_COTATION a, ELT_COTATION b)
{
    // Compares projected x and y separately, limits included; z is ignored.
    return std::fabs(a.fcaproj[0] - b.fcaproj[0]) <= tolC && std::fabs(a.fcaproj[1] - b.fcaproj[1]) <= tolC ? 1
                                                                                                          : 0;
}

int aligne_superpose_deux_cotes(int ref, int a_deplacer, int superpose)
{
    if (l_type(ref) != COTE_LIN || l_type(a_deplacer) != COTE_LIN)
        return 0;
    COTATION r{}, d{};
    ELT_COTATION r1, r2, r3, d1, d2, d3;
    if (int err = lit_histo_cote(ref, &r, &r1, &r2, &r3))
        return err;
    if (int err = lit_histo_cote(a_deplacer, &d, &d1, &d2, &d3))
        return err;
    const COTATION ancien = d;
    const Ligne lr = ligne_cote(r, r1, r2, r3), ld = ligne_cote(d, d1, d2, d3);
    const double cr = std::cos(lr.ang), sr = std::sin(lr.ang), cd = std::cos(ld.ang), sd = std::sin(ld.ang);
    const Pt L{lr.p1.x - r.dou[0] * sr, lr.p1.y + r.dou[0] * cr};
    const Pt M = ld.p1;
    const double dr[6] = {L.x, L.y, 0, L.x + cr, L.y + sr, 0};
    const double dd[6] = {M.x, M.y, 0, M.x - sd, M.y + cd, 0};
    double I[3] = {};
    // Dimensions measuring at right angles give parallel lines with no crossing. Leaving here
    // changes nothing, as no record has been written yet.
    if (dintd(dr, dd, I) != 0)
        return ERR_LIGNE_COTE;
    double extra = 0;
    if (superpose) {
        // The cross product tells on which side of the reference line the dimension now stands,
        // and the spacing is added on that side. At angle 0, with the reference line at y = 10, M
        // = (5,2), old offset 20 and spacing 7, e is (0,12) and the new offset is 8 + 7 = 15, a
        // line at y = 17.
        const Pt e{M.x - d.dou[0] * sd - I[0], M.y + d.dou[0] * cd - I[1]};
        extra = std::fabs(rstate[RS_DECALAGE_COTE]) * signe(cr * e.y - sr * e.x);
    }
    d.dou[0] = -sd * (I[0] - M.x) + cd * (I[1] - M.y) + extra;
    d.dou[1] = 0;
    COTATION a = ancien;
    return reecrit(a_deplacer, &d, &a);
}

int fusion_cotes(int fen, int a, int b)
{
    if (l_type(a) != COTE_LIN || l_type(b) != COTE_LIN || a == b)
        return FUSION_SANS_POINT;
    COTATION ca{}, cb{};
    ELT_COTATION ea[3], eb[3];
    if (int err = lit_histo_cote(a, &ca, &ea[0], &ea[1], &ea[2]))
        return err;
    if (int err = lit_histo_cote(b, &cb, &eb[0], &eb[1], &eb[2]))
        return err;
    // Copied before the merge alters ca, so that a failed rewrite can restore it.
    COTATION ancien = ca;
    if (!fusionne(ca, ea, cb, eb))
        return FUSION_SANS_POINT;
    trace(fen, a, true);
    trace(fen, b, true);
    if (int err = reecrit(a, &ca, &ancien)) {
        trace(fen, a, false);
        trace(fen, b, false);
        return err;
    }
    // Deleted only once the merged record is written and rebuilt, so a failure leaves both
    // dimensions in place.
    supprime_elt(b);
    trace(fen, a, false);
    return 0;
}

int cote_superpose(int nofo, int) { return cote_align_superpos(nofo); }

int cote_alignement(int nofo, int) { return cote_align_superpos(nofo); }

int cote_fusion(int nofo, int)
{
    allumefctm(nofo, istate[IS_COULEUR_FONCTION]);
    int a = -1, question = 1, fen = 0;
    for (;;) {
        int elt = -1, f = 0, suite = 0;
        const int r = pique_cote(nofo, question == 1 ? 0 : INVITE_FUSION, a, &elt, &f, &suite);
        if (r < 0)
            continue;
        if (r == 0) {
            if (suite == RETOUR) {
                question = 1;
                a = -1;
                continue;
            }
            return fin_commande(nofo, suite);
        }
        if (question == 1) {
            a = elt;
            fen = f;
            question = 2;
            continue;
        }
        sauv_bdd_dmoins(0, 0);
        const int err = fusion_cotes(fen, a, elt);
        if (err != 0) {
            // Nothing changed: no undo to record.
            annule_dmoins();
            // Having no common point ends the command without a message.
            if (err != FUSION_SANS_POINT)
                montre_erreur(err);
            return fin_commande(nofo, 0);
        }
        annule_dmoins();
        prep_dmoins(nofo, ANNULE_REECRIT, 0, 0);
        return fin_commande(nofo, nofo);
    }
}
