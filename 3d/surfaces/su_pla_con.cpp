// Border continuity check: two surfaces walked along a chosen border of each by equal arc
// lengths, with the gap and the angles between their normals and derivatives.
#include "gr_ent.h"
#include "su_pla.h"

#include <cmath>
#include <cstring>
#include <string>

#include "agc_bdd.h"
#include "agc_dia.h"
#include "agc_pro.h"
#include "ba_cal.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "su_cal_f.h"
#include "su_cmd_int.h"
#include "zvco.h"
#include "zvsu.h"

namespace {

// PAS_MARCHE_FIN is a step number of the dialogue below, not a walking increment. It lies outside
// the 1 to 3 and 11 to 13 used for the two surfaces.
constexpr int GROUPE = 4, FILTRE_SURFACE = 61, PAS_MARCHE_FIN = 99;
// Parameter increment of the walk. A whole border from 0 to 1 takes about 10000 curve evaluations,
// whatever its length.
constexpr double PAS_MARCHE = 0.0001;

// One surface during a check: its walking parameter (0 u, 1 v), the current (u, v), the step
// sign, and its border curve.
struct Bord {
    // Index in uv of the parameter that moves; uv[1 - indice] stays at 0 or 1 for the whole walk.
    int indice = 0;
    double uv[2] = {0, 0};
    double signe = 1;
    // Holds the point and node arrays obtained from isoparam, which libere must give back.
    COURBE k{};
    double longueur = 0;
};

// Borders 1 and 2 are v = 0 and v = 1, walked in u; 3 and 4 are u = 0 and u = 1, walked in v. A
// negative number walks the border backwards from parameter 1: -4 gives indice 1, signe -1 and a
// start at (1, 1), heading for (1, 0).
void depart(int bord, Bord* b)
{
    const int n = std::abs(bord);
    b->indice = n <= 2 ? 0 : 1;
    const double fixe = n == 1 || n == 3 ? 0 : 1;
    b->signe = bord < 0 ? -1 : 1;
    b->uv[1 - b->indice] = fixe;
    b->uv[b->indice] = bord < 0 ? 1 : 0;
}

// freeC is given the size in bytes, so it is rebuilt from the curve: four doubles a point for cas
// 2 and 4, three otherwise. Four points of cas 2 make 4 * 4 * 8 = 128 bytes. Null arrays are
// skipped, so a border whose curve was never built can be passed too.
void libere(Bord& b)
{
    const int w = b.k.cas == 2 || b.k.cas == 4 ? 4 : 3;
    if (b.k.adrpts) freeC(b.k.adrpts, unsigned(sizeof(double) * w * b.k.nbp));
    if (b.k.adrnod) freeC(b.k.adrnod, unsigned(sizeof(double) * b.k.nbn));
    b.k.adrpts = b.k.adrnod = nullptr;
}

// Needs depart first, since the fixed parameter is read from uv. Returns 0 when the curve and its
// length are ready. The arrays stay in b->k even on failure, and the caller releases them.
int courbe_bord(const CARREAU& c, Bord* b)
{
    const double fixe = b->uv[1 - b->indice];
    init_courbe(&b->k);
    int r = isoparam(c, b->indice, fixe, 0.0, 1.0, rstate[RS_TOLERANCE_COURBE], &b->k.adrpts, &b->k.nbp, &b->k.deg, &b->k.adrnod,
                     &b->k.nbn, &b->k.cas);
    // An isoparam that reports success but gives no points is turned into error 100, so the length
    // is never computed on a null array.
    if (r != 0 || !b->k.adrpts) return r ? r : 100;
    b->k.rat = b->k.cas == 2 || b->k.cas == 4;
    return calcul_longueur_courbe(b->k.adrpts, b->k.nbp, b->k.deg, b->k.adrnod, b->k.nbn, b->k.cas, 0, 1.0,
                                  &b->longueur);
}

void point_bord(const Bord& b, double t, double* p)
{
    pt_courbe(b.k.adrpts, b.k.nbp, b.k.deg, b.k.adrnod, b.k.nbn, b.k.cas, t, p);
}

// Advances each surface's walking parameter by the arc length `longueur` along its border
// curve; 1 when either border reached an end.
int progresse_sur_carreau(Bord* b, double longueur)
{
    // Set by one border without stopping the loop, so the other still makes its own advance and
    // both positions belong to the same step.
    int fin = 0;
    for (int i = 0; i < 2; i++) {
        double t = b[i].uv[b[i].indice], p[3], q[3], parcouru = 0;
        point_bord(b[i], t, p);
        while (parcouru < longueur) {
            t += b[i].signe * PAS_MARCHE;
            // Within tolmC of an end the parameter is set to exactly 1 or 0, so the last sample
            // lies on the corner. The distance covered may then be shorter than asked.
            if (t + tolmC > 1) {
                t = 1, fin = 1;
                break;
            }
            if (t - tolmC < 0) {
                t = 0, fin = 1;
                break;
            }
            point_bord(b[i], t, q);
            // Arc length is approximated by the sum of the chords. The walk stops at the first
            // increment that reaches the length, so it can overshoot by part of a chord, which is
            // not carried over to the next call.
            parcouru += std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]);
            std::memcpy(p, q, sizeof p);
        }
        b[i].uv[b[i].indice] = t;
    }
    return fin;
}

// The angle in degrees of a from b in the plane through the origin, a and b; 0 when there is
// no such plane or a lies along b.
double angle_vecteurs(const double* a, const double* b)
{
    const double o[3] = {0, 0, 0};
    double m[12], mi[12], x[3];
    int err = 0;
    if (!matrice_plan_3pts_3d(o, a, b, m)) return 0;
    mat_moins1(m, mi, &err);
    if (err) return 0;
    mat_coo(mi, a, x);
    // With both plane coordinates within tolmC of zero there is no direction to measure, and angle
    // is not called.
    if (std::fabs(x[0]) > tolmC || std::fabs(x[1]) > tolmC) return angle(x[0], x[1]) * 180 / piC;
    return 0;
}

// The first index is the surface, the second the coordinate. Du and Dv keep their raw lengths; N
// is their cross product, brought to unit length when possible.
struct Evaluation {
    double P[2][3], Du[2][3], Dv[2][3], N[2][3];
};

void evalue(const CARREAU* c, const Bord* b, Evaluation* e)
{
    for (int s = 0; s < 2; s++) {
        point_carreau(c[s], b[s].uv[0], b[s].uv[1], e->P[s]);
        point_derivee_u(c[s], b[s].uv[0], b[s].uv[1], e->Du[s]);
        point_derivee_v(c[s], b[s].uv[0], b[s].uv[1], e->Dv[s]);
        double* n = e->N[s];
        const double* u = e->Du[s];
        const double* v = e->Dv[s];
        n[0] = u[1] * v[2] - u[2] * v[1], n[1] = u[2] * v[0] - u[0] * v[2], n[2] = u[0] * v[1] - u[1] * v[0];
        const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Where the derivatives vanish or are parallel, N stays near zero instead of being divided
        // by a tiny length.
        if (l > tolmC)
            for (int k = 0; k < 3; k++) n[k] /= l;
    }
}

void trace_normales(const Evaluation& e, int plan, const int* couleurs)
{
    for (int s = 0; s < 2; s++) {
        AGT_TRACER t{};
        double p[3], n[3];
        std::memcpy(p, e.P[s], sizeof p);
        std::memcpy(n, e.N[s], sizeof n);
        t.pt = p, t.ps = n;
        bufi[2] = plan;
        agt_trace(-10, couleurs[s], t);
    }
}

// One walk from the start values: the statistics (when m is given) and the normals (when asked).
void marche(const CARREAU* c, Bord* b, double pas, CONTINUITE* m, int trace, int plan, const int* couleurs)
{
    // Each pass yields one sample, and the loop ends as soon as either border does. With lengths
    // 100 and 150 the step is 2, so after about 50 passes the second border has been compared over
    // roughly its first 100.
    for (bool fin = false; !fin;) {
        Evaluation e;
        evalue(c, b, &e);
        // Copied before the advance, because progresse_sur_carreau moves b while e still describes
        // the old position.
        const double avant[4] = {b[0].uv[0], b[0].uv[1], b[1].uv[0], b[1].uv[1]};
        double param[4];
        std::memcpy(param, avant, sizeof param);
        if (progresse_sur_carreau(b, pas)) {
            // On the last pass the end position replaces the one just evaluated; param is
            // refreshed with it so that param_dmax matches the measured points.
            evalue(c, b, &e);
            param[0] = b[0].uv[0], param[1] = b[0].uv[1], param[2] = b[1].uv[0], param[3] = b[1].uv[1];
            fin = true;
        }
        if (trace) trace_normales(e, plan, couleurs);
        if (!m) continue;
        const double d = std::hypot(e.P[0][0] - e.P[1][0], e.P[0][1] - e.P[1][1], e.P[0][2] - e.P[1][2]);
        // The strict test keeps the first position among equal maxima. param holds u, v of the
        // first surface, then u, v of the second, the order trace_ecart relies on.
        if (d > m->dmax) m->dmax = d, std::memcpy(m->param_dmax, param, sizeof param);
        m->dmin = std::fmin(m->dmin, d);
        const double a[3] = {angle_vecteurs(e.N[0], e.N[1]), angle_vecteurs(e.Du[0], e.Du[1]),
                             angle_vecteurs(e.Dv[0], e.Dv[1])};
        for (int k = 0; k < 3; k++) m->amax[k] = std::fmax(m->amax[k], a[k]), m->amin[k] = std::fmin(m->amin[k], a[k]);
    }
}

}  // namespace

// bord takes numbers 1 to 4, negative for a reversed walk, and m must not be null. On a non-zero
// return no walk took place and the extremes in m still hold their starting infinities.
int mesure_continuite_bord_surf(const CARREAU* c, const int* bord, CONTINUITE* m, int trace, int plan,
                                const int* couleurs)
{
    m->dmin = infiniC, m->dmax = -infiniC;
    for (int k = 0; k < 3; k++) m->amin[k] = infiniC, m->amax[k] = -infiniC;
    std::memset(m->param_dmax, 0, sizeof m->param_dmax);
    Bord b[2];
    int r = 0;
    for (int s = 0; s < 2 && !r; s++) {
        depart(bord[s], &b[s]);
        r = courbe_bord(c[s], &b[s]);
        m->longueur[s] = b[s].longueur;
    }
    if (!r) {
        // The shorter border sets the step, giving it about 50 intervals; the same arc length is
        // then used on both.
        const double pas = std::fmin(b[0].longueur, b[1].longueur) / 50;
        marche(c, b, pas, m, trace, plan, couleurs);
    }
    // Runs after a failure as well, since the first curve may exist when the second could not be
    // built.
    for (Bord& x : b) libere(x);
    return r;
}

namespace {

// The segment of the largest distance, traced in the drawing plane.
void trace_ecart(const CARREAU* c, const CONTINUITE& m, int plan)
{
    // Borders that touch within tolmC have no segment worth tracing.
    if (!(m.dmax > tolmC)) return;
    double a[3], b[3];
    point_carreau(c[0], m.param_dmax[0], m.param_dmax[1], a);
    point_carreau(c[1], m.param_dmax[2], m.param_dmax[3], b);
    AGT_TRACER t{};
    t.pt = a, t.ps = b;
    bufi[2] = plan;
    agt_trace(2, 2060, t);
}

std::string ligne(int ma, double v1, int mb, double v2)
{
    auto texte = [](int n) {
        char brut[256] = "", net[256] = "";
        bufi[1] = GROUPE;
        agc_litmess(n, brut);
        str_trim(net, brut);
        return std::string(net);
    };
    char a[64] = "", b[64] = "";
    str_ftoa(a, v1, 5, 4);
    str_ftoa(b, v2, 5, 4);
    return texte(ma) + " " + a + "  " + texte(mb) + " " + b;
}

void affiche_resultats(const CONTINUITE& m)
{
    // The rows are lengths, distance, then the angles between normals, u derivatives and v
    // derivatives, in the index order filled by marche. Message 106 labels the maximum in the last
    // four.
    const std::string l[5] = {ligne(103, m.longueur[0], 104, m.longueur[1]), ligne(105, m.dmin, 106, m.dmax),
                              ligne(107, m.amin[0], 106, m.amax[0]), ligne(108, m.amin[1], 106, m.amax[1]),
                              ligne(109, m.amin[2], 106, m.amax[2])};
    for (const std::string& s : l) {
        bufi[1] = 4;
        agt_affiche(s.c_str());
    }
}

// The pick of one surface: 1 taken, 0 asked again, 2 nothing picked; *statut the input's.
int pique(int* plan, bool premier, AGC_ELT* x, CARREAU* c, int* statut)
{
    AGT_ENTREE e{};
    init_entrees(&e);
    AGT_RECHERCHE q;
    init_recherche(&q);
    bufi[0] = 25, bufi[1] = GROUPE, bufi[2] = FILTRE_SURFACE;
    *statut = agt_ref_volee_ret(&e, &q);
    // A non-zero status also returns 0, so the caller must look at statut before the result.
    if (*statut) return 0;
    if (q.pos1 <= 0 || q.pos1 >= MAXELT_gen) return 2;
    // Only the first pick sets the plane; the second surface is read in that same plane.
    if (premier) *plan = q.npl1;
    agc_init_elt(x);
    if (const int err = agc_lit_elt_repere(*plan, q.pos1, x)) {
        bufi[1] = GROUPE;
        agt_warning(err);
        return 0;
    }
    // Only surfaces made of a single patch are accepted, as the check works on one CARREAU per
    // surface: 2 by 1 patches is refused and the pick asked again.
    if (x->sur.nbcu * x->sur.nbcv >= 2) {
        bufi[1] = GROUPE;
        agt_erreur(13);
        return 0;
    }
    init_carreau(c);
    if (l_carreau_surface(c, 0, 0, q.pos1) != 1) return 0;
    c->cas = x->sur.cas, c->rat = x->sur.rat;
    x->pos_bdd = q.pos1;
    return 1;
}

}  // namespace

int verifie_continuite_bord_surf(int code, int)
{
    agt_allumefctm(code, 2);
    SU_PAS p;
    int statut = 0, plan = 0, plan_trace = 0, fen = 0;
    bool verifie = false;
    AGC_ELT x[2];
    CARREAU c[2];
    int bords[2] = {0, 0};
    for (CARREAU& k : c) init_carreau(&k);
    while (statut == 0 || statut == RETOUR) {
        statut = 0;
        // Steps 1 to 3 pick a surface, its border and its direction; 11 to 13 do the same for the
        // second surface. Step 12 thus gives s = 1 and case 2. Step 99 asks for the drawing plane
        // and step 4 measures.
        const int s = p.etape > 10 && p.etape < PAS_MARCHE_FIN ? 1 : 0;
        const int etape = p.etape == PAS_MARCHE_FIN || p.etape == 4 ? p.etape : p.etape - 10 * s;
        int rep = 0;
        switch (etape) {
        case 1: {
            const int r = pique(&plan, s == 0, &x[s], &c[s], &statut);
            if (statut == RETOUR) {
                statut = 0;
                if (s) p.recule();
            } else if (statut == 0 && r == 2) {
                // An empty pick straight after a check runs step 4 again with the current surfaces
                // and borders. Once a new surface has been taken, verifie is false and the
                // dialogue restarts at step 1.
                p.pile.clear();
                p.etape = verifie ? 4 : 1;
            } else if (statut == 0 && r == 1) {
                verifie = false;
                p.suit(2 + 10 * s);
            }
            break;
        }
        case 2: {
            plfrontieres(1, c[s], 18, 20, 21, 22);
            statut = su_demande(98, GROUPE, &rep, &fen);
            // The element's own colour is put back before the answer is examined, so it is
            // restored on a return or a cancel too.
            plfrontieres(0, c[s], x[s].couleur, x[s].couleur, x[s].couleur, x[s].couleur);
            if (statut == RETOUR) statut = 0, p.recule();
            else if (statut == 0 && rep >= 2 && rep <= 5) bords[s] = rep - 1, p.suit(3 + 10 * s);
            break;
        }
        case 3: {
            trace_direction(1, c[s], bords[s], 23);
            statut = su_demande(584, 0, &rep, &fen);
            trace_direction(0, c[s], bords[s], x[s].couleur);
            if (statut == RETOUR) statut = 0, p.recule();
            else if (statut == 0 && rep != 1)
                bords[s] = rep == 2 ? std::abs(bords[s]) : -std::abs(bords[s]), p.suit(s ? PAS_MARCHE_FIN : 11);
            break;
        }
        case PAS_MARCHE_FIN: {
            plan_trace = plan;
            bufi[2] = plan;
            statut = agc_caracteristiques_plan(&plan_trace);
            if (statut == RETOUR) statut = 0, p.recule();
            else if (statut == 0) p.suit(4);
            break;
        }
        default: {
            CONTINUITE m;
            const int couleurs[2] = {x[0].couleur, x[1].couleur};
            if (mesure_continuite_bord_surf(c, bords, &m, 1, plan_trace, couleurs) == 0) {
                trace_ecart(c, m, plan_trace);
                affiche_resultats(m);
                // The normals and the segment once more, as the drawing layer may have erased them.
                CONTINUITE encore;
                // The statistics of this second walk go to encore and are not used; m keeps the
                // figures already displayed.
                mesure_continuite_bord_surf(c, bords, &encore, 1, plan_trace, couleurs);
                trace_ecart(c, m, plan_trace);
            }
            // Back to the first pick whether or not the measure succeeded, with the history
            // emptied so that a return cannot re-enter the finished check.
            p.etape = 1;
            p.pile.clear();
            verifie = true;
            break;
        }
        }
    }
    agt_allumefctm(code, 15);
    return statut == ANNULE ? 0 : statut;
}
