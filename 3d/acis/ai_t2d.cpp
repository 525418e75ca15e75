// Wire elements of the piece from the edges of a solid: segments, arcs, circles and curves,
// drawn at once and kept after the solid.
#include "agc_dia.h"
#include "ai_att.h"
#include "ai_pro.h"
#include "ba_cal.h"
#include "ba_dra.h"
#include "ba_sta.h"
#include "bd_cou.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "bd_pla.h"
#include "zvacis.h"
#include "zvco.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr int ECHEC_KIT = 1, TABLE_PLEINE = 6, COURBE_REFUSEE = 324;
constexpr int SEGMENT = 2, ARC = 63, CERCLE = 66, SPLINE = 103;

void copie_pos(double* d, const position& p)
{
    d[0] = p.x(), d[1] = p.y(), d[2] = p.z();
}

// What one edge becomes: its type, coordinate array and, but for a segment, its curve record,
// which is freed unless an element took it over.
struct Fil {
    int type = 0, nbpts = 0;
    double pts[9] = {};
    COURBE courbe;
    bool a_courbe = false;
    Fil() { init_courbe(&courbe); }
    ~Fil()
    {
        if (a_courbe && (courbe.adrpts || courbe.adrnod)) libere_courbe(courbe);
    }
    Fil(const Fil&) = delete;
    Fil& operator=(const Fil&) = delete;
};

// The circle or arc through its three points; 0 or the conversion's code.
int convertit_cercle(const curve& eq, double s, double f, bool projette, Fil& fil)
{
    const bool plein = std::fabs(f - s - 2 * piC) <= tolC;
    // Ordered: the end (two thirds round a full circle), the start, the middle (one third).
    const double t[3] = {plein ? s + 2 * (f - s) / 3 : f, s, plein ? s + (f - s) / 3 : (s + f) / 2};
    for (int k = 0; k < 3; ++k) copie_pos(fil.pts + 3 * k, eq.eval_position(t[k]));
    if (projette) proj_3d(3, fil.pts);
    fil.type = plein ? CERCLE : ARC;
    fil.nbpts = 3;
    fil.a_courbe = true;
    COURBE& c = fil.courbe;
    const int r = chge_cercle_3d_nurbs(fil.pts, plein ? 1 : 0, &c.adrpts, &c.nbp, &c.deg, &c.adrnod, &c.nbn);
    if (r != 0) return r;
    c.rat = 1;
    c.cas = c.nbn != 0 ? 4 : 2;
    return 0;
}

// An ellipse or any other curve as the kit's spline over the range, made a curve record; its
// box in the coordinate array. 0, or 1 when the kit gave no spline.
int convertit_courbe(const curve& eq, bool ellipse, double s, double f, bool projette, Fil& fil, cadre_api& cadre)
{
    double atteinte = 0;
    bs3_curve b = ellipse ? bs3_curve_make_ell(eq, s, f, 0, atteinte) : bs3_curve_make_cur(eq, s, f, 0, atteinte);
    if (!b || cadre.erreur() != 0) {
        if (b) bs3_curve_delete(b);
        return ECHEC_KIT;
    }
    fil.a_courbe = true;
    COURBE& c = fil.courbe;
    transforme_bs3_courbe(b, &c);
    bs3_curve_delete(b);
    if (cadre.erreur() != 0 || !c.adrpts || c.nbp <= 0) return ECHEC_KIT;
    c.rat = 1;
    if (projette)
        // The points are weighted: the frame moves the point itself, the weight stays.
        for (int i = 0; i < c.nbp; ++i) {
            double* p = c.adrpts + 4 * i;
            const double w = std::fabs(p[3]) > tolmC ? p[3] : 1.0;
            double q[3] = {p[0] / w, p[1] / w, p[2] / w};
            proj_3d(1, q);
            for (int k = 0; k < 3; ++k) p[k] = q[k] * w;
        }
    cal_max_min_liste_points(c.nbp, c.adrpts, 1, fil.pts);
    fil.type = SPLINE;
    fil.nbpts = 2;
    return 0;
}

// The edge converted, nothing added yet. 0 with fil.type set, 0 with fil.type 0 for an edge to
// pass over, or the error code.
int convertit_arete(EDGE* e, bool projette, Fil& fil, cadre_api& cadre)
{
    CURVE* geo = e->geometry();  // none for a degenerate edge
    if (!geo) return 0;
    double s = e->start_param(), f = e->end_param();
    if (e->sense() == REVERSED) std::tie(s, f) = std::make_pair(-f, -s);
    const curve& eq = geo->equation();
    switch (eq.type()) {
    case 1:
        copie_pos(fil.pts, eq.eval_position(s));
        copie_pos(fil.pts + 3, eq.eval_position(f));
        if (projette) proj_3d(2, fil.pts);
        fil.type = SEGMENT;
        fil.nbpts = 2;
        return cadre.erreur() != 0 ? ECHEC_KIT : 0;
    case 2:
        if (std::fabs(eq.radius_ratio() - 1) <= tolC) {
            const int r = convertit_cercle(eq, s, f, projette, fil);
            return cadre.erreur() != 0 ? ECHEC_KIT : r;
        }
        return convertit_courbe(eq, true, s, f, projette, fil, cadre);
    case 11: return convertit_courbe(eq, false, s, f, projette, fil, cadre);
    default: std::printf("Default Curve\n"); return 0;
    }
}

// The element of a converted edge, on the solid's plane in the current layer, colour and line
// style, entered in the display cache and drawn. 0, 6 or 324 (the element taken back).
int ajoute_fil(Fil& fil, int plan)
{
    const int n = aj_bdd_elt();
    if (n < 1) return TABLE_PLEINE;
    if (fil.a_courbe) {
        cre_cou(n);
        fil.courbe.nb = istate[IS_NB_COURBES];
        if (e_struct_courbe(&fil.courbe, n) == 0) {
            sup_bdd_elt(n);
            return COURBE_REFUSEE;
        }
        // The element owns the arrays now.
        fil.a_courbe = false;
    }
    e_tabfca(3, fil.nbpts, fil.pts, n);
    e_plan(plan, n);
    e_type(fil.type, n);
    e_couche(istate[IS_COUCHE], n);
    e_color(istate[IS_COULEUR], n);
    e_trait(istate[IS_TRAIT], n);
    e_exis(n);
    traitebdddra(n);
    agt_trace_elt(n);
    return 0;
}

}  // namespace

int a6_transf_body_2d(int elt, int arete)
{
    const int plan = l_plan(elt);
    BODY* b = corps_elt(elt);
    if (!b) return 1;
    int err = 0;
    const bool projette = validite_projection(istate[IS_PLAN_ACTIF], plan, &err) != 0;
    if (err != 0) return err;
    ENTITY_LIST aretes;
    if (!api_get_edges(b, aretes).ok()) return 1;
    const bool toutes = bstate[BS_TOUTES_ARETES] != 0;
    if (!toutes && (arete < 0 || arete >= aretes.count())) return 1;
    const int premiere = toutes ? 0 : arete, derniere = toutes ? aretes.count() - 1 : arete;
    cadre_api cadre;
    for (int i = premiere; i <= derniere && err == 0; ++i) {
        Fil fil;
        err = convertit_arete(static_cast<EDGE*>(aretes[i]), projette, fil, cadre);
        if (err == 0 && fil.type != 0) err = ajoute_fil(fil, plan);
        // A kit error ends the run: it is not a success.
        if (err == 0 && cadre.erreur() != 0) err = ECHEC_KIT;
    }
    if (cadre.fin() != 0 && err == 0) err = ECHEC_KIT;
    return err;
}
