// Interim bodies of services whose owners are not written yet, each listed in doc/interim.md
// with its owner; each goes when its owner arrives.
#include "ap_cmd.h"
#include "ba_interim.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "zvco.h"
#include "ba_asc.h"
#include "ba_dem.h"
#include "ba_fca.h"
#include "ba_dra.h"
#include "ge_blo.h"
#include "zvacis.h"
#include "ge_tgt.h"
#include "zvsu.h"
#include "zvogl.h"
#include "zvlwk.h"
#include "zvgda.h"
#include "ge_man.h"
#include "ge_pla.h"
#include "ge_txt.h"
#include "ge_hac.h"

#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>

// Interim commands of the curve library until it is written; listed in doc/interim.md.
// Reached by the call tables: not handled yet; each notes its call in the journal and gives 0.
int casse_courbe(int, int) { return interim_commande("casse_courbe"); }
int change_type_courbe(int, int) { return interim_commande("change_type_courbe"); }
int courbe_parallele_modif(int, int) { return interim_commande("courbe_parallele_modif"); }
int cree_courbe_isoparam(int, int) { return interim_commande("cree_courbe_isoparam"); }
int cree_courbe_parallele(int, int) { return interim_commande("cree_courbe_parallele"); }
int cree_ellipse(int, int) { return interim_commande("cree_ellipse"); }
int cree_raccord_bezier(int, int) { return interim_commande("cree_raccord_bezier"); }
int cree_raccord_courbe(int, int) { return interim_commande("cree_raccord_courbe"); }
int dep_pole_courbe_carreau(int, int) { return interim_commande("dep_pole_courbe_carreau"); }
int ellipsemodif(int, int) { return interim_commande("ellipsemodif"); }
int exec_calc_rac_bezier(int, int) { return interim_commande("exec_calc_rac_bezier"); }
int exec_calc_rac_courbe(int, int) { return interim_commande("exec_calc_rac_courbe"); }
int exec_chge_cercle_bspline(int, int) { return interim_commande("exec_chge_cercle_bspline"); }
int exec_courbe_isoparam(int, int) { return interim_commande("exec_courbe_isoparam"); }
int exec_courbe_parallele(int, int) { return interim_commande("exec_courbe_parallele"); }
int exec_ellipse(int, int) { return interim_commande("exec_ellipse"); }
int exec_incre_nb_pole(int, int) { return interim_commande("exec_incre_nb_pole"); }
int exec_limi_rac_courbe(int, int) { return interim_commande("exec_limi_rac_courbe"); }
int man_point_courbe(int, int) { return interim_commande("man_point_courbe"); }
int modif_prec_tracer_bezier(int, int) { return interim_commande("modif_prec_tracer_bezier"); }
int moni_chge_cercle_bspline(int, int) { return interim_commande("moni_chge_cercle_bspline"); }
int moni_incre_nb_pole(int, int) { return interim_commande("moni_incre_nb_pole"); }
int visu_decoupe_courbe(int, int) { return interim_commande("visu_decoupe_courbe"); }

// Interim curve services until the curve library is written: Bezier curves (kinds 1 and 2)
// only. A Bezier segment is already its own decomposition, and one segment joins into a spline
// of one span; longer splines are not split or joined yet.
namespace {

bool bezier(int cas) { return cas == 1 || cas == 2; }

// Value at t of the Bezier polynomial of n + 1 points of dimension 3 (de Casteljau).
void casteljau(std::vector<double> p, int n, double t, double* r)
{
    for (int k = n; k > 0; k--)
        for (int i = 0; i < k; i++)
            for (int d = 0; d < 3; d++)
                p[3 * i + d] = (1 - t) * p[3 * i + d] + t * p[3 * (i + 1) + d];
    for (int d = 0; d < 3; d++)
        r[d] = n >= 0 ? p[d] : 0.0;
}

std::vector<double> differences(const std::vector<double>& p, int n)
{
    std::vector<double> q(3 * (size_t)std::max(n, 1));
    for (int i = 0; i < n; i++)
        for (int d = 0; d < 3; d++)
            q[3 * i + d] = n * (p[3 * (i + 1) + d] - p[3 * i + d]);
    return q;
}

void vectoriel(const double* a, const double* b, double* c)
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double norme(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// A copy of the curve owning new arrays of the same counts; false when memory runs out.
bool copie(const COURBE& c, COURBE* d)
{
    *d = c;
    d->adrpts = nullptr;
    d->adrnod = nullptr;
    if (!alloue_adpts_cou(c.nbp, c.rat, &d->adrpts))
        return false;
    std::memcpy(d->adrpts, c.adrpts, sizeof(double) * (size_t)(c.rat + 3) * c.nbp);
    if (c.nbn > 0) {
        if (!alloue_adnod_cou(c.nbn, &d->adrnod)) {
            desalloue_adpts_cou(c.nbp, c.rat, d->adrpts);
            return false;
        }
        std::memcpy(d->adrnod, c.adrnod, sizeof(double) * (size_t)c.nbn);
    }
    return true;
}

}  // namespace

int triedre_frenet(double* poles, int npoles, int, double*, int, int cas, double t, double* point,
                   double* d1, double* d2, double* repere, int* degenere)
{
    *degenere = 0;
    if (cas != 1 || npoles < 2 || !poles)
        return 0;
    const int n = npoles - 1;
    std::vector<double> p(poles, poles + 3 * (size_t)npoles);
    casteljau(p, n, t, point);
    std::vector<double> q = differences(p, n);
    casteljau(q, n - 1, t, d1);
    if (n >= 2)
        casteljau(differences(q, n - 1), n - 2, t, d2);
    else
        d2[0] = d2[1] = d2[2] = 0.0;
    const double l = norme(d1);
    if (l <= tolmC)
        return 0;
    double* nn = repere;
    double* b = repere + 3;
    double* tt = repere + 6;
    for (int d = 0; d < 3; d++)
        tt[d] = d1[d] / l;
    vectoriel(d1, d2, b);
    const double lb = norme(b);
    if (lb <= tolmC * l) {
        *degenere = 1;
        for (int d = 0; d < 3; d++)
            nn[d] = b[d] = 0.0;
        return 1;
    }
    for (int d = 0; d < 3; d++)
        b[d] /= lb;
    vectoriel(b, tt, nn);
    return 1;
}

int decompose_courbe(COURBE c, int, COURBE** segments, int* nb)
{
    *segments = nullptr;
    *nb = 0;
    if (c.cas < 1 || c.cas > 4)
        return -1;
    if (!bezier(c.cas))
        return 0;
    auto* s = static_cast<COURBE*>(mallocC(sizeof(COURBE)));
    if (!s)
        return 0;
    if (!copie(c, s)) {
        freeC(s, sizeof(COURBE));
        return 0;
    }
    *segments = s;
    *nb = 1;
    return 1;
}

int recompose_courbe(COURBE* segments, int nb, COURBE* c)
{
    init_courbe(c);
    if (nb < 1 || !segments || segments[0].cas < 1 || segments[0].cas > 4)
        return -1;
    if (nb != 1 || !bezier(segments[0].cas) || segments[0].nbp < 2)
        return 1;
    const COURBE& s = segments[0];
    COURBE r = s;
    r.adrnod = nullptr;
    r.nbn = 0;
    if (!copie(r, c))
        return 1;
    // One span: the degree's multiplicity of 0 then of 1.
    const int ordre = s.nbp;
    if (!alloue_adnod_cou(2 * ordre, &c->adrnod)) {
        desalloue_adpts_cou(c->nbp, c->rat, c->adrpts);
        init_courbe(c);
        return 1;
    }
    for (int i = 0; i < 2 * ordre; i++)
        c->adrnod[i] = i < ordre ? 0.0 : 1.0;
    c->nbn = 2 * ordre;
    c->deg = ordre - 1;
    c->cas = s.cas + 2;
    return 0;
}

// Interim conversion of a 3D arc or circle into a NURBS curve and canonical-form filler of
// curves, until the curve library writes them; listed in doc/interim.md.
// Nothing is converted: 1, and nothing handed out.
int chge_cercle_3d_nurbs(const double*, int, double** pts, int* nbp, int* deg, double** noeuds, int* nbn)
{
    *pts = nullptr;
    *noeuds = nullptr;
    *nbp = *deg = *nbn = 0;
    return 1;
}

// Nothing is filled; the call is noted in the start-up journal.

// Interim display polylines of curves and of arcs and circles in space until the curve library
// has them: nothing to draw.

// Interim bodies of the curve extremity readers: no curve is read (71, points untouched).
int lit_extrema_courbe(double*, int) { return 71; }
int lit_extrema_courbe_grp(double*, int, int) { return 71; }

// Interim curve subdivision: the curve library is not written yet; no curve is subdivided (1,
// nothing handed out).
int segmente_courbe(int, COURBE, int, double, int* count, double**)
{
    *count = 0;
    return 1;
}

// Interim panel transfers of curves: nothing changes.
int affecte_state_courbe_parallele(int) { return 0; }
int reinjecte_state_courbe_parallele(int) { return 0; }
int affecte_state_ellipse(int) { return 0; }
int reinjecte_state_ellipse(int) { return 0; }

// Interim body of the extremes of a curve: the curve library is not written yet, nothing is
// computed (1) and the lists stay empty.
int extrima_courbe(double*, int, int, double*, int, int, LD* ld, double*, double*, double*, double*)
{
    for (int i = 0; i < 3; i++) ld[i] = LD{0, nullptr};
    return 1;
}

// Interim Frenet frame of a curve end: no frame is given, so a Frenet plane is refused.
int frenet_extremite(int, int, int, double*, double*, double*, double*, int) { return 0; }

// Interim body of the arc to NURBS conversion: an arc or circle stays what it is.
int courbe_cercle_3d(int type, int, int, double*, int*, double** liste, int* nbr_point, int* degre,
                     double** noeud, int* nbr_noeud, int* nurbs)
{
    if (type != 3 && type != 6 && type != 1013 && type != 63 && type != 66)
        return 0;
    *liste = nullptr;
    *noeud = nullptr;
    *nbr_point = 0;
    *nbr_noeud = 0;
    *degre = 0;
    *nurbs = type;
    return 1;
}
