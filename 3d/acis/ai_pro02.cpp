// The volume and centre of gravity of a solid, after its body's check.
#include "ai_att.h"
#include "ai_cmd.h"
#include "ai_sel.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"

#include <cstdio>

int calcule_proprietes(int pos, double* volume, double* centre)
{
    ACISBODY a;
    init_acisbody(&a);
    if (!tes_aci_elt(pos) || !l_struct_aci_elt(&a, pos) || !a.pnt) return 1;
    BODY* corps = static_cast<BODY*>(a.pnt);
    ENTITY_LIST problems;
    api_check_entity(corps, &problems, nullptr);
    if (problems.count() > 0) {
        // The highlight draws edges: a faulty vertex, loop or face shows by the edges it touches.
        ENTITY_LIST aretes;
        for (int i = 0; i < problems.count(); ++i) api_get_edges(problems[i], aretes);
        a6_trace_sequence_edge(aretes, l_plan(pos), 5, 2, 0);
        for (int i = 0; i < problems.count(); ++i) std::printf("entite %d = %s\n", i, problems[i]->type_name());
        std::fflush(stdout);
    }
    double v = 0, moments[3], precision = 0;
    position g;
    tensor inertie;
    vector axes[3];
    const outcome o = api_body_mass_pr(corps, position(0, 0, 0), unit_vector(0, 0, 1), 0, 0.1, v, g, inertie, moments,
                                       axes, precision);
    if (!o.ok()) return 1;
    *volume = v;
    centre[0] = g.x(), centre[1] = g.y(), centre[2] = g.z();
    return 0;
}
