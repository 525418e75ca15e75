// Patches and surface elements as bodies of sheet faces: the supporting face of each patch,
// cut by the patch's limitation into one face per zone, each face in a lump of its own.
#include "ai_att.h"
#include "ai_err.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_den.h"
#include "fa_lim.h"
#include "su_cal_f.h"
#include "tk_lpg.h"
#include "tk_pg3.h"
#include "zvacis.h"
#include "zvco.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int SPHERE = 11, CYLINDRE = 12, CONE = 13, TORE = 14;

// The edge curves of a patch's zones: per zone, per loop, per edge.
struct Disposition {
    std::vector<std::vector<std::vector<PCURVE*>>> pcurves;
    std::vector<std::vector<std::vector<INTCURVE*>>> intcurves;
    bool vide() const { return pcurves.empty(); }
};

// A retained segment of a contour, in the patch's parameters.
struct Segment {
    P2 a, b;
};

// The scales of a patch's parameters onto its supporting face's: u_f = su·u + ou, v_f = sv·v + ov.
struct Echelle {
    double su = 1, ou = 0, sv = 1, ov = 0;
};

double distance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

Echelle echelle(const CARREAU& c)
{
    Echelle e;
    if (c.cas < SPHERE || c.cas > TORE || !c.adrpts) return e;
    const double pi = piC, r = distance(c.adrpts, c.adrpts + 6), h = distance(c.adrpts, c.adrpts + 3);
    e.sv = 2 * pi, e.ov = -pi;
    switch (c.cas) {
    case SPHERE: e.su = pi, e.ou = -pi / 2; break;
    // Along the axis the face's parameter is the length over the radius.
    case CYLINDRE: e.su = h / r; break;
    case CONE: e.su = std::sqrt((h * h + r * r) / (r * r)); break;
    default: e.su = 2 * pi, e.ou = -pi / 2; break;
    }
    return e;
}

// The frame of the three points of an analytic patch: X towards P2, Z the normal, Y = Z x X.
void repere(const CARREAU& c, position& o, unit_vector& x, unit_vector& z, double& r, double& h)
{
    const double* p = c.adrpts;
    o = position(p[0], p[1], p[2]);
    const vector vx(p[6] - p[0], p[7] - p[1], p[8] - p[2]), vh(p[3] - p[0], p[4] - p[1], p[5] - p[2]);
    r = vx.len(), h = vh.len();
    x = normalise(vx);
    z = normalise(cross(vx, vh));
}

// The supporting face of a patch, loose and without its loops; null when the kit refused it or
// the kind has none.
FACE* face_porteuse(CARREAU* c)
{
    FACE* f = nullptr;
    if (c->cas >= 1 && c->cas <= 4) {
        CARREAU n;
        init_carreau(&n);
        if (su_alloc_transforme_carreau_nurbs(c, &n) != 0) return nullptr;
        const int nu = n.nbpu, nv = n.nbpv;
        std::vector<position> pts(size_t(nu) * size_t(nv));
        std::vector<double> poids(pts.size());
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                const double* q = n.adrpts + 4 * (size_t(j) * nu + i);
                const double w = q[3] != 0 ? q[3] : 1;
                pts[size_t(i) * nv + j] = position(q[0] / w, q[1] / w, q[2] / w);
                poids[size_t(i) * nv + j] = w;
            }
        api_mk_fa_spl_ctrlpts(n.degu, n.rat, 0, 0, nu, n.degv, n.rat, 0, 0, nv, pts.data(), poids.data(), tolmC, n.nbnu,
                              n.adrnou, n.nbnv, n.adrnov, tolmC, f);
        su_desalloc_transforme_carreau_nurbs(&n);
    } else if (c->cas == 5) {
        bs3_curve bords[4] = {nullptr, nullptr, nullptr, nullptr};
        const double* pts = c->adrpts;
        const double* nds = c->adrnou;
        // Bezier sides have no knots.
        bool ok = pts != nullptr;
        for (int k = 0; k < 4 && ok; ++k) {
            double *poles = nullptr, *noeuds = nullptr;
            int n = 0, deg = 0, nn = 0;
            if (alloc_transforme_courbe_nurb(c->casi[k], const_cast<double*>(pts), c->nbpi[k], c->degi[k],
                                             const_cast<double*>(nds), c->nbni[k], &poles, &n, &deg, &noeuds, &nn)) {
                ok = false;
                break;
            }
            std::vector<position> p(size_t(std::max(n, 0)));
            std::vector<double> w(p.size());
            for (int i = 0; i < n; ++i) {
                const double* q = poles + 4 * i;
                w[size_t(i)] = q[3];
                p[size_t(i)] = position(q[0] / q[3], q[1] / q[3], q[2] / q[3]);
            }
            bords[k] = bs3_curve_from_ctrlpts(deg, 1, 0, 0, n, p.data(), w.data(), 0.01, nn, noeuds, tolmC * 1000,
                                              NULL_REF);
            freeC(poles, unsigned(n * 32));
            freeC(noeuds, unsigned(nn * 8));
            ok = bords[k] != nullptr;
            pts += size_t(c->nbpi[k]) * size_t(3 + c->rat);
            if (nds) nds += c->nbni[k];
        }
        if (ok) {
            bs3_curve_reverse(bords[2]);
            bs3_curve_reverse(bords[3]);
            bs3_surface s = bs3_surface_4crv(bords[0], bords[1], bords[2], bords[3]);
            if (s) {
                const int fu = bs3_surface_closed_u(s) ? (bs3_surface_periodic_u(s) ? 2 : 1) : 0;
                const int fv = bs3_surface_closed_v(s) ? (bs3_surface_periodic_v(s) ? 2 : 1) : 0;
                int dim = 0, pu = 0, pv = 0, nu = 0, nv = 0, du = 0, dv = 0, nku = 0, nkv = 0, formu = fu, formv = fv;
                logical ru = bs3_surface_rational_u(s), rv = bs3_surface_rational_v(s);
                position* cp = nullptr;
                double *w = nullptr, *ku = nullptr, *kv = nullptr;
                bs3_surface_to_array(s, dim, ru, rv, formu, formv, pu, pv, nu, nv, cp, w, du, nku, ku, dv, nkv, kv);
                if (cp)
                    api_mk_fa_spl_ctrlpts(du, ru, fu, 0, nu, dv, rv, fv, 0, nv, cp, w, tolmC, nku, ku, nkv, kv, tolmC, f);
                bs3_surface_delete(s);
            }
        }
        for (bs3_curve& b : bords)
            if (b) bs3_curve_delete(b);
    } else if (c->cas >= SPHERE && c->cas <= TORE && c->adrpts) {
        position o;
        unit_vector x, z;
        double r = 0, h = 0;
        repere(*c, o, x, z, r, h);
        const double pi = piC;
        // The angles start on X, so that the patch's parameters land where its points are.
        const position ref(c->adrpts[6], c->adrpts[7], c->adrpts[8]);
        switch (c->cas) {
        case SPHERE: api_make_spface(o, r, x, z, 0, 2 * pi, -pi / 2, pi / 2, f); break;
        case CYLINDRE: api_face_cylinder_cone(o, z * h, r, r, 0, 360, 1.0, &ref, f); break;
        case CONE: api_face_cylinder_cone(o, z * h, r, 0, 0, 360, 1.0, &ref, f); break;
        default: {
            // The minor angle from -90 to 270 degrees is the patch's u from 0 to 1; the major
            // one turns from the kit's own zero: the range is turned to start half a turn
            // before the patch's v = 0.
            api_face_torus(o, r, h, -180, 180, -90, 270, &z, f);
            double q[3];
            CARREAU copie = *c;
            if (f && point_carreau(copie, 0.5, 0, q) == 1) {
                const double d = f->geometry()->equation().param(position(q[0], q[1], q[2])).v * 180 / pi;
                if (std::fabs(d) > 1e-9) {
                    api_del_entity(f);
                    f = nullptr;
                    api_face_torus(o, r, h, d - 180, d + 180, -90, 270, &z, f);
                }
            }
            break;
        }
        }
    }
    if (f) f->set_loop(nullptr);
    return f;
}

// The kinds whose angle origin the kit chooses itself: the offset that brings the patch's
// v = 0 onto the face, from the face's own inverse.
void cale_angle(const CARREAU& c, const surface& s, Echelle& e)
{
    if (c.cas < SPHERE || c.cas > TORE) return;
    double p[3];
    CARREAU copie = c;
    if (point_carreau(copie, 0.5, 0, p) != 1) return;
    const par_pos q = s.param(position(p[0], p[1], p[2]));
    const double pi = piC;
    double d = q.v - e.ov;
    d -= 2 * pi * std::round(d / (2 * pi));
    e.ov += d;
}

// Collapse test: the segments of each polygon whose interior leaves its start point on the
// patch by more than tolC, as (start, end) pairs; polygons without one and zones without a
// polygon disappear.
int analyser_limit3d(CARREAU* c, const LLPG3& zones, std::vector<std::vector<std::vector<Segment>>>& retenus)
{
    retenus.clear();
    for (int z = 0; z < zones.n; ++z) {
        std::vector<std::vector<Segment>> zone;
        for (int k = 0; k < zones.l[z].n; ++k) {
            const PG3& pg = zones.l[z].l[k];
            std::vector<Segment> segs;
            for (int i = 0; i + 1 < pg.n; ++i) {
                const P3 a = pg.p[i], b = pg.p[i + 1];
                double p0[3];
                if (point_carreau(*c, a.x, a.y, p0) != 1) continue;
                bool garde = false;
                for (int l = 1; l <= 3 && !garde; ++l) {
                    double q[3];
                    if (point_carreau(*c, a.x + l * (b.x - a.x) / 4, a.y + l * (b.y - a.y) / 4, q) != 1) continue;
                    for (int d = 0; d < 3; ++d)
                        if (std::fabs(q[d] - p0[d]) > tolC) garde = true;
                }
                if (garde) segs.push_back({{a.x, a.y}, {b.x, b.y}});
            }
            if (!segs.empty()) zone.push_back(std::move(segs));
        }
        if (!zone.empty()) retenus.push_back(std::move(zone));
    }
    return 0;
}

// A chain cut at its sharp corners (turns above 20 degrees), pieces sharing the cut points.
int coupe_chaine(const std::vector<P2>& chaine, std::vector<std::vector<P2>>& morceaux)
{
    morceaux.clear();
    if (chaine.size() <= 2) {
        morceaux.push_back(chaine);
        return 0;
    }
    PG3 pg;
    PG3pginit(&pg);
    for (const P2& p : chaine)
        if (const int r = PG3pgappend(P3{p.x, p.y, 0}, &pg)) {
            PG3pgfree(&pg);
            return r;
        }
    LPG3 lpg;
    PG3lpginit(&lpg);
    const int r = decoupe_polygone(pg, 20 * piC / 180, &lpg);
    PG3pgfree(&pg);
    if (r) {
        PG3lpgfree(&lpg);
        return r;
    }
    for (int i = 0; i < lpg.n; ++i) {
        std::vector<P2> m;
        for (int k = 0; k < lpg.l[i].n; ++k) m.push_back({lpg.l[i].p[k].x, lpg.l[i].p[k].y});
        morceaux.push_back(std::move(m));
    }
    PG3lpgfree(&lpg);
    return 0;
}

// The edges of one polygon from its retained segments, each a polyline in patch parameters.
int aretes_polygone(const std::vector<Segment>& segs, std::vector<std::vector<P2>>& aretes)
{
    aretes.clear();
    std::vector<P2> chaine;
    std::vector<std::vector<P2>> morceaux;
    for (const Segment& s : segs) {
        if (!chaine.empty() && chaine.back().x == s.a.x && chaine.back().y == s.a.y) {
            chaine.push_back(s.b);
            continue;
        }
        if (!chaine.empty()) {
            if (const int r = coupe_chaine(chaine, morceaux)) return r;
            aretes.insert(aretes.end(), morceaux.begin(), morceaux.end());
        }
        chaine = {s.a, s.b};
    }
    if (chaine.empty()) return 0;
    if (const int r = coupe_chaine(chaine, morceaux)) return r;
    // A single smooth piece is halved, so that a closed contour has two vertices; a piece of one
    // straight segment has no middle point and stays whole.
    if (morceaux.size() == 1 && morceaux[0].size() > 2) {
        const std::vector<P2>& m = morceaux[0];
        const size_t h = m.size() / 2;
        aretes.emplace_back(m.begin(), m.begin() + long(h) + 1);
        aretes.emplace_back(m.begin() + long(h), m.end());
    } else {
        aretes.insert(aretes.end(), morceaux.begin(), morceaux.end());
    }
    return 0;
}

// The two curves of one edge: in the face's parameters and in space. 0, or 1 when the kit
// could not fit them (no curve is then handed back).
int transforme_pg_acis_pcuve(CARREAU* c, FACE* porteuse, const Echelle& e, std::vector<P2> pl, PCURVE** pcur,
                             INTCURVE** icur)
{
    *pcur = nullptr;
    *icur = nullptr;
    if (pl.size() < 2) return ERR_ECHEC;
    cadre_api cadre;
    int nu = 2, nv = 2;
    def_nu_nv(*c, &nu, &nv);
    const double s = nu + nv;
    for (P2& p : pl) p = {e.su * p.x + e.ou, e.sv * p.y + e.ov};
    const surface& surf = porteuse->geometry()->equation();
    std::vector<par_pos> uv;
    auto echantillons = [&](P2 a, P2 b, bool premier) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const int n = std::max(2, int(std::sqrt(dx * dx + dy * dy) * s));
        for (int j = premier ? 0 : 1; j < n; ++j) uv.emplace_back(a.x + j * dx / (n - 1), a.y + j * dy / (n - 1));
    };
    bs2_curve par = nullptr;
    if (pl.size() == 2) {
        echantillons(pl[0], pl[1], true);
        par = bs2_curve_make_line(par_pos(pl[0].x, pl[0].y), par_pos(pl[1].x, pl[1].y), tolmC);
    } else {
        for (size_t i = 0; i + 1 < pl.size(); ++i) echantillons(pl[i], pl[i + 1], i == 0);
        par = bs2_curve_interp(int(uv.size()), uv.data(), par_vec(0, 0), par_vec(0, 0), 0);
    }
    std::vector<position> xyz;
    for (const par_pos& q : uv) xyz.push_back(surf.eval_position(q));
    bs3_curve esp = bs3_curve_interp(int(xyz.size()), xyz.data(), unit_vector(0, 0, 0), unit_vector(0, 0, 0), 0.01);
    if (!par || !esp || cadre.erreur() != 0) {
        if (par) bs2_curve_delete(par);
        if (esp) bs3_curve_delete(esp);
        cadre.fin();
        return ERR_ECHEC;
    }
    PCURVE* p = new PCURVE(pcurve(par, 0.01, surf));
    INTCURVE* i = new INTCURVE(intcurve(new par_int_cur(esp, 0.01, surf, par, 1)));
    const interval r = bs2_curve_range(par);
    bs3_curve_reparam(r.start_pt(), r.end_pt(), esp);
    if (cadre.fin() != 0) return ERR_ECHEC;
    *pcur = p;
    *icur = i;
    return 0;
}

// The loop layout of a patch and all its edge curves; an empty layout when no zone is left.
int transforme_limitation_acis(CARREAU* c, FACE* porteuse, Disposition& d)
{
    d = Disposition{};
    LPG3 lpg;
    PG3lpginit(&lpg);
    if (const int r = crblim_lpgcl(1, c->nbcl, reinterpret_cast<int*>(c->adrnbp), c->adrlim, &lpg)) {
        PG3lpgfree(&lpg);
        return r;
    }
    LLPG3 zones;
    PG3llpginit(&zones);
    int r = lpgcl_lzon_direct(lpg, &zones);
    PG3lpgfree(&lpg);
    if (r) {
        PG3llpgfree(&zones);
        return r;
    }
    if (c->cas != SPHERE && c->cas != CYLINDRE && c->cas != CONE)
        for (int z = 0; z < zones.n; ++z)
            for (int k = 0; k < zones.l[z].n; ++k) PG3pginvert(&zones.l[z].l[k]);
    std::vector<std::vector<std::vector<Segment>>> retenus;
    r = analyser_limit3d(c, zones, retenus);
    PG3llpgfree(&zones);
    if (r) return r;
    const Echelle e = [&] {
        Echelle x = echelle(*c);
        cale_angle(*c, porteuse->geometry()->equation(), x);
        return x;
    }();
    Disposition out;
    for (const auto& zone : retenus) {
        out.pcurves.emplace_back();
        out.intcurves.emplace_back();
        for (const auto& poly : zone) {
            std::vector<std::vector<P2>> aretes;
            if ((r = aretes_polygone(poly, aretes)) != 0) break;
            std::vector<PCURVE*> pc(aretes.size(), nullptr);
            std::vector<INTCURVE*> ic(aretes.size(), nullptr);
            for (size_t k = 0; k < aretes.size() && r == 0; ++k)
                r = transforme_pg_acis_pcuve(c, porteuse, e, aretes[k], &pc[k], &ic[k]);
            out.pcurves.back().push_back(std::move(pc));
            out.intcurves.back().push_back(std::move(ic));
            if (r) break;
        }
        if (r) break;
    }
    // On an error the curves made so far stay loose: the caller's frame frees them.
    if (r) return r;
    d = std::move(out);
    return 0;
}

// The topology of one zone on the carrier's surface: per loop a vertex, an edge and a coedge
// per edge curve, the loops chained (the last made first), then its face, shell and lump.
int create_lump_acis(FACE* porteuse, const std::vector<std::vector<PCURVE*>>& pcurves,
                     const std::vector<std::vector<INTCURVE*>>& intcurves, LUMP* suivant, LUMP** lump)
{
    *lump = nullptr;
    cadre_api cadre;
    LOOP* tete = nullptr;
    for (size_t l = 0; l < pcurves.size(); ++l) {
        const size_t n = pcurves[l].size();
        std::vector<VERTEX*> v(n);
        for (size_t e = 0; e < n; ++e) {
            const pcurve& p = pcurves[l][e]->equation();
            v[e] = new VERTEX(new APOINT(p.surf().eval_position(p.eval_position(p.param_range().start_pt()))));
        }
        COEDGE* premier = nullptr;
        COEDGE* avant = nullptr;
        for (size_t e = 0; e < n; ++e) {
            EDGE* a = new EDGE(v[e], v[(e + 1) % n], intcurves[l][e], FORWARD);
            COEDGE* c = new COEDGE(a, FORWARD, avant, e + 1 == n ? premier : nullptr);
            c->set_geometry(pcurves[l][e]);
            if (!premier) premier = c;
            avant = c;
        }
        tete = new LOOP(premier, tete);
    }
    FACE* f = new FACE(tete, nullptr, porteuse->geometry(), FORWARD);
    LUMP* b = new LUMP(new SHELL(f, nullptr, nullptr), suivant);
    if (cadre.fin() != 0) return ERR_ECHEC;
    *lump = b;
    return 0;
}

}  // namespace

int transforme_carreau_body_acis(CARREAU* carreau, BODY** corps)
{
    // No supporting face, no limitation.
    if (!((carreau->cas >= 1 && carreau->cas <= 5) || (carreau->cas >= SPHERE && carreau->cas <= TORE))) return ERR_ECHEC;
    // One frame round the whole conversion: when it fails, the curves and the loose topology
    // made in it go with it.
    api_bb_begin();
    FACE* porteuse = face_porteuse(carreau);
    int r = porteuse ? 0 : ERR_ECHEC;
    Disposition d;
    if (r == 0) r = transforme_limitation_acis(carreau, porteuse, d);
    BODY* b = nullptr;
    if (r == 0 && d.vide()) {
        FACE* faces[1] = {porteuse};
        if (!api_mk_by_faces(nullptr, 1, faces, b).ok() || !b) r = ERR_ECHEC;
    } else if (r == 0) {
        // A body per zone, each joined to the first: one body of one lump per zone, in zone
        // order. A failing zone ends the run; the lumps made before it are handed back with the
        // zone's result.
        for (size_t z = 0; z < d.pcurves.size() && r == 0; ++z) {
            LUMP* l = nullptr;
            r = create_lump_acis(porteuse, d.pcurves[z], d.intcurves[z], nullptr, &l);
            if (r != 0) break;
            BODY* zone = new BODY(l);
            // A body refused by the kit is left empty, and the frame frees it.
            if (!zone->lump()) {
                r = ERR_ECHEC;
            } else if (!b) {
                b = zone;
            } else if (!api_combine_body(zone, b).ok()) {
                api_delent(zone);
                r = ERR_ECHEC;
            }
        }
    }
    // The new faces share the carrier's surface only: the carrier itself goes (a failed frame
    // frees it with the rest).
    if (porteuse) api_del_entity(porteuse);
    const outcome o = api_bb_end(outcome(r ? KIT_BAD_ARGUMENT : 0));
    // Only the lumps of whole zones before a failing one outlive a failure.
    const bool zones = r != 0 && !d.vide() && b && b->lump();
    if (r == 0 && !o.ok()) r = ERR_ECHEC;
    if (r == 0 || zones)
        *corps = b;
    else if (b)
        api_delent(b);
    return r;
}

int transforme_surface_body_acis(int elt, BODY** corps)
{
    SURF s;
    if (!l_struct_surface(&s, elt)) return ERR_SURFACE;
    *corps = nullptr;
    int r = 0;
    for (int i = 0; i < s.nbcu && r == 0; ++i)
        for (int j = 0; j < s.nbcv && r == 0; ++j) {
            CARREAU c;
            if (!l_carreau_surface(&c, j, i, elt)) continue;
            if (!*corps) {
                r = transforme_carreau_body_acis(&c, corps);
                continue;
            }
            BODY* b = nullptr;
            r = transforme_carreau_body_acis(&c, &b);
            if (b && !api_combine_body(b, *corps).ok()) {
                api_delent(b);
                r = ERR_ECHEC;
            }
        }
    return r;
}
