// The faceting service of solids, face by face into lists of polyhedra in a work plane's frame,
// and the arrow of a body: a point on a face with the face's normal there.
#include "ai_att.h"
#include "ai_fac.h"
#include "ai_fle.h"
#include "ba_cal.h"
#include "bd_geo.h"
#include "bd_pla.h"
#include "fa_tri.h"
#include "tk_lis.h"
#include "tk_pg3.h"
#include "zvacis.h"

#include <cmath>

namespace {

constexpr int ECHEC_LISTE = 1;
// Polyhedra a face is divided into, about.
constexpr int PARTS = 20;

// The polyhedron of one face divided and appended to the result; 0 or the toolkit's code.
int divise_ph(PH& ph, LLPH* result)
{
    LLI boucles = Tlli0;
    int r = Tllialloc(ph.nface, &boucles);
    // Each entry borrows the face's loop: the polyhedron keeps it.
    for (int i = 0; r == 0 && i < ph.nface; ++i) boucles.l[i] = ph.face[i].n > 0 ? ph.face[i].l[0] : Tli0;
    LPH lph;
    PHlphinit(&lph);
    if (r == 0) r = diviser_en_lph(PARTS, ph.ledge, ph.lvert, boucles, &lph);
    for (int i = 0; i < boucles.n; ++i) boucles.l[i] = Tli0;
    Tllifree(&boucles);
    if (r == 0 && lph.n > 0) r = PHllphappend(&lph, result);
    PHlphfree(&lph);
    return r;
}

}  // namespace

int facettiser_acisbody(int element, int plane, int, int faces, double, double, double, double, double, double,
                        double tolerance, double, double*, double*, LLPG3* polygons, LLPH* polyhedra1, LLPH* result)
{
    *polygons = PG3llpg0;
    *polyhedra1 = PHllph0;
    BODY* b = corps_elt(element);
    if (!b) return 0;
    int r = 0;
    // The copy is made before the frame, so that a failed frame leaves it to be deleted here.
    BODY* copie = nullptr;
    if (!api_copy_body(b, copie).ok()) copie = nullptr;
    {
        cadre_api cadre;
        ENTITY_LIST liste;
        if (!copie || !api_get_faces(copie, liste).ok()) r = ECHEC_LISTE;
        for (int i = 0; r == 0 && faces != 0 && i < liste.count(); ++i) {
            PH ph;
            PHphinit(&ph);
            r = facet_a_face(0, static_cast<FACE*>(liste[i]), tolerance, &ph);
            if (r == 0 && ph.nface > 0) {
                int err = 0;
                // A plane that cannot be related would leave the vertices in the wrong frame.
                if (validite_projection(plane, l_plan(element), &err) != 0 && err == 0 && ph.lvert.n > 0)
                    proj_3d(ph.lvert.n, &ph.lvert.p[0].x);
                r = err != 0 ? err : divise_ph(ph, result);
            }
            PHphfree(&ph);
        }
        cadre.fin();
    }
    // The working copy goes on every path, outside the frame, which would take the deletion back.
    if (copie) api_delent(copie);
    return r;
}

int def_pts_fleches_acisbody(char* body, PG3* uv, PG3* point, PG3* normal)
{
    BODY* b = reinterpret_cast<BODY*>(body);
    cadre_api cadre;
    ENTITY_LIST faces;
    if (!b || !api_get_faces(b, faces).ok()) return ECHEC_LISTE;
    *uv = PG3pg0;
    *point = PG3pg0;
    *normal = PG3pg0;
    for (int i = 0; i < faces.count(); ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        ENTITY_LIST boucles;
        if (!api_get_loops(f, boucles).ok() || boucles.count() == 0) continue;
        COEDGE* co = static_cast<LOOP*>(boucles[0])->start();
        EDGE* e = co ? co->edge() : nullptr;
        if (!e || !e->has_curve() || !e->geometry() || !f->geometry()) continue;
        const interval plage = e->param_range();
        double s = plage.start_pt(), t = plage.end_pt();
        if (e->sense() == REVERSED) s = -s, t = -t;
        position pts[5];
        int n = 0;
        if (!api_facet_curve(e->geometry()->equation(), s, t, 1.0, 5, n, pts, nullptr).ok() || n < 1) continue;
        const position p = pts[0];
        const surface& sf = f->geometry()->equation();
        const par_pos q = sf.param(p);
        unit_vector nm = sf.eval_normal(q);
        if (f->sense() == REVERSED) nm = unit_vector(-nm.x(), -nm.y(), -nm.z());
        if (std::fabs(nm.x()) <= tolmC && std::fabs(nm.y()) <= tolmC && std::fabs(nm.z()) <= tolmC) continue;
        int r = PG3pgalloc(1, uv);
        if (r == 0) r = PG3pgalloc(1, point);
        if (r == 0) r = PG3pgalloc(1, normal);
        if (r != 0) {
            // No half-made arrow: what was allocated goes.
            for (PG3* pg : {uv, point, normal}) PG3pgfree(pg), *pg = PG3pg0;
            return r;
        }
        uv->p[0] = P3{q.u, q.v, 0};
        point->p[0] = P3{p.x(), p.y(), p.z()};
        normal->p[0] = P3{nm.x(), nm.y(), nm.z()};
        return 0;
    }
    return 0;
}
