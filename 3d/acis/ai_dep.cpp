// The drafted extrusion body: the profile and its drafted top in the element buffer, one side
// face per top element with the bottom element facing it, a bottom and a top face, stitched
// into one solid.
#include "ai_att.h"
#include "ai_dep.h"
#include "ai_err.h"
#include "ba_cal.h"
#include "ba_mem.h"
#include "ba_sta.h"
#include "ba_tam.h"
#include "bd_gen.h"
#include "bd_loc.h"
#include "bd_max.h"
#include "bd_olt.h"
#include "bd_tam.h"
#include "po_dep.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int T_POINT = 1, T_LIGNE = 2, T_ARC = 3, T_ARC_VARIABLE = -1;
constexpr int REEL_RACCORD = 5200;
// Points of an arc whose radius changes along it.
constexpr int PAS_ARC_VARIABLE = 24;

position pos(const double* p) { return position(p[0], p[1], p[2]); }

double dist_xy(const double* a, const double* b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// One buffer element as read.
struct Elt {
    int type = 0, sens = 0, reel = 0;
    double p[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool lit(int n)
    {
        if (lit_caractam(n, &type, &sens, p) != 0) return false;
        reel = l_typtamreel();
        return true;
    }
    // Run backwards against its coordinates: a clockwise arc.
    bool inverse() const { return (type == T_ARC || type == T_ARC_VARIABLE) && sens == 0; }
    const double* debut() const { return type != T_POINT && inverse() ? p + 3 : p; }
    const double* fin() const { return type == T_POINT || inverse() ? p : p + 3; }
    // The sense that cree_edge_tam takes to run the element as it travels, or against it.
    int sens_edge(bool contre = false) const { return (inverse() ? 1 : 0) ^ (contre ? 1 : 0); }
    // An arc whose ends lie at different distances from its centre.
    bool variable() const { return type == T_ARC && std::fabs(dist_xy(p + 3, p + 6) - dist_xy(p, p + 6)) > tolC; }
};

// An array of pointers from the tracked allocator, grown one slot at a time.
template <class T>
struct Tableau {
    T** t = nullptr;
    int n = 0;
    Tableau() = default;
    Tableau(const Tableau&) = delete;
    Tableau& operator=(const Tableau&) = delete;
    bool ajoute(T* x)
    {
        auto* plus = static_cast<T**>(reallocC(t, n * sizeof(T*), (n + 1) * sizeof(T*)));
        if (!plus) return false;
        t = plus;
        t[n++] = x;
        return true;
    }
    void vide()
    {
        if (t) freeC(t, n * sizeof(T*));
        t = nullptr;
        n = 0;
    }
    ~Tableau() { vide(); }
};

// The edges of one face, made in a chain and used up by the wire.
struct Aretes {
    Tableau<EDGE> a;
    int ajoute(int typ, const double* fca, int sens)
    {
        EDGE* e = nullptr;
        if (const int err = cree_edge_tam(typ, fca, sens, &e)) return err;
        if (!a.ajoute(e)) {
            api_del_entity(e);
            return ERR_MODELEUR;
        }
        return 0;
    }
    int ligne(const double* de, const double* a_)
    {
        double l[9] = {de[0], de[1], de[2], a_[0], a_[1], a_[2], 0, 0, 0};
        return ajoute(T_LIGNE, l, 0);
    }
    // The wire of the edges as a new face body; the edges are gone either way.
    int fil(BODY** corps)
    {
        *corps = nullptr;
        const outcome o = api_make_ewire(a.n, a.t, *corps);
        if (!o.ok()) {
            for (int i = 0; i < a.n; ++i)
                if (a.t[i]) api_del_entity(a.t[i]);
        }
        a.vide();
        return o.ok() && *corps ? 0 : ERR_MODELEUR;
    }
};

// The builder's state: the faces made so far and the orientation of the profile.
struct Constructeur {
    Tableau<BODY> faces;
    int sens = 0;
    double profondeur = 0;

    // A face body covered on its surface (none: the kit's) and turned as the profile asks.
    int couvre(BODY* corps, const surface* surf, bool retourne)
    {
        ENTITY_LIST liste;
        if (!api_cover_wires(corps, surf, liste).ok() || liste.count() == 0) return ERR_MODELEUR;
        if (retourne && !api_reverse_body(corps).ok()) return ERR_MODELEUR;
        return 0;
    }
    int nouvelle(BODY* corps)
    {
        if (faces.ajoute(corps)) return 0;
        api_delent(corps);
        return ERR_MODELEUR;
    }
    int cote(const Elt& B0, const Elt& T);
    int cone(BODY* corps, const Elt& B, const Elt& T, int cas);
    int cylindre(BODY* corps, EDGE*& memo, const Elt& B, const Elt& T);
    int profil(int premier, int dernier, bool haut);
};

int Constructeur::cone(BODY* corps, const Elt& B, const Elt& T, int cas)
{
    const vector v(T.p[3] - T.p[6], T.p[4] - T.p[7], 0);
    double rayon = v.len();
    if (cas == 2) rayon -= dist_xy(B.p, B.p + 6);
    const vector dir = cas == 2 ? vector(B.p[6] - T.p[6], B.p[7] - T.p[7], B.p[2] - T.p[2])
                                : vector(B.p[0] - T.p[6], B.p[1] - T.p[7], B.p[2] - T.p[2]);
    const double ang = -std::atan(rayon / std::fabs(profondeur));
    FACE* cf = nullptr;
    const outcome o = api_make_cnface(position(T.p[6], T.p[7], T.p[2]), normalise(dir), v, 1.0, std::sin(ang),
                                      std::cos(ang), 0.0, 2 * piC, std::fabs(profondeur), cf);
    if (!o.ok()) {
        print_warnerr_mess("API_MAKE_CNFACE : ", o.error_number(), stdout);
        return ERR_MODELEUR;
    }
    // A face the kit made without its surface is a failure of the kit too.
    SURFACE* g = cf ? cf->geometry() : nullptr;
    if (!g) {
        if (cf) api_delent(cf);
        return ERR_MODELEUR;
    }
    surface* surf = g->equation().copy_surf();
    if (!surf) {
        api_delent(cf);
        return ERR_MODELEUR;
    }
    if (sens != 0) surf->negate();
    int err = api_delent(cf).ok() ? 0 : ERR_MODELEUR;
    if (err == 0) err = couvre(corps, surf, false);
    delete surf;
    return err;
}

int Constructeur::cylindre(BODY* corps, EDGE*& memo, const Elt& B, const Elt& T)
{
    const vector v(T.p[6] - B.p[6], T.p[7] - B.p[7], T.p[2] - B.p[2]);
    const vector s(T.p[0] - B.p[0], T.p[1] - B.p[1], T.p[2] - B.p[2]);
    const vector e(T.p[3] - B.p[3], T.p[4] - B.p[4], T.p[5] - B.p[5]);
    // The two ends did not move alike: the kit's own cover.
    if (cross(s, e).len() > tolC) return couvre(corps, nullptr, false);
    BODY* balaye = nullptr;
    EDGE* un[1] = {memo};
    memo = nullptr;
    if (!api_make_ewire(1, un, balaye).ok() || !balaye) {
        api_del_entity(un[0]);
        return ERR_MODELEUR;
    }
    int err = 0;
    ENTITY_LIST fs;
    if (!api_rsw_wire_vec(balaye, v).ok() || !api_reverse_body(balaye).ok() || !api_get_faces(balaye, fs).ok() ||
        fs.count() == 0)
        err = ERR_MODELEUR;
    surface* surf = nullptr;
    if (err == 0) {
        SURFACE* g = static_cast<FACE*>(fs[0])->geometry();
        surf = g ? g->equation().copy_surf() : nullptr;
        if (surf) surf->negate();
        else err = ERR_MODELEUR;
    }
    if (!api_delent(balaye).ok()) err = ERR_MODELEUR;
    if (err == 0) err = couvre(corps, surf, false);
    delete surf;
    return err;
}

// The side face of top element T and the bottom element B0 facing it.
int Constructeur::cote(const Elt& B0, const Elt& T)
{
    Elt B = B0;
    if (T.reel >= REEL_RACCORD) {
        // The bottom vertex that T leaves from.
        if (B.type == T_ARC && B.sens == 0)
            for (int i = 0; i < 3; ++i) B.p[i] = B.p[3 + i];
        B.type = T_POINT;
    }
    int cas = 0;
    if (T.type == T_LIGNE) {
        cas = B.type == T_POINT ? 5 : 0;
    } else if (B.type == T_POINT) {
        cas = 1;
    } else {
        const double r1 = dist_xy(T.p, T.p + 6), r1b = dist_xy(T.p + 3, T.p + 6), r2 = dist_xy(B.p, B.p + 6);
        cas = std::fabs(r1b - r1) > tolC ? 4 : std::fabs(r1 - r2) < tolC ? 3 : 2;
    }
    const int type_haut = cas == 4 ? T_ARC_VARIABLE : T.type;
    Aretes a;
    EDGE* memo = nullptr;
    int err = 0;
    if (cas == 5 || cas == 1) {
        // From the vertex up to the top element and back.
        err = a.ligne(B.p, T.debut());
        if (err == 0) err = a.ajoute(type_haut, T.p, T.sens_edge());
        if (err == 0) err = a.ligne(T.fin(), B.p);
    } else {
        err = a.ajoute(B.type, B.p, B.sens_edge());
        if (err == 0 && cree_edge_tam(B.type, B.p, B.sens_edge(), &memo) != 0) err = ERR_MODELEUR;
        if (err == 0) err = a.ligne(B.fin(), T.fin());
        if (err == 0) err = a.ajoute(type_haut, T.p, T.sens_edge(true));
        if (err == 0) err = a.ligne(T.debut(), B.debut());
    }
    BODY* corps = nullptr;
    if (err == 0) err = a.fil(&corps);
    if (err == 0) err = nouvelle(corps);
    if (err == 0) {
        if (cas == 1 || cas == 2)
            err = cone(corps, B, T, cas);
        else if (cas == 3)
            err = cylindre(corps, memo, B, T);
        else
            err = couvre(corps, nullptr, false);
    }
    if (err == 0 && sens != 0 && !api_reverse_body(corps).ok()) err = ERR_MODELEUR;
    if (memo) api_del_entity(memo);
    return err;
}

// The bottom or the top face: its elements in order, an arc of two radii as one that changes.
int Constructeur::profil(int premier, int dernier, bool haut)
{
    Aretes a;
    for (int n = premier; n <= dernier; ++n) {
        Elt e;
        if (!e.lit(n)) return ERR_MODELEUR;
        const int type = haut && e.variable() ? T_ARC_VARIABLE : e.type;
        if (const int err = a.ajoute(type, e.p, e.sens_edge())) return err;
    }
    BODY* corps = nullptr;
    int err = a.fil(&corps);
    if (err == 0) err = nouvelle(corps);
    if (err == 0) err = couvre(corps, nullptr, (sens != 0) != haut);
    return err;
}

// A body deleted out of the frame; a deletion that fails is tried once more.
void efface(BODY* b)
{
    if (b && !api_delent(b).ok()) api_delent(b);
}

}  // namespace

int cree_edge_tam(int typ, const double* fca, int bsens, EDGE** edge)
{
    *edge = nullptr;
    double p[9];
    for (int i = 0; i < 9; ++i) p[i] = fca[i];
    outcome o(0);
    if (typ == T_LIGNE) {
        o = bsens == 0 ? api_curve_line(pos(p), pos(p + 3), *edge) : api_curve_line(pos(p + 3), pos(p), *edge);
    } else if (typ == T_ARC) {
        double s[3], e[3], m[3];
        inv_cerc_3pts(p, s, e, m);
        o = bsens == 0 ? api_curve_arc_3pt(pos(s), pos(m), pos(e), 0, *edge)
                       : api_curve_arc_3pt(pos(e), pos(m), pos(s), 0, *edge);
    } else if (typ == T_ARC_VARIABLE) {
        // The radius interpolated along the angle, so that the edge meets both ends.
        const double d0 = dist_xy(p, p + 6), d1 = dist_xy(p + 3, p + 6);
        const double a0 = angle(p[0] - p[6], p[1] - p[7]);
        double a1 = angle(p[3] - p[6], p[4] - p[7]);
        if (a1 <= a0 + tolmC) a1 += 2 * piC;
        position pts[PAS_ARC_VARIABLE + 1];
        for (int k = 0; k <= PAS_ARC_VARIABLE; ++k) {
            const int j = bsens == 0 ? k : PAS_ARC_VARIABLE - k;
            const double t = double(j) / PAS_ARC_VARIABLE, a = a0 + t * (a1 - a0), r = d0 + t * (d1 - d0);
            pts[k] = position(p[6] + r * std::cos(a), p[7] + r * std::sin(a), p[2]);
        }
        // The exact ends.
        pts[0] = bsens == 0 ? pos(p) : pos(p + 3);
        pts[PAS_ARC_VARIABLE] = bsens == 0 ? pos(p + 3) : pos(p);
        bs3_curve c = bs3_curve_interp(PAS_ARC_VARIABLE + 1, pts, unit_vector(0, 0, 0), unit_vector(0, 0, 0), tolC);
        if (!c) return ERR_MODELEUR;
        int dim = 0, deg = 0, np = 0, nk = 0;
        logical rat = 0;
        position* poles = nullptr;
        double *poids = nullptr, *noeuds = nullptr;
        bs3_curve_to_array(c, dim, deg, rat, np, poles, poids, nk, noeuds);
        o = api_mk_ed_int_ctrlpts(deg, rat, 0, 0, np, poles, poids, resabs, nk, noeuds, 1e-10, *edge);
        bs3_curve_delete(c);
    } else {
        return ERR_MODELEUR;
    }
    if (!o.ok() || !*edge) {
        *edge = nullptr;
        return ERR_MODELEUR;
    }
    return 0;
}

int a6_cree_body_depouille(double alt, double prfd, int pdep, int, int nop, BODY*& body)
{
    int err = allocation_tampon("");
    if (err != 0) return err;
    Constructeur c;
    c.profondeur = prfd;
    {
        cadre_api cadre;
        const int premier = ajoute_tam();
        if (premier < 0 || premier >= MAXTAM) err = ERR_PLEIN;
        int it1 = 0, it2 = 0, it3 = 0, it4 = 0;
        if (err == 0) {
            it1 = dernier_tam() + 1;
            int ouvert = 0, suivant = it1;
            err = projete_profil_ds_tam(0, 8000, rstate[RS_TOLERANCE_COURBE], 0, 1, pdep, MAXELT_gen, nop, nop, 1, 1, &ouvert,
                                        &suivant);
            it2 = suivant - 1;
            if (err == 0 && it2 < it1) err = ERR_MODELEUR;
        }
        if (err == 0) {
            int e = 0;
            // The buffer's own test: 1 when the profile runs counter-clockwise.
            c.sens = sens_prof(it1, it2, &e) ? 0 : 1;
            if (prfd < 0) c.sens = 1 - c.sens;
            int suivant = it2 + 1;
            calc_elt_tam(1.0, it1, it2, nop, 1, 1, alt, prfd, &suivant, &err);
            it3 = it2 + 1;
            it4 = suivant - 1;
            if (err == 0 && it4 < it3) err = ERR_MODELEUR;
        }
        // The side faces: each top element with the bottom element that faces it.
        for (int i = it3, j = it1; err == 0 && i <= it4; ++i) {
            Elt B, T;
            if (j > it2 || !B.lit(j) || !T.lit(i)) {
                err = ERR_MODELEUR;
                break;
            }
            err = c.cote(B, T);
            if (T.reel < REEL_RACCORD) ++j;
        }
        if (err == 0) err = c.profil(it1, it2, false);
        if (err == 0) err = c.profil(it3, it4, true);
        // Neighbours stitched in pairs, round after round: each face goes through log2(n)
        // stitches rather than n, and the faces keep their order.
        for (int pas = 1; err == 0 && pas < c.faces.n; pas *= 2)
            for (int k = 0; err == 0 && k + pas < c.faces.n; k += 2 * pas) {
                const outcome o = api_stitch(c.faces.t[k], c.faces.t[k + pas], 1);
                if (!o.ok()) {
                    print_warnerr_mess("API_STITCH : ", o.error_number(), stdout);
                    err = ERR_MODELEUR;
                } else {
                    c.faces.t[k + pas] = nullptr;  // taken into its neighbour
                }
            }
        BODY* copie = nullptr;
        if (err == 0 && c.faces.n > 0) {
            if (!api_copy_body(c.faces.t[0], copie).ok()) err = ERR_MODELEUR;
        }
        if (err == 0 && copie) {
            // Stitched faces that leave a gap are no solid.
            LUMP* l = copie->lump();
            if (!l || l->next() || copie->is_2d()) err = ERR_MODELEUR;
        }
        // The stitched faces, copied, go.
        if (err == 0 && c.faces.n > 0) {
            if (api_delent(c.faces.t[0]).ok())
                c.faces.t[0] = nullptr;
            else
                err = ERR_MODELEUR;
        }
        if (cadre.fin() != 0 && err == 0) err = ERR_MODELEUR;
        if (err == 0) {
            body = copie;
            copie = nullptr;
        }
        efface(copie);
    }
    // The face bodies left: what the stitching did not take.
    for (int k = 0; k < c.faces.n; ++k) efface(c.faces.t[k]);
    desallocation_tampon("");
    return err;
}
