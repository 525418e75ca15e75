// Faceting of kit faces and bodies into the program's polyhedra: one PH per face, vertices not
// shared, polygons of more than three vertices triangulated in their own plane.
#include "ai_att.h"
#include "ai_fac.h"
#include "ba_dem.h"
#include "ba_fic.h"
#include "bd_cou.h"
#include "fa_tri.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int ECHEC_KIT = 1;

// The default manager current while the object lives: it keeps the meshes the faceting reads.
class GestionnaireDefaut {
  public:
    GestionnaireDefaut()
    {
        api_get_mesh_manager(avant_);
        api_set_mesh_manager(nullptr);
    }
    ~GestionnaireDefaut() { api_set_mesh_manager(avant_); }
    GestionnaireDefaut(const GestionnaireDefaut&) = delete;
    GestionnaireDefaut& operator=(const GestionnaireDefaut&) = delete;

  private:
    MESH_MANAGER* avant_ = nullptr;
};

// The template of the mode: positions, with the surface parameters in mode 1.
struct Modele {
    int jetons[2] = {POSITION_TOKEN, UV_TOKENS};
    VERTEX_TEMPLATE modele;
    explicit Modele(int mode) : modele(mode == 1 ? 2 : 1, jetons) {}
};

bool regle(REFINEMENT*& r, double tol)
{
    return api_create_refinement(r).ok() && r && api_modify_refinement(r, 0, 4.0, tol, 0, 0, 0, 0, 0, 1).ok();
}

// The polyhedron while it is built: vertices, edges (iv1, iv2) and triangles of signed 1-based
// edge numbers.
struct Travail {
    std::vector<P3> sommets;
    std::vector<PH_EDGE> aretes;
    std::vector<std::array<int, 3>> faces;
};

// The polygon's corners b .. b + m - 1 in a frame of its own plane, turning counter-clockwise
// about the polygon's normal (Newell's), so that the triangulation sees it as the mesh made it.
std::vector<P3> dans_son_plan(const std::vector<P3>& s, int b, int m)
{
    double n[3] = {0, 0, 0};
    for (int i = 0; i < m; ++i) {
        const P3& p = s[b + i];
        const P3& q = s[b + (i + 1) % m];
        n[0] += (p.y - q.y) * (p.z + q.z);
        n[1] += (p.z - q.z) * (p.x + q.x);
        n[2] += (p.x - q.x) * (p.y + q.y);
    }
    double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l == 0) n[2] = l = 1;
    for (double& c : n) c /= l;
    // e1 along the axis least like the normal, made perpendicular; e2 = n x e1.
    double a[3] = {0, 0, 0};
    a[std::fabs(n[0]) <= std::fabs(n[1]) && std::fabs(n[0]) <= std::fabs(n[2]) ? 0 : std::fabs(n[1]) <= std::fabs(n[2]) ? 1 : 2] = 1;
    const double d = a[0] * n[0] + a[1] * n[1] + a[2] * n[2];
    double e1[3] = {a[0] - d * n[0], a[1] - d * n[1], a[2] - d * n[2]};
    const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    for (double& c : e1) c /= l1;
    const double e2[3] = {n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    std::vector<P3> out(m);
    for (int i = 0; i < m; ++i) {
        const P3& p = s[b + i];
        out[i] = P3{p.x * e1[0] + p.y * e1[1] + p.z * e1[2], p.x * e2[0] + p.y * e2[1] + p.z * e2[2], 0};
    }
    return out;
}

// The triangles of polygon b .. b + m - 1 whose edges start at e0; its diagonals appended to the
// edges. 0 or -12350; a polygon the triangulation cannot handle gives no face.
int triangule(Travail& w, int b, int m, int e0)
{
    std::vector<P3> plan = dans_son_plan(w.sommets, b, m);
    std::vector<int> boucle(m);
    PH_LEDGE locales{0, nullptr};
    int r = 0;
    for (int i = 0; i < m && r == 0; ++i) {
        boucle[i] = i + 1;
        r = PHledgeappend(PH_EDGE{i == 0 ? m - 1 : i - 1, i}, &locales);
    }
    LI l{m, boucle.data()};
    PG3 pts{0, m, plan.data()};
    LLI tris{0, nullptr};
    int fait = 0;
    if (r == 0) r = trianguler_carreau_complex(0, &l, pts, &locales, &tris, &fait);
    if (r == 0 && fait) {
        for (int k = m; k < locales.n; ++k) w.aretes.push_back(PH_EDGE{b + locales.e[k].iv1, b + locales.e[k].iv2});
        for (int t = 0; t < tris.n; ++t) {
            if (tris.l[t].n != 3) continue;
            std::array<int, 3> f{};
            for (int c = 0; c < 3; ++c) {
                const int s = tris.l[t].l[c];
                f[c] = s > 0 ? e0 + s : -(e0 - s);
            }
            w.faces.push_back(f);
        }
    }
    TllifreeC(&tris);
    PHledgefree(&locales);
    return r;
}

// The working polyhedron copied into ph; 0 or -12350 with ph empty.
int remplit(const Travail& w, PH* ph)
{
    const int nf = static_cast<int>(w.faces.size()), ne = static_cast<int>(w.aretes.size()),
              nv = static_cast<int>(w.sommets.size());
    if (PHphalloc(nf, ne, nv, ph)) {
        PHphinit(ph);
        return TK_MEMOIRE;
    }
    for (int i = 0; i < nf; ++i) {
        int boucle[3] = {w.faces[i][0], w.faces[i][1], w.faces[i][2]};
        LI l{3, boucle};
        if (TlliappendC(&l, &ph->face[i])) {
            PHphfree(ph);
            PHphinit(ph);
            return TK_MEMOIRE;
        }
    }
    std::copy(w.aretes.begin(), w.aretes.end(), ph->ledge.e);
    std::copy(w.sommets.begin(), w.sommets.end(), ph->lvert.p);
    return 0;
}

// The body's faces in order, each mesh into a PH appended to the list; the facets removed.
int facet_body(int mode, BODY* body, VERTEX_TEMPLATE* tpl, int* jetons, LPH* lph)
{
    cadre_api cadre;
    PH ph;
    PHphinit(&ph);
    PH_MORE plus;
    PHmoreinit(&plus);
    ENTITY_LIST faces;
    if (!api_facet_body(body).ok() || !api_get_faces(body, faces).ok()) {
        cadre.fin();
        return ECHEC_KIT;
    }
    int r = 0;
    for (int i = 0; i < faces.count() && r == 0; ++i) {
        FACE* f = static_cast<FACE*>(faces[i]);
        POLYGON_POINT_MESH* mesh = nullptr;
        if (!api_get_face_facets(f, mesh, 1).ok() || !mesh) {
            r = ECHEC_KIT;
            break;
        }
        r = acis_facets_ph(mode, f, mesh, tpl, jetons, &ph);
        if (r == 0) r = PHlphappend(ph, plus, lph);
        PHphfree(&ph);
        delete mesh;
    }
    api_delete_body_facets(body);
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r;
}

}  // namespace

int acis_facets_ph(int mode, FACE*, POLYGON_POINT_MESH* mesh, VERTEX_TEMPLATE*, int*, PH* ph)
{
    PHphinit(ph);
    Travail w;
    for (const POLYGON* p = mesh ? mesh->first() : nullptr; p; p = p->next()) {
        const int m = p->count(), b = static_cast<int>(w.sommets.size()), e0 = static_cast<int>(w.aretes.size());
        int boucle[3] = {0, 0, 0}, i = 0;
        for (const POLYGON_VERTEX* v = p->first(); v && i < m; v = v->next(), ++i) {
            P3 pt;
            if (mode == 1)
                pt = P3{v->uv().u, v->uv().v, 0};
            else
                pt = P3{v->point().x(), v->point().y(), v->point().z()};
            w.aretes.push_back(PH_EDGE{i == 0 ? b + m - 1 : b + i - 1, b + i});
            if (i < 3) boucle[i] = static_cast<int>(w.aretes.size());
            w.sommets.push_back(pt);
        }
        if (m == 3)
            w.faces.push_back({boucle[0], boucle[1], boucle[2]});
        else if (m > 3 && triangule(w, b, m, e0) != 0)
            return TK_MEMOIRE;
    }
    return remplit(w, ph);
}

int facet_a_face(int mode, FACE* face, double tol, PH* ph)
{
    GestionnaireDefaut gestionnaire;
    cadre_api cadre;
    REFINEMENT* raf = nullptr;
    Modele m(mode);
    int r = 0;
    if (!regle(raf, tol)) r = ECHEC_KIT;
    if (r == 0) raf->set_max_grid_lines(1000);
    if (r == 0 && (!api_set_face_vertex_template(face, &m.modele).ok() ||
                   !api_set_default_vertex_template(&m.modele).ok() || !api_set_face_refinement(face, raf).ok()))
        r = ECHEC_KIT;
    POLYGON_POINT_MESH* mesh = nullptr;
    if (r == 0 && (!api_facet_face(face).ok() || !api_get_face_facets(face, mesh, 1).ok() || !mesh)) r = ECHEC_KIT;
    if (r == 0 && acis_facets_ph(mode, face, mesh, &m.modele, m.jetons, ph) != 0) r = ECHEC_KIT;
    delete mesh;
    if (r == 0) api_delete_face_facets(face);
    delete raf;
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r;
}

int facet_a_body(int mode, BODY* body, double tol, LPH* lph)
{
    PHlphinit(lph);
    GestionnaireDefaut gestionnaire;
    cadre_api cadre;
    REFINEMENT* raf = nullptr;
    Modele m(mode);
    int r = regle(raf, tol) ? 0 : ECHEC_KIT;
    if (r == 0 && (!api_set_body_refinement(body, raf, 0).ok() || !api_set_default_vertex_template(&m.modele).ok()))
        r = ECHEC_KIT;
    if (r == 0) r = facet_body(mode, body, &m.modele, m.jetons, lph);
    delete raf;
    if (cadre.fin() != 0 && r == 0) r = ECHEC_KIT;
    return r;
}

int get_acis_facets(CARREAU* patch, double tol, LPH* lph)
{
    BODY* corps = nullptr;
    if (const int r = transforme_carreau_body_acis(patch, &corps)) {
        // The lumps made before a failing zone come back with the failure.
        if (corps) api_delent(corps);
        return r;
    }
    // The body for a look in another tool, under the debug word only.
    if (traite_debug("ACIS", 0)) {
        if (FILE* f = fopen_zor("", "acisbody.sat", 1)) {
            ENTITY_LIST l;
            l.add(corps);
            api_save_entity_list(f, 1, l);
            std::fclose(f);
        }
    }
    const int r = facet_a_body(0, corps, tol, lph);
    api_delent(corps);
    return r;
}
