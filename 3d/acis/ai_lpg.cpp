// Kit faces back to the program's geometry: loops as polygons in space or in the face's
// parameters, spline surfaces as patches, and a whole body as limited patches.
#include "ai_att.h"
#include "ai_fac.h"
#include "ba_cal.h"
#include "bd_cou.h"
#include "bd_loc.h"
#include "fa_lim.h"
#include "po_bpl.h"
#include "po_wei.h"
#include "tk_pg2.h"
#include "tk_pg3.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

namespace {

// This is both the size of the facet buffers and the limit passed to api_facet_curve, so the two
// must stay equal.
constexpr int MAX_FACETTES = 999;
constexpr int ECHEC_KIT = 1;

// One coarse tolerance in parameter space serves the closing of polygons, the period bounds and
// the detection of jumps between pcurves.
double tol_fermeture() { return tolmC * 10000; }

// The points of an edge's curve in the edge's direction: the facet range is [-start, -end] on
// a curve the edge runs against, whose parameter is the negation of the edge's.
int facette_arete(EDGE* e, double tol, std::vector<position>& pts, std::vector<double>& t)
{
    // Both buffers are reset to full size on each call, so callers can reuse them from edge to
    // edge but must read only the first n entries.
    pts.assign(MAX_FACETTES, position());
    t.assign(MAX_FACETTES, 0);
    CURVE* c = e->geometry();  // none for a degenerate edge
    if (!c) return 0;
    double a = e->start_param(), b = e->end_param();
    // The bounds are negated but not swapped: an edge running from 2 to 5 against its curve is
    // faceted from -2 to -5, so the points still run from the edge's start to its end. The values
    // left in t are curve parameters, not edge parameters.
    if (e->sense() == REVERSED) a = -a, b = -b;
    int n = 0;
    api_facet_curve(c->equation(), a, b, tol, MAX_FACETTES, n, pts.data(), t.data());
    return n;
}

// The coedges of a loop from its first, each once.
std::vector<COEDGE*> coedges(LOOP* l)
{
    std::vector<COEDGE*> out;
    COEDGE* premier = l ? l->start() : nullptr;
    for (COEDGE* c = premier; c; c = c->next()) {
        out.push_back(c);
        // A closed ring stops on its return to the first coedge and an open chain on a null next.
        // The size test ends a ring that never comes back to its first coedge.
        if (c->next() == premier || out.size() > 100000) break;
    }
    return out;
}

// The polygon cleaned, reversed on a reversed face, closed within the closure tolerance and
// appended to the list.
int termine(FACE* face, PG3& pg, LPG3* lpg)
{
    int r = PG3pgclean(&pg, 1.0 / 999);
    if (r == 0 && face->sense() == REVERSED) r = PG3pginvert(&pg);
    if (r == 0 && pg.n > 0) {
        // The first point is taken by value, so it stays valid if the append moves the polygon's
        // storage. Only x and y are compared, because the callers store u and v there and leave z
        // at 0.
        const P3 a = pg.p[0], z = pg.p[pg.n - 1];
        if (std::fabs(a.x - z.x) > tol_fermeture() || std::fabs(a.y - z.y) > tol_fermeture()) r = PG3pgappend(a, &pg);
    }
    pg.close = 1;
    if (r == 0) r = PG3lpgappend(&pg, lpg);
    return r;
}

bool dans_periode(double x) { return x >= -piC - tol_fermeture() && x <= piC + tol_fermeture(); }

// Whether every point lies within one period in the parameters the surface type wraps.
bool une_periode(int type, const PG3& pg)
{
    // Type 2 wraps in y alone, so its x may take any value; types 3 and 4 are tested in both. For
    // other types the answer is true whatever the points.
    for (int i = 0; i < pg.n; ++i) {
        if ((type == 3 || type == 4) && !dans_periode(pg.p[i].x)) return false;
        if ((type == 2 || type == 3 || type == 4) && !dans_periode(pg.p[i].y)) return false;
    }
    return true;
}

int type_de(FACE* f)
{
    SURFACE* s = f->geometry();
    // A face without a surface gives 0, which none of the type tests here match, so it is handled
    // as neither spline nor periodic.
    return s ? s->equation().type() : 0;
}

// The polygon's image in the plane, oriented: clockwise when horaire, else counter-clockwise.
int oriente(PG3& pg, bool horaire)
{
    PG2 p2 = PG2pg0;
    if (PG3_pg2(pg, &p2)) return TK_MEMOIRE;
    int o = 0;
    const int s = PG2ispgtrigo(p2, &o);
    PG2pgfree(&p2);
    // When the orientation can't be determined the polygon is left as it came, and this does not
    // count as an error.
    if (s < 0) return 0;
    const bool trigo = o == 1;
    // The polygon is inverted only when its present direction is the opposite of the one asked
    // for: trigo true with horaire true, or both false.
    return trigo == horaire ? PG3pginvert(&pg) : 0;
}

// One contour as (u, v) pairs from mallocC.
double* en_uv(const PG3& pg)
{
    // The third coordinate is dropped: 5 points give 10 doubles, 80 bytes. libere_limitation
    // computes the same size from adrnbp when it frees the block.
    auto* d = static_cast<double*>(mallocC(static_cast<unsigned>(pg.n) * 2 * sizeof(double)));
    if (!d) return nullptr;
    for (int i = 0; i < pg.n; ++i) d[2 * i] = pg.p[i].x, d[2 * i + 1] = pg.p[i].y;
    return d;
}

void libere_limitation(CARREAU* c)
{
    // The contours go first, because their sizes are read from adrnbp and their addresses from
    // adrlim. Resetting the fields at the end makes a second call harmless.
    for (int k = 0; k < c->nbcl; ++k)
        if (c->adrlim && c->adrlim[k]) freeC(c->adrlim[k], static_cast<unsigned>(c->adrnbp[k]) * 2 * sizeof(double));
    if (c->adrlim) freeC(c->adrlim, static_cast<unsigned>(c->nbcl) * sizeof(double*));
    if (c->adrnbp) freeC(c->adrnbp, static_cast<unsigned>(c->nbcl) * sizeof(int32_t));
    c->adrlim = nullptr;
    c->adrnbp = nullptr;
    c->nbcl = 0;
}

// The contours written into the patch in order; 0 or -12350 with the patch's limitation empty.
int ecrit_contours(const std::vector<const PG3*>& contours, CARREAU* c)
{
    const int n = static_cast<int>(contours.size());
    // Any earlier limitation must have been released by now, since both pointers are overwritten
    // without being freed.
    c->nbcl = 0;
    c->adrnbp = static_cast<int32_t*>(mallocC(static_cast<unsigned>(n) * sizeof(int32_t)));
    c->adrlim = static_cast<double**>(mallocC(static_cast<unsigned>(n) * sizeof(double*)));
    if (!c->adrnbp || !c->adrlim) {
        if (c->adrnbp) freeC(c->adrnbp, static_cast<unsigned>(n) * sizeof(int32_t));
        if (c->adrlim) freeC(c->adrlim, static_cast<unsigned>(n) * sizeof(double*));
        c->adrnbp = nullptr;
        c->adrlim = nullptr;
        return TK_MEMOIRE;
    }
    // Null addresses are set before nbcl takes its value, so that a failure halfway lets
    // libere_limitation skip the contours not yet allocated.
    for (int k = 0; k < n; ++k) c->adrlim[k] = nullptr, c->adrnbp[k] = 0;
    c->nbcl = n;
    for (int k = 0; k < n; ++k) {
        c->adrlim[k] = en_uv(*contours[k]);
        if (!c->adrlim[k]) {
            libere_limitation(c);
            return TK_MEMOIRE;
        }
        // The count is written only once its block exists, which keeps adrnbp in step with the
        // sizes to free.
        c->adrnbp[k] = contours[k]->n;
    }
    return 0;
}

// One face of the converted body as a limited patch; 0 or the first error.
int face_en_carreau(FACE* f, double tol, CARREAU* c)
{
    ENTITY_LIST boucles;
    if (!api_get_loops(f, boucles).ok()) return ECHEC_KIT;
    LPG3 lpg = PG3lpg0;
    int r = transforme_acis_loops_lpgcl(f, boucles, tol, &lpg);
    SURFACE* s = r == 0 ? f->geometry() : nullptr;
    // The cast to spline requires a surface already converted, which the body conversion does
    // before calling here.
    bs3_surface bs = s ? spline(s->equation()).sur() : nullptr;
    if (r == 0 && !bs) r = ECHEC_KIT;
    if (r == 0) {
        const par_box pb = bs3_surface_range(bs);
        const double u0 = pb.u_range().start_pt(), du = pb.u_range().length();
        const double v0 = pb.v_range().start_pt(), dv = pb.v_range().length();
        for (int i = 0; i < lpg.n; ++i)
            for (int k = 0; k < lpg.l[i].n; ++k) {
                P3& p = lpg.l[i].p[k];
                // The loop points are brought to the same 0 to 1 range as the surface copy below:
                // with u running from 2 to 6, a point at u = 3 becomes 0.25. A zero-length range
                // gives 0 instead of a division by zero. The range is read from the original
                // surface, the one the loops were evaluated on.
                p.x = du != 0 ? (p.x - u0) / du : 0;
                p.y = dv != 0 ? (p.y - v0) / dv : 0;
            }
        // The face's own surface stays as it is: a copy, open where it was periodic, is
        // reparameterised and written.
        bs3_surface copie = bs3_surface_copy(bs);
        if (!copie) r = ECHEC_KIT;
        if (r == 0) {
            bs3_surface_open(copie);
            if (du != 0) bs3_surface_reparam_u(0, 1, copie);
            if (dv != 0) bs3_surface_reparam_v(0, 1, copie);
            r = transforme_bs3_surface_carreau(copie, c);
        }
        bs3_surface_delete(copie);
    }
    // The limitation comes after the patch is filled, because filling it clears nbcl, adrnbp and
    // adrlim.
    if (r == 0) r = ajouter_limitation(lpg, c);
    PG3lpgfree(&lpg);
    return r;
}

}  // namespace

// Appends one coedge's points in the coedge's direction. The polygon must be initialised, because
// its current count decides whether the first point is kept.
int acis_edge_pg3d(FACE*, COEDGE* coedge, double tol, PG3* pg)
{
    cadre_api cadre;
    EDGE* e = coedge ? coedge->edge() : nullptr;
    std::vector<position> pts;
    std::vector<double> t;
    const int n = e ? facette_arete(e, tol, pts, t) : 0;
    const bool avant = coedge && coedge->sense() == FORWARD;
    for (int k = 0; k < n; ++k) {
        // The first point repeats the last one of the previous coedge. A loop of four edges with
        // two points each thus gives 2 + 1 + 1 + 1 = 5 points, the last falling back on the first.
        if (k == 0 && pg->n > 0) continue;
        const position& p = pts[avant ? k : n - 1 - k];
        PG3pgappend(P3{p.x(), p.y(), p.z()}, pg);
    }
    cadre.fin();
    return 0;
}

// The polygon is freed on entry, so it must hold PG3pg0 or a valid polygon. Coedges are appended
// in ring order, which the dropping of shared points in acis_edge_pg3d relies on.
int acis_loop_pg3d(FACE* face, LOOP* loop, double tol, PG3* pg)
{
    cadre_api cadre;
    PG3pgfree(pg);
    *pg = PG3pg0;
    for (COEDGE* c : coedges(loop)) acis_edge_pg3d(face, c, tol, pg);
    cadre.fin();
    return 0;
}

// Returns the loops as space polygons with external loops first. The list passed in is freed
// before being refilled, so it must be initialised.
int acis_loops_lpg3d(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg)
{
    cadre_api cadre;
    PG3lpgfree(lpg);
    *lpg = PG3lpg0;
    std::vector<LOOP*> ordre;
    for (int i = 0; i < loops.count(); ++i) {
        LOOP* l = static_cast<LOOP*>(loops[i]);
        logical externe = 0;
        if (!api_loop_external(l, &externe).ok()) {
            cadre.fin();
            return ECHEC_KIT;
        }
        // Holes keep their order behind the external loop: hole A, outer, hole B becomes outer, A,
        // B. Several external loops would come out in reverse order, each being inserted at the
        // front.
        if (externe)
            ordre.insert(ordre.begin(), l);
        else
            ordre.push_back(l);
    }
    for (LOOP* l : ordre) {
        PG3 pg = PG3pg0;
        acis_loop_pg3d(face, l, tol, &pg);
        pg.close = 1;
        if (pg.n > 0 && PG3lpgappend(&pg, lpg)) {
            PG3pgfree(&pg);
            cadre.fin();
            return ECHEC_KIT;
        }
        PG3pgfree(&pg);
    }
    return cadre.fin() != 0 ? ECHEC_KIT : 0;
}

// Facets each edge in space, then evaluates the coedge's pcurve at the same parameters, so the
// density of points follows the space curve and tol is a distance in space. Loops that give no
// points are left out of the list.
int transforme_acis_loops_lpgcl(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg)
{
    cadre_api cadre;
    PG3lpgfree(lpg);
    *lpg = PG3lpg0;
    const bool spline_face = type_de(face) == 10;
    std::vector<position> pts;
    std::vector<double> t;
    int r = 0;
    for (int i = 0; i < loops.count() && r == 0; ++i) {
        PG3 pg = PG3pg0;
        for (COEDGE* c : coedges(static_cast<LOOP*>(loops[i]))) {
            EDGE* e = c->edge();
            if (!e || !e->has_curve()) continue;
            // A pcurve is requested for surfaces other than splines, and this must come before
            // geometry() is read on the next line. Coedges still without one are skipped.
            if (!spline_face) sg_add_pcurve_to_coedge(c, 0);
            PCURVE* pc = c->geometry();
            const int n = facette_arete(e, tol, pts, t);
            if (!pc || n == 0) continue;
            const pcurve& eq = pc->equation();
            const bool avant = c->sense() == FORWARD;
            const bool meme_sens = c->sense() == e->sense();
            for (int k = 0; k < n && r == 0; ++k) {
                const double tk = t[avant ? k : n - 1 - k];
                // t holds curve parameters while the pcurve follows the coedge. If coedge and edge
                // have the same sense, the two negations cancel or neither applies, and t is used
                // as is; otherwise a curve parameter of 3 is evaluated at -3.
                const par_pos uv = eq.eval_position(meme_sens ? tk : -tk);
                r = PG3pgappend(P3{uv.u, uv.v, 0}, &pg);
            }
        }
        if (r == 0 && pg.n > 0) r = termine(face, pg, lpg);
        PG3pgfree(&pg);
    }
    // A kit error inside the block leaves loops unmade: it is a failure, not a smaller list.
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r;
}

// Variant that samples each pcurve evenly over its own range and refuses loops that jump or leave
// the period. The facets of the space curve serve only to choose the number of samples.
int transforme_acis_loops_lpgcl1(FACE* face, ENTITY_LIST& loops, double tol, LPG3* lpg)
{
    cadre_api cadre;
    PG3lpgfree(lpg);
    *lpg = PG3lpg0;
    const int type = type_de(face);
    const bool periodique = type == 2 || type == 3 || type == 4;
    if (type != 10)
        for (int i = 0; i < loops.count(); ++i)
            for (COEDGE* c : coedges(static_cast<LOOP*>(loops[i]))) sg_add_pcurve_to_coedge(c, 0);
    std::vector<position> pts;
    std::vector<double> t;
    int r = 0;
    bool hors = false;
    for (int i = 0; i < loops.count() && r == 0 && !hors; ++i) {
        PG3 pg = PG3pg0;
        for (COEDGE* c : coedges(static_cast<LOOP*>(loops[i]))) {
            EDGE* e = c->edge();
            if (!e || !e->has_curve()) continue;
            PCURVE* pc = c->geometry();
            // At least two samples are needed, since the step divides by n - 1.
            const int n = std::max(2, facette_arete(e, tol, pts, t));
            if (!pc) continue;
            const pcurve& eq = pc->equation();
            const interval plage = eq.param_range();
            const par_pos debut = eq.eval_position(plage.start_pt());
            if (periodique && pg.n > 0) {
                const P3& z = pg.p[pg.n - 1];
                // On a wrapping surface, a pcurve that does not start where the previous one ended
                // has crossed to another period. The whole face is then refused, not just this
                // loop.
                if (std::fabs(debut.u - z.x) > tol_fermeture() || std::fabs(debut.v - z.y) > tol_fermeture()) {
                    hors = true;
                    break;
                }
            }
            for (int k = 0; k < n && r == 0; ++k) {
                // The pcurve already runs in the coedge's direction, so no reversal is needed.
                // With a range of 0 to 8 and n = 5 the samples fall at 0, 2, 4, 6 and 8.
                const par_pos uv = eq.eval_position(plage.start_pt() + plage.length() * k / (n - 1));
                r = PG3pgappend(P3{uv.u, uv.v, 0}, &pg);
            }
        }
        if (!hors && r == 0 && !une_periode(type, pg)) hors = true;
        if (!hors && r == 0 && pg.n > 0) r = termine(face, pg, lpg);
        PG3pgfree(&pg);
    }
    cadre.fin();
    // A refusal empties the list, so the caller gets no loops from before the jump. After other
    // errors the loops already appended remain.
    if (hors) {
        PG3lpgfree(lpg);
        *lpg = PG3lpg0;
        return ECHEC_KIT;
    }
    return r;
}

int transforme_bs3_surface_carreau(bs3_surf_def* s, CARREAU* c)
{
    // Here du and dv receive the degrees, not the lengths of the parameter ranges as in
    // face_en_carreau.
    int dim = 0, fu = 0, fv = 0, pu = 0, pv = 0, nu = 0, nv = 0, du = 0, dv = 0, nku = 0, nkv = 0;
    logical ru = 0, rv = 0;
    position* ctrl = nullptr;
    double *w = nullptr, *ku = nullptr, *kv = nullptr;
    bs3_surface_to_array(s, dim, ru, rv, fu, fv, pu, pv, nu, nv, ctrl, w, du, nku, ku, dv, nkv, kv);
    double *pts = nullptr, *nou = nullptr, *nov = nullptr;
    // The patch is not touched until all allocations have succeeded, so on TK_MEMOIRE it keeps its
    // former contents.
    if (!alloue_adpts_car(nu, nv, 1, &pts) || (nku > 0 && !alloue_adnod_car(nku, &nou)) ||
        (nkv > 0 && !alloue_adnod_car(nkv, &nov))) {
        if (pts) desalloue_adpts_car(nu, nv, 1, pts);
        if (nou) desalloue_adnod_car(nku, nou);
        return TK_MEMOIRE;
    }
    const bool rationnel = ru || rv;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // The kit's array varies fastest in v, the patch's in u. With nu = 3 and nv = 4, the
            // point i = 1, j = 2 is read at index 6 and written as point 7, at pts + 28.
            const int k = i * nv + j;
            const double wk = rationnel && w ? w[k] : 1.0;
            double* p = pts + 4 * (j * nu + i);
            // Points are stored multiplied by their weight: (2, 4, 6) with weight 0.5 becomes (1,
            // 2, 3, 0.5). A surface that is not rational takes weight 1, so the patch can be
            // marked rational in both cases.
            p[0] = ctrl[k].x() * wk, p[1] = ctrl[k].y() * wk, p[2] = ctrl[k].z() * wk, p[3] = wk;
        }
    std::copy(ku, ku + nku, nou);
    std::copy(kv, kv + nkv, nov);
    c->nplan = 0;
    c->nb = 20;
    c->nbu = c->nbv = 5;
    c->rat = 1;
    c->cas = 4;
    c->nbpu = nu;
    c->nbpv = nv;
    c->degu = du;
    c->degv = dv;
    c->nbnu = nku;
    c->nbnv = nkv;
    c->nbcl = 0;
    c->adrpts = pts;
    c->adrnou = nou;
    c->adrnov = nov;
    c->adrnbp = nullptr;
    c->adrlim = nullptr;
    return 0;
}

// Groups the loops into zones and writes them as the patch's contours. An empty list succeeds and
// leaves the patch unlimited as it was.
int ajouter_limitation(LPG3 lpg, CARREAU* c)
{
    if (lpg.n == 0) return 0;
    LLPG3 zones = PG3llpg0;
    LLI incl = Tlli0;
    int r = 0;
    // A single loop needs no sorting and forms a zone by itself.
    if (lpg.n == 1) {
        LPG3 seul = PG3lpg0;
        r = PG3lpgappend(&lpg.l[0], &seul);
        if (r == 0) r = PG3llpgappend(&seul, &zones);
        PG3lpgfree(&seul);
    } else {
        r = order_lpg(&lpg, 0, &zones, &incl);
    }
    PG3 carre = PG3pg0;
    if (r == 0) r = cree_carre_unite(&carre);
    std::vector<const PG3*> contours;
    for (int z = 0; z < zones.n && r == 0; ++z)
        for (int k = 0; k < zones.l[z].n && r == 0; ++k) {
            PG3& pg = zones.l[z].l[k];
            r = oriente(pg, k == 0);
            // Each contour after the first in a zone is preceded by the unit square, the full
            // domain of the normalised patch. A zone with an outer contour and two holes gives
            // five entries: outer, square, hole, square, hole. The first is turned clockwise, the
            // holes counter-clockwise.
            if (k > 0) contours.push_back(&carre);
            contours.push_back(&pg);
        }
    // The contours are held as pointers into zones and carre, so they must be written before
    // either is freed.
    if (r == 0) r = ecrit_contours(contours, c);
    PG3pgfree(&carre);
    PG3llpgfree(&zones);
    Tllifree(&incl);
    return r;
}

int transforme_ent_acis_carreaux(ENTITY* body, double tol, int* n, CARREAU** patches, LI* senses)
{
    *n = 0;
    *patches = nullptr;
    *senses = Tli0;
    // A null entity or one that is not a body is refused before the frame opens, with the outputs
    // already empty.
    BODY* source = dynamic_cast<BODY*>(body);
    if (!source) return ECHEC_KIT;
    cadre_api cadre;
    // The periodic faces are split on a copy: the caller's body stays as it is.
    BODY *copie = nullptr, *convertie = nullptr;
    ENTITY_LIST faces;
    int r = 0;
    // Each step needs the result of the one before, and the chain stops at the first failure.
    // Splitting comes before conversion, so the spline faces are made from the split ones.
    if (!api_copy_body(source, copie).ok() || !copie || !api_split_periodic_faces(copie).ok() ||
        !api_convert_to_spline(copie, convertie).ok() || !convertie || !api_get_faces(convertie, faces).ok())
        r = ECHEC_KIT;
    const int nf = faces.count();
    CARREAU* tab = nullptr;
    if (r == 0 && nf > 0) {
        tab = static_cast<CARREAU*>(mallocC(static_cast<unsigned>(nf) * sizeof(CARREAU)));
        if (!tab || Tlialloc(nf, senses)) r = ECHEC_KIT;
    }
    int faits = 0;
    for (int i = 0; i < nf && r == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        init_carreau(&tab[i]);
        // The face's sense is given apart from the patch, which is written from the surface
        // without regard to it.
        senses->l[i] = f->sense() == REVERSED ? -1 : 1;
        r = face_en_carreau(f, tol, &tab[i]);
        if (r == 0) ++faits;
        else libere_carreau(tab[i]);
    }
    // Only the patches filled are handed over.
    if (tab && faits < nf) {
        // The first failing face ends the loop. If the third of six fails, the array shrinks to
        // two patches, senses->n becomes 2 and the error is still returned, so a caller must free
        // the patches even on failure. If the shrinking itself fails, all are released and nothing
        // is handed over.
        auto* t = faits > 0 ? static_cast<CARREAU*>(reallocC(tab, static_cast<unsigned>(nf) * sizeof(CARREAU),
                                                              static_cast<unsigned>(faits) * sizeof(CARREAU)))
                            : nullptr;
        if (faits == 0 || !t) {
            for (int i = 0; i < faits; ++i) {
                libere_carreau(tab[i]);
                libere_limitation(&tab[i]);
            }
            freeC(tab, static_cast<unsigned>(nf) * sizeof(CARREAU));
            faits = 0;
        }
        tab = t;
        if (faits == 0) {
            tab = nullptr;
            Tlifree(senses);
            *senses = Tli0;
        } else {
            senses->n = faits;
        }
    }
    *n = faits;
    *patches = tab;
    // The copies go outside the frame: a failed frame would refuse to delete them.
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    if (convertie) api_delent(convertie);
    if (copie) api_delent(copie);
    return r;
}

int def_num_partie_periodic(int type, PG3 pg, double m, int& partie_u, int& partie_v)
{
    // Gives 0 inside the lower half period, 1 inside the upper half and -1 within m of -piC, 0 or
    // piC, where the half is uncertain. With m = 0.1, 0.05 is undecided and 1.2 gives 1.
    auto partie = [&](double x) { return (-piC + m < x && x < -m) ? 0 : (m < x && x < piC - m) ? 1 : -1; };
    if (type == 2) {
        // The first decisive point settles the half, which is both stored and returned. If none
        // decides, partie_v keeps the caller's value and 0 is returned.
        for (int i = 0; i < pg.n; ++i)
            if (const int p = partie(pg.p[i].y); p >= 0) {
                partie_v = p;
                return p;
            }
        return 0;
    }
    if (type == 4) {
        // The two directions may be settled by different points. The result is only in the
        // references here, as the return value is 0 either way.
        bool u_fait = false, v_fait = false;
        for (int i = 0; i < pg.n && !(u_fait && v_fait); ++i) {
            if (!u_fait)
                if (const int p = partie(pg.p[i].x); p >= 0) partie_u = p, u_fait = true;
            if (!v_fait)
                if (const int p = partie(pg.p[i].y); p >= 0) partie_v = p, v_fait = true;
        }
    }
    return 0;
}
