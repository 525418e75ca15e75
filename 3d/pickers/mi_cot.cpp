// Dimension pickers: the dimension of the command's work record built with the cursor as its
// missing reference, the leader of a fillet or diameter dimension, the text frame of a
// dimension, and the two segments from two picked points.
#include "zvmi.h"
#include "mi_int.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ba_cal.h"
#include "ba_cot.h"
#include "ba_mon.h"
#include "ba_sta.h"
#include "ba_trc.h"
#include "bd_max.h"
#include "ge_cot.h"
#include "ge_cot11.h"
#include "ge_cotang.h"
#include "ge_cotaut.h"
#include "ge_cotaxe.h"
#include "ge_cotdia.h"
#include "ge_cotlin.h"
#include "ge_cotpro.h"
#include "ge_prj.h"
#include "gr_ent.h"
#include "gr_fen.h"
#include "gr_gfx.h"
#include "gr_sym.h"

namespace {

char texte_mire[80];

// The cursor Pp as the reference of kind typdef in plane w.
ELT_COTATION reference_curseur(const MireCtx& c, int typdef)
{
    ELT_COTATION e;
    initialise_elt_cotation(&e);
    e.typdef = typdef;
    e.nplan = c.w;
    std::memcpy(e.trip.pt, c.P, sizeof c.P);
    std::memcpy(e.fcaproj, c.P, sizeof c.P);
    return e;
}

// Builds and draws the dimension of scot; its arrays live only for this call.
template <class Construit>
void trace_cote(const MireCtx& c, COTATION& s, Construit construit)
{
    if (alloc_fca_cote(&s) == 0 && construit() == 0)
        plcote(c.fen, s.nplan, s.fca, s.nom_font, s.nb_seg, s.tab_seg, s.nb_arc, s.tab_arc, s.nb_pnt, s.tab_pnt,
               s.tab_reel, reinterpret_cast<unsigned char*>(s.tab_bit), s.tab_ch80,
               reinterpret_cast<char(*)[20]>(s.tab_ch20));
    desalloc_fca_cote(&s);
}

// The cursor into the record's slot, the record refreshed and its history recomputed, then the
// dimension drawn; a failed history draws nothing.
template <class Rec, class Maj, class Histo, class Construit>
void cote_record(const MireCtx& c, Rec* r, ELT_COTATION& slot, int typdef, Maj maj, Histo histo, Construit construit)
{
    slot = reference_curseur(c, typdef);
    maj(r);
    if (histo(r, c.fen, istate[IS_PLAN_ACTIF]) != 0) return;
    trace_cote(c, r->scot, [&] { return construit(r); });
}

bool construit_dimension(int t)
{
    return t == 145 || t == 147 || t == 148 || t == 152 || t == 201 || t == 167 || t == 168 || t == 203 || t == 172;
}

// The dimension of the work record at ptr, its slot given the cursor.
void dimension(const MireCtx& c)
{
    char* p = mactuel.ptr;
    const int t = mactuel.t;
    if (!p) return;
    switch (t) {
    case 145:
    case 147: {
        auto* r = reinterpret_cast<COTATION_LIN*>(p);
        cote_record(c, r, r->elt[3], 2, maj_state_cote_lin, cree_historique_cote_lin,
                    [](COTATION_LIN* q) { return construit_cote_lin(&q->scot, q->elt[0], q->elt[1], q->elt[2]); });
        return;
    }
    case 148:
    case 152:
    case 201: {
        auto* r = reinterpret_cast<COTATION_DIAM_CONGE*>(p);
        cote_record(c, r, r->elt[t == 201 ? 2 : 1], 1, maj_state_cote_diam_conge, cree_historique_cote_diam_conge,
                    [](COTATION_DIAM_CONGE* q) { return construit_cote_diam_conge(&q->scot, q->elt[0]); });
        return;
    }
    case 167:
    case 168: {
        auto* r = reinterpret_cast<COTATION_ANGLE*>(p);
        cote_record(c, r, r->elt[3], 1, maj_state_cote_angle, cree_historique_cote_angle,
                    [](COTATION_ANGLE* q) { return construit_cote_angle(&q->scot, q->elt[0], q->elt[1], q->elt[2]); });
        return;
    }
    case 203: {
        auto* r = reinterpret_cast<COTATION_AXIALE*>(p);
        cote_record(c, r, r->elt[2], 2, maj_state_cote_axe, cree_historique_cote_axe,
                    [](COTATION_AXIALE* q) { return construit_cote_axe(&q->scot, q->elt[0], q->elt[1]); });
        return;
    }
    case 172: {
        auto* r = reinterpret_cast<COTATION_PROFIL*>(p);
        cote_record(c, r, r->elt, 2, maj_state_cote_pro, cree_historique_cote_pro,
                    [](COTATION_PROFIL* q) { return construit_cote_pro(&q->scot); });
        return;
    }
    default:
        return;
    }
}

// 173: the segment of the two picked points (given in the plane of the earlier picks), a hexagon
// on the first, and the first to the cursor; false when the points cannot be carried into w.
bool deux_segments(const MireCtx& c)
{
    double paire[6];
    if (validite_point(c.w, mactuel.fen, 2, mactuel.e1, paire) == 0) return false;
    trace_segment_mire(c, paire, paire + 3);
    xhexa(paire[0], paire[1]);
    trace_segment_mire(c, paire, c.P);
    return true;
}

// 200: the leader of the fillet or diameter dimension of the arc in e1 towards the cursor.
void attache_conge(const MireCtx& c)
{
    const int genre = int(mactuel.e1[2]);
    double anglec = 0, dx = 0;
    if (calcul_ang_diam_conge(genre, mactuel.e1, 0, c.P[0], c.P[1], &anglec, &dx) != 1) return;
    double s[9] = {0};
    struct_ang_conge(genre, mactuel.e1, 0, &anglec, 0, dx, s);
    s[2] = s[5] = rstate[RS_ALTITUDE];
    plelement(2, c.fen, c.w, s, texte_mire);
}

// 202, 204, 205: the frame of the text of length e3[0] at the cursor and its dimension line.
void cadre_texte(const MireCtx& c)
{
    const double pi = piC;
    double a = 0;
    switch (mactuel.t) {
    case 204: a = 0; break;
    case 205: a = pi / 2; break;
    default:
        switch (istate[IS_CAS_COTE_REFERENCE]) {
        case 2: a = 0; break;
        case 3: a = pi / 2; break;
        case 4: a = mactuel.e2[0]; break;
        case 5: a = mactuel.e2[0] + pi / 2; break;
        default: a = determine_cas_cote(mactuel.e1, c.P[0], c.P[1]) == 1 ? pi / 2 : 0; break;
        }
    }
    if (a > pi / 2 && a < 3 * pi / 2) a += pi;
    const double L = mactuel.e3[0], h = rstate[RS_HAUTEUR_TEXTE_COTE], z = rstate[RS_ALTITUDE];
    double cadre[9] = {0};
    struct_cadre_text(c.P[0], c.P[1], a, L, h, 0, cadre);
    cadre[2] = cadre[5] = cadre[8] = z;
    plelement(9, c.fen, c.w, cadre, texte_mire);
    const double u[2] = {std::cos(a), std::sin(a)};
    const double v[2] = {std::cos(a + pi / 2), std::sin(a + pi / 2)};
    const double o = rstate[RS_DECALAGE_TEXTE_COTE];
    const double b = std::fabs(o) < tolmC ? 0 : o < 0 ? o - h / 2 : o + h / 2;
    auto point = [&](double sv, double su, double* q) {
        q[0] = c.P[0] - sv * v[0] + su * u[0];
        q[1] = c.P[1] - sv * v[1] + su * u[1];
        q[2] = z;
    };
    double p[3], q[3];
    if (b == 0) {
        point(0, -2 * L, p), point(0, -L / 2, q), trace_segment_mire(c, p, q);
        point(0, 2 * L, p), point(0, L / 2, q), trace_segment_mire(c, p, q);
    } else {
        point(b, -2 * L, p), point(b, 2 * L, q), trace_segment_mire(c, p, q);
    }
}

}  // namespace

int mirec3d(double* x, double* y, int fen)
{
    MireCtx c;
    prepare_mire_3d(c, fen);
    if (fen < 1 || fen >= NB_FENETRES_STATE) return 0;
    const int t = mactuel.t;
    const bool figure = t == 173 || t == 200 || t == 202 || t == 204 || t == 205;
    const bool cote = construit_dimension(t);
    if (!figure && !cote && !bstate[BS_AFFICHAGE_COORDONNEES] && !bstate[BS_GRILLE]) return 0;
    if (!projette_mire_3d(c, *x, *y, rstate[RS_ALTITUDE])) return 0;
    if (cote) dimension(c);
    if (t == 173 && !deux_segments(c)) {
        fin_mire(c);
        return 0;
    }
    if (t == 200) attache_conge(c);
    if (t == 202 || t == 204 || t == 205) cadre_texte(c);
    // The figure follows the raw cursor; the snap comes after it.
    affiche_mire(c.k, figure || cote ? 2 : 1, &c.P[0], &c.P[1]);
    if (bstate[BS_GRILLE]) retour_mire(c, c.P, x, y);
    fin_mire(c);
    return 0;
}

int mirecot(double*, double*, int)
{
    printf("Ancienne fonction 'mirecot' appelee !! \n");
    return 0;
}
