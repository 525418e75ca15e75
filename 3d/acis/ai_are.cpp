// Edges of a solid element as segments, arcs, circles and curves of the program, for the point
// routines, and the pick modifiers that name them.
#include "ai_are.h"
#include "ai_att.h"
#include "ai_pro.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "zvacis.h"
#include "zvco.h"

#include <cmath>
#include <utility>

namespace {

enum Forme { SEGMENT, CERCLE, ARC, COURBE_LIBRE };

void copie_pos(double* d, const position& p)
{
    if (!d) return;
    d[0] = p.x(), d[1] = p.y(), d[2] = p.z();
}

void copie3(double* d, const double* s)
{
    for (int i = 0; i < 3; ++i) d[i] = s[i];
}

// A scratch curve record, freed at the end of the reader that owns it.
struct CourbeLocale {
    COURBE c;
    CourbeLocale() { init_courbe(&c); }
    ~CourbeLocale()
    {
        if (c.adrpts || c.adrnod) libere_courbe(c);
    }
};

// The circle record through the three points of fca (the whole circle when plein).
int courbe_cercle(const double* fca, bool plein, COURBE* courbe)
{
    if (!courbe) return 0;
    double pts[9];
    for (int i = 0; i < 9; ++i) pts[i] = fca[i];
    const int r = chge_cercle_3d_nurbs(pts, plein ? 1 : 0, &courbe->adrpts, &courbe->nbp, &courbe->deg,
                                       &courbe->adrnod, &courbe->nbn);
    if (r != 0) return r;
    courbe->rat = 1;
    courbe->cas = courbe->nbn != 0 ? 4 : 2;
    return 0;
}

// The shape of an ellipse or free curve: its spline over [s, e] in the record, the box of the
// control points and the middle point in fca; *p1 at the ratio when asked, on the spline. The
// spline goes once the record is filled.
int lit_courbe_libre(const curve& eq, bool ellipse, double s, double e, double coef, double* p1, double* fca,
                     COURBE* courbe, cadre_api& cadre)
{
    double atteinte = 0;
    bs3_curve b = ellipse ? bs3_curve_make_ell(eq, s, e, 0, atteinte) : bs3_curve_make_cur(eq, s, e, 0, atteinte);
    if (cadre.erreur() != 0 || !b) {
        if (b) bs3_curve_delete(b);
        return 1;
    }
    if (coef > tolC) {
        const interval r = bs3_curve_range(b);
        copie_pos(p1, bs3_curve_position(r.start_pt() + (r.end_pt() - r.start_pt()) * coef, b));
    }
    CourbeLocale locale;
    COURBE* c = courbe ? courbe : &locale.c;
    transforme_bs3_courbe(b, c);
    c->rat = 1;
    bs3_curve_delete(b);
    // The conversion keeps its own frame: a record left empty is its failure.
    if (cadre.erreur() != 0 || !c->adrpts || c->nbp <= 0) return 1;
    if (fca) cal_max_min_liste_points(c->nbp, c->adrpts, 1, fca);
    return 0;
}

}  // namespace

int a6_decode_modificateur(int modifier, int* a, int* b)
{
    *a = modifier / 10;
    *b = modifier % 10;
    return 0;
}

int a6_lit_tous_modf(int elt, int arete, int bout, double coef, double* p1, double* p2, int* type, double* fca,
                     COURBE* courbe)
{
    BODY* b = corps_elt(elt);
    if (!b) return 1;
    ENTITY_LIST aretes;
    if (!api_get_edges(b, aretes).ok()) return 1;
    if (arete < 0 || arete >= aretes.count() || !aretes[arete]) return 1;
    EDGE* e = static_cast<EDGE*>(aretes[arete]);
    cadre_api cadre;
    CURVE* geo = e->geometry();  // none for a degenerate edge
    // No curve: nothing to read, unless the kit failed to say.
    if (!geo) return cadre.fin() != 0 ? 1 : 0;
    const interval plage = e->param_range();
    double s = plage.start_pt(), f = plage.end_pt();
    if (e->sense() == REVERSED) std::tie(s, f) = std::make_pair(-f, -s);
    const curve& eq = geo->equation();
    Forme forme;
    switch (eq.type()) {
    case 1: forme = SEGMENT; break;
    case 2:
        if (std::fabs(eq.radius_ratio() - 1) > tolC)
            forme = COURBE_LIBRE;
        else
            forme = std::fabs(f - s - 2 * piC) <= tolC ? CERCLE : ARC;
        break;
    case 11: forme = COURBE_LIBRE; break;
    default: return 1;
    }
    const position debut = eq.eval_position(s), fin = eq.eval_position(f);
    const position milieu = eq.eval_position((s + f) / 2);
    const position tiers = eq.eval_position(s + (f - s) / 3), deux_tiers = eq.eval_position(s + 2 * (f - s) / 3);
    if (cadre.erreur() != 0) return 1;
    // The far end of a whole circle is its point at two thirds, which is not its start.
    const position& autre = forme == CERCLE ? deux_tiers : fin;
    if (coef > tolC) {
        if (forme != COURBE_LIBRE) copie_pos(p1, eq.eval_position(s + (f - s) * coef));
    } else if (bout == 0 || bout == 1) {
        copie_pos(p1, debut);
        copie_pos(p2, autre);
    } else if (bout == 2) {
        copie_pos(p1, autre);
        copie_pos(p2, debut);
    }
    // The coordinate array of an element of the edge's shape, and its type code, by shape.
    const position zero(0, 0, 0);
    const position* trois[4][3] = {
        {&debut, &fin, &zero}, {&deux_tiers, &debut, &tiers}, {&fin, &debut, &milieu}, {&debut, &fin, &milieu}};
    constexpr int codes[4] = {2, 66, 63, 103};
    double t[9];
    for (int k = 0; k < 3; ++k) copie_pos(t + 3 * k, *trois[forme][k]);
    const int code = codes[forme];
    int r = 0;
    if (forme == CERCLE || forme == ARC)
        r = courbe_cercle(t, forme == CERCLE, courbe);
    else if (forme == COURBE_LIBRE)
        r = lit_courbe_libre(eq, eq.type() == 2, s, f, coef, p1, t, courbe, cadre);
    if (cadre.fin() != 0) return 1;
    if (type) *type = code;
    if (fca)
        for (int i = 0; i < 9; ++i) fca[i] = t[i];
    return r;
}

int a6_lit_type(int elt, int modif, int* type)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    double p1[3], p2[3], fca[9];
    return a6_lit_tous_modf(elt, arete, bout, -1, p1, p2, type, fca, nullptr);
}

int a6_lit_modf(int elt, int modif, double* p1, double* p2)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    int type = 0;
    double fca[9];
    return a6_lit_tous_modf(elt, arete, bout, -1, p1, p2, &type, fca, nullptr);
}

int a6_lit_fca(int elt, int modif, int* type, double* fca)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    double p1[3], p2[3];
    return a6_lit_tous_modf(elt, arete, 0, -1, p1, p2, type, fca, nullptr);
}

int a6_lit_elt(int elt, int modif, int* type, double* fca, COURBE* courbe)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    double p1[3], p2[3];
    return a6_lit_tous_modf(elt, arete, 0, -1, p1, p2, type, fca, courbe);
}

int a6_lit_extrema_eltgeo(double* fca, int modif, int elt)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    double p1[3], p2[3];
    int type = 0;
    for (int i = 0; i < 3; ++i) p1[i] = fca[i], p2[i] = fca[3 + i];
    const int r = a6_lit_tous_modf(elt, arete, bout, -1, p1, p2, &type, fca, nullptr);
    copie3(fca, p1);
    copie3(fca + 3, p2);
    return r;
}

int a6_point_coef(int elt, int modif, double coef, double* pt)
{
    int arete = 0, bout = 0;
    a6_decode_modificateur(modif, &arete, &bout);
    double p2[3], fca[9];
    int type = 0;
    return a6_lit_tous_modf(elt, arete, bout, coef, pt, p2, &type, fca, nullptr);
}

int a6_lit_ordre(int elt, int arete, double* p1, double* p2)
{
    int type = 0;
    double fca[9];
    return a6_lit_tous_modf(elt, arete, 0, -1, p1, p2, &type, fca, nullptr);
}

int a6_recode_modf(int elt, int arete, const double* pt, int* modif)
{
    *modif = arete * 10;
    double p1[3], p2[3];
    const int r = a6_lit_ordre(elt, arete, p1, p2);
    if (r != 0) return r;
    double d = 0;
    for (int i = 0; i < 3; ++i) d += (p2[i] - pt[i]) * (p2[i] - pt[i]);
    if (d < tolC * tolC) *modif += 1;
    return 0;
}

int a6_lit_nb_arete(int elt)
{
    BODY* b = corps_elt(elt);
    if (!b) return 0;
    ENTITY_LIST aretes;
    if (!api_get_edges(b, aretes).ok()) return 0;
    return aretes.count();
}
