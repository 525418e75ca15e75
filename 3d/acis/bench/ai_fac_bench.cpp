// Group facets: the shading polygons (display mode) of 100 solids (cylinders, spheres, tori,
// plates) and the polyhedron arrays of a plate with 40 holes, made by the bridge, against the
// kit's faceting of the same bodies alone. Both count the vertices they read.
#include "ai_att.h"
#include "ai_bench.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "bd_his.h"
#include "zvacis.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures faceting through the bridge against the kit's own calls, once for shading polygons and
// once for indexed arrays. The fixture gives each body a database element and keeps its pointer,
// so the bridge functions take element numbers and the kit functions take bodies. All four have
// the same signature and return a vertex count, or -1 on failure, which lets one template time
// them. The kit functions change settings shared by the whole kit and put them back at the end, as
// the other functions run in the same process.
constexpr int NB_SOLIDES = 100;
constexpr double TOL = 0.05;

struct Piece {
    std::filesystem::path dir;
    std::vector<int> elements;
    std::vector<BODY*> corps;
    int plaque = -1;
    BODY* corps_plaque = nullptr;
    bool ok = false;
    // Puts a body into a new element and returns its number, or -1 when no element could be added.
    int ajoute(BODY* b)
    {
        const int n = aj_bdd_elt();
        if (n < 1) return -1;
        e_type(150, n);
        e_plan(1, n);
        e_exis(n);
        cre_aci_elt(n);
        ACISBODY a{b};
        e_struct_aci_elt(&a, n);
        return n;
    }
    Piece()
    {
        dir = repertoire_bench("zv_acis_fac_bench");
        if (!ouvre_base_bench(dir, 4000)) return;
        for (int i = 0; i < NB_SOLIDES; ++i) {
            BODY* b = nullptr;
            const double x = 40.0 * (i % 10), y = 40.0 * (i / 10);
            switch (i % 4) {
            case 0: api_solid_cylinder_cone(position(x, y, 0), position(x, y, 10), 5, 5, 5, nullptr, b); break;
            case 1: api_solid_sphere(position(x, y, 0), 6, b); break;
            case 2: api_solid_cylinder_cone(position(x, y, 0), position(x, y, 0.5), 12, 12, 12, nullptr, b); break;
            default: api_solid_torus(position(x, y, 0), 8, 2, b); break;
            }
            if (!b) return;
            const int n = ajoute(b);
            if (n < 0) return;
            elements.push_back(n);
            corps.push_back(b);
        }
        // The plate: a disc of radius 100, 5 thick, less 40 holes of radius 4.
        api_solid_cylinder_cone(position(0, 0, 0), position(0, 0, 5), 100, 100, 100, nullptr, corps_plaque);
        for (int i = 0; i < 40 && corps_plaque; ++i) {
            // Holes alternate between circles of radius 50 and 80. On the inner one they are 18
            // degrees apart, about 15.6 between centres, so holes of radius 4 do not meet.
            const double a = 2 * M_PI * i / 40, r = i % 2 ? 80 : 50;
            BODY* t = nullptr;
            // The tool runs from -1 to 6 through a plate that spans 0 to 5, so its end faces never
            // coincide with those of the plate.
            api_solid_cylinder_cone(position(r * std::cos(a), r * std::sin(a), -1),
                                    position(r * std::cos(a), r * std::sin(a), 6), 4, 4, 4, nullptr, t);
            // The tool comes first and the body being cut second; corps_plaque carries the result
            // on to the next hole.
            if (!t || !api_subtract(t, corps_plaque).ok()) return;
        }
        // The element is made only after the last cut, so it receives the finished plate.
        if (!corps_plaque || (plaque = ajoute(corps_plaque)) < 0) return;
        ok = true;
    }
    ~Piece() { std::filesystem::remove_all(dir); }
};

Piece& piece()
{
    static Piece p;
    return p;
}

// The bridge's shading polygons of every solid; their vertices.
long ombrage_pont(const Piece& p)
{
    long sommets = 0;
    for (int e : p.elements) {
        int nbg = 0, nbfg = 0, nbfn = 0, *npg = nullptr, *npn = nullptr;
        double *pol = nullptr, *nor = nullptr;
        // nbfg and nbfn count doubles, not vertices: 36 means 12 vertices of three coordinates.
        // Unequal counts would mean that points and normals do not pair up, and are treated as a
        // failure.
        if (decompose_objet_acis_poly(e, TOL, 1, &nbg, &nbfg, &nbfn, &npg, &npn, &pol, &nor) != 0 || nbfn != nbfg)
            return -1;
        sommets += nbfg / 3;
        freeC(npg, unsigned(nbg) * sizeof(int));
        freeC(npn, unsigned(nbg) * sizeof(int));
        freeC(pol, unsigned(nbfg) * sizeof(double));
        freeC(nor, unsigned(nbfn) * sizeof(double));
    }
    return sommets;
}

// The kit alone: the same refinement and template on each body, its meshes read and dropped.
long ombrage_kit(const Piece& p)
{
    long sommets = 0;
    REFINEMENT* r = nullptr;
    api_create_refinement(r);
    r->set_surface_tol(TOL);
    r->set_normal_tol(30);
    const int jetons[2] = {POSITION_TOKEN, NORMAL_TOKEN};
    VERTEX_TEMPLATE modele(2, jetons);
    // This default holds for the whole kit and not for one body, so it is set once before the loop
    // and reset to null after it.
    api_set_default_vertex_template(&modele);
    for (BODY* b : p.corps) {
        api_set_body_refinement(b, r, 0);
        if (!api_facet_body(b).ok()) return -1;
        ENTITY_LIST faces;
        api_get_faces(b, faces);
        for (int i = 0; i < faces.count(); ++i) {
            POLYGON_POINT_MESH* m = nullptr;
            if (!api_get_face_facets(static_cast<FACE*>(faces[i]), m, 0).ok()) return -1;
            // Adds up the corners of each polygon, so a vertex shared by two polygons counts
            // twice.
            for (const POLYGON* q = m->first(); q; q = q->next()) sommets += q->count();
            delete m;
        }
        // Drops the facets attached to the body, so that the next pass does not start from a body
        // already faceted.
        api_delete_body_facets(b);
    }
    api_set_default_vertex_template(nullptr);
    delete r;
    return sommets;
}

long tableaux_pont(const Piece& p)
{
    int nv = 0, ne = 0, nf = 0, *e = nullptr, *f = nullptr;
    double* v = nullptr;
    if (polyedrisation_objet_acis(p.plaque, TOL, 1, &nv, &v, &ne, &e, &nf, &f) != 0) return -1;
    // The sizes follow the layout of the arrays: three doubles per vertex, two ints per edge,
    // three ints per facet.
    freeC(v, unsigned(nv) * 3 * sizeof(double));
    freeC(e, unsigned(ne) * 2 * sizeof(int));
    freeC(f, unsigned(nf) * 3 * sizeof(int));
    return nv;
}

// The kit alone: each face of the plate meshed by the indexed manager, its vertices read.
long tableaux_kit(const Piece& p)
{
    long sommets = 0;
    // Remembers the current manager. indexe is a local object, so the old manager must be back in
    // place before this function returns.
    MESH_MANAGER* avant = nullptr;
    api_get_mesh_manager(avant);
    INDEXED_MESH_MANAGER indexe;
    api_set_mesh_manager(&indexe);
    REFINEMENT* r = nullptr;
    api_create_refinement(r);
    r->set_surface_tol(TOL);
    const int jeton = POSITION_TOKEN;
    VERTEX_TEMPLATE modele(1, &jeton);
    api_set_default_vertex_template(&modele);
    ENTITY_LIST faces;
    api_get_faces(p.corps_plaque, faces);
    for (int i = 0; i < faces.count(); ++i) {
        FACE* face = static_cast<FACE*>(faces[i]);
        api_set_face_refinement(face, r);
        api_facet_face(face);
        INDEXED_MESH* m = nullptr;
        // A face that has no indexed mesh adds nothing to the count.
        if (af_query(face, KIT_IDX_ID, KIT_IDX_ID, m) && m) {
            double s = 0;
            // Reads every position, and DoNotOptimize keeps the compiler from removing the loop.
            // Vertices are counted face by face, so a point on an edge between two faces counts
            // once for each.
            for (int k = 0; k < m->m_nVertex; ++k) s += m->get_position(k).x();
            benchmark::DoNotOptimize(s);
            sommets += m->m_nVertex;
        }
        api_delete_face_facets(face);
    }
    api_set_default_vertex_template(nullptr);
    api_set_mesh_manager(avant);
    delete r;
    return sommets;
}

// The function under test is a template argument, so all four registrations run the same loop and
// the same checks.
template <long (*F)(const Piece&)>
void BM_Facettes(benchmark::State& state)
{
    Piece& p = piece();
    if (!p.ok) state.SkipWithError("piece");
    long n = 0;
    for (auto _ : state) {
        n = F(p);
        // Zero is refused along with -1, as a pass that produced no vertex measured nothing
        // useful.
        if (n <= 0) {
            state.SkipWithError("faceting failed");
            break;
        }
    }
    state.counters["vertices"] = double(n);
}

}  // namespace

// No iteration count is fixed here, so the library chooses how many passes each repetition makes.
BENCHMARK(BM_Facettes<ombrage_pont>)->Name("acis/facets-shading/bridge")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Facettes<ombrage_kit>)->Name("acis/facets-shading/kit")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Facettes<tableaux_pont>)->Name("acis/facets-plate/bridge")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Facettes<tableaux_kit>)->Name("acis/facets-plate/kit")->Unit(benchmark::kMillisecond)->Repetitions(5);
