// Plane contours swept into solids: a loop of kit edges along a vector, and the loops of the
// element buffer's lines and arcs, alone or as the band between a contour and its offset.
#include "ai_att.h"
#include "ai_err.h"
#include "ai_pro.h"
#include "ba_cal.h"
#include "bd_loc.h"
#include "bd_pla.h"
#include "bd_tam.h"

namespace {

constexpr int TAM_LIGNE = 2, TAM_ARC = 3;

}  // namespace

int feuille_profil(int n, EDGE** aretes, BODY** feuille, ENTITY_LIST& faces)
{
    *feuille = nullptr;
    BODY* b = nullptr;
    if (!api_make_ewire(n, aretes, b).ok() || !b) {
        // The edges stay loose when no wire took them: they go here.
        for (int i = 0; i < n; ++i)
            if (aretes[i]) api_del_entity(aretes[i]);
        return ERR_FIL;
    }
    if (!api_cover_wires(b, nullptr, faces).ok() || faces.count() == 0) {
        api_delent(b);
        return ERR_FIL;
    }
    api_body_to_2d(b);
    *feuille = b;
    return 0;
}

int cote_balayage(FACE* f, const vector& direction)
{
    SURFACE* s = f->geometry();
    if (!s) return -1;
    const unit_vector normale = s->equation().eval_normal(par_pos(0, 0));
    logical cote = dot(normale, direction) < 0 ? 0 : 1;
    if (f->sense() == FORWARD) cote = !cote;
    return cote;
}

int rswp_profil(int n, EDGE** aretes, vector v, BODY** body)
{
    *body = nullptr;
    if (v.len() < tolC) return ERR_VECTEUR;
    BODY* b = nullptr;
    ENTITY_LIST faces;
    if (const int err = feuille_profil(n, aretes, &b, faces)) return err;
    int err = 0;
    for (int i = 0; i < faces.count() && err == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        const int cote = cote_balayage(f, v);
        if (cote < 0)
            err = ERR_FIL;
        else if (!api_rsw_face_vec(f, cote, v).ok())
            err = ERR_MODELEUR;
    }
    // A half-swept body is no solid: it goes.
    if (err != 0) {
        api_delent(b);
        return err;
    }
    *body = b;
    return 0;
}

namespace {

// The edges of a buffer contour, their ends as passed to the kit.
struct Contour {
    EDGE** t = nullptr;
    int n = 0;
    double debut[3] = {0, 0, 0}, fin[3] = {0, 0, 0};  // start of the first edge, end of the last
    bool vide = true;

    bool ajoute(const outcome& o, EDGE* e)
    {
        if (!o.ok() || !e) return false;
        auto* plus = static_cast<EDGE**>(reallocC(t, n * sizeof(EDGE*), (n + 1) * sizeof(EDGE*)));
        if (!plus) {
            api_del_entity(e);
            return false;
        }
        t = plus;
        t[n++] = e;
        return true;
    }
    bool ligne(const double* p, const double* q)
    {
        EDGE* e = nullptr;
        const outcome o = api_curve_line(position(p[0], p[1], p[2]), position(q[0], q[1], q[2]), e);
        return ajoute(o, e);
    }
    bool arc(const double* p, const double* m, const double* q)
    {
        EDGE* e = nullptr;
        const outcome o = api_curve_arc_3pt(position(p[0], p[1], p[2]), position(m[0], m[1], m[2]),
                                            position(q[0], q[1], q[2]), 0, e);
        return ajoute(o, e);
    }
    void extremites(const double* p, const double* q)
    {
        if (vide)
            for (int i = 0; i < 3; ++i) debut[i] = p[i];
        for (int i = 0; i < 3; ++i) fin[i] = q[i];
        vide = false;
    }
};

// The points of buffer element k in plan's frame, ordered as its edge runs (the second range
// runs backwards): start, middle (arcs) and end in p. 0 with *type the buffer type (another
// type than a line or an arc makes no edge), or the plane check's error.
int points_tam(int plan, int k, bool envers, int* type, double p[9])
{
    int err = 0;
    const bool proj = validite_projection(plan, l_plantam(k), &err) != 0;
    if (err != 0) return err;
    *type = l_typetam(k);
    if (*type != TAM_LIGNE && *type != TAM_ARC) return 0;
    double fca[9] = {0};
    int32_t nb = 3;  // start, end, centre
    l_tabfcatam(3, &nb, fca, k);
    double s[3], e[3], m[3];
    if (*type == TAM_LIGNE) {
        for (int i = 0; i < 3; ++i) s[i] = fca[i], e[i] = fca[3 + i], m[i] = (s[i] + e[i]) / 2;
    } else {
        inv_cerc_3pts(fca, s, e, m);
        if (!l_sarctam(k)) envers = !envers;
    }
    const double* ordre[3] = {envers ? e : s, m, envers ? s : e};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) p[3 * j + i] = ordre[j][i];
    if (proj) proj_3d(3, p);
    return 0;
}

// The edges of buffer elements from premier to dernier (backwards when envers); kit failures
// give echec.
int parcourt(Contour& c, int plan, int premier, int dernier, bool envers, int echec, const double* joint)
{
    const int pas = envers ? -1 : 1;
    for (int k = envers ? dernier : premier; envers ? k >= premier : k <= dernier; k += pas) {
        int type = 0;
        double p[9];
        if (const int err = points_tam(plan, k, envers, &type, p)) return err;
        if (type != TAM_LIGNE && type != TAM_ARC) continue;
        if (joint) {
            if (!c.ligne(joint, p)) return echec;
            joint = nullptr;
        }
        if (!(type == TAM_LIGNE ? c.ligne(p, p + 6) : c.arc(p, p + 3, p + 6))) return echec;
        c.extremites(p, p + 6);
    }
    return 0;
}

}  // namespace

int cree_profil_edges_tam(int plan, int premier, int dernier, int premier2, int dernier2, EDGE*** aretes, int* n)
{
    Contour c;
    int err = parcourt(c, plan, premier, dernier, false, ERR_MODELEUR, nullptr);
    if (err == 0 && premier2 != 0 && dernier2 != 0) {
        double debut[3], fin[3];
        for (int i = 0; i < 3; ++i) debut[i] = c.debut[i], fin[i] = c.fin[i];
        const int avant = c.n;
        err = parcourt(c, plan, premier2, dernier2, true, ERR_VECTEUR, fin);
        if (err == 0 && c.n > avant && !c.ligne(c.fin, debut)) err = ERR_VECTEUR;
    }
    *aretes = c.t;
    *n = c.n;
    return err;
}
