// The faceter on the kernel's incremental mesher, its managers and the iso-curves of faces.
#include "internal/kit_geom.h"
#include "internal/kit_occt.h"

#include <BRepAdaptor_Curve2d.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <BRepBndLib.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2dHatch_Hatcher.hxx>
#include <Geom2dHatch_Intersector.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <HatchGen_Domain.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Running totals of this code's live objects: constructors add, destructors subtract, and
// kit::add_facet_counts reports them.
struct Counts {
    long meshes = 0, refinements = 0, templates = 0, managers = 0;
} live_counts;

// What a refinement contributes to a mesh.
struct Setting {
    // Tells an unset setting from one whose tolerances are zero. A face setting that is set but
    // holds zeros still hides the body's refinement, and facet_faces then takes its default
    // tolerances.
    bool set = false;
    int surf_mode = AF_SURF_ALL;
    double surface_tol = 0, normal_tol = 0;
};

// Copies the values, so a later change to the REFINEMENT, or its deletion, does not reach a face
// or body until the refinement is set on it again.
Setting setting_of(const REFINEMENT* r) {
    Setting s;
    s.set = true;
    s.surf_mode = r->surf_mode;
    s.surface_tol = r->surface_tol;
    s.normal_tol = r->normal_tol;
    return s;
}

struct Template {
    bool set = false;
    bool normals = false, uvs = false;
};

// Reduces the token list to the two flags extract() reads; nothing points back at the
// VERTEX_TEMPLATE afterwards.
Template template_of(const VERTEX_TEMPLATE* t) {
    Template out;
    out.set = true;
    out.normals = t->has(NORMAL_TOKEN);
    out.uvs = t->has(UV_TOKENS);
    return out;
}

// The kit's own manager, not among the live ones.
class DefaultManager : public MESH_MANAGER {
  public:
    // The base constructor has already counted this object, so the decrement cancels it. The
    // destructor adds one back because the base destructor still subtracts one afterwards.
    DefaultManager() { --live_counts.managers; }
    ~DefaultManager() override { ++live_counts.managers; }
    logical keeps_meshes() const override { return 1; }
};

// Built on first use, which keeps it independent of the order in which static objects are
// initialised.
DefaultManager& default_manager() {
    static DefaultManager manager;
    return manager;
}

// Null stands for the default manager. The pointer does not own its manager; ~MESH_MANAGER resets
// it when the current one is deleted.
MESH_MANAGER* current_manager = nullptr;
Template default_template;

MESH_MANAGER* current() { return current_manager ? current_manager : &default_manager(); }

}  // namespace

namespace kit {

// What one face keeps between calls. The mesh is shared with the POLYGON_POINT_MESH objects handed
// out and outlives the record while one of them exists. The indexed mesh is owned here alone, so
// pointers from af_query end with it.
struct FaceRecord {
    Setting refinement;
    Template tpl;
    std::shared_ptr<const kit_face_mesh> mesh;
    std::unique_ptr<INDEXED_MESH> indexed;
};

// The facet data of one body, hung on its BodyData. The key is the entity's address, which works
// because an entity keeps its address as long as its body lives.
struct FacetTable {
    Setting refinement;
    std::unordered_map<const ENTITY*, FaceRecord> faces;
};

// Adds to the fields and does not assign them, so what the caller has already counted there is
// kept.
void add_facet_counts(kit_counts& c) {
    c.meshes += live_counts.meshes;
    c.refinements += live_counts.refinements;
    c.templates += live_counts.templates;
    c.managers += live_counts.managers;
}

}  // namespace kit

namespace {

// Creates the table on first use. The query and delete calls test d.facets themselves instead, so
// they do not create an empty table.
kit::FacetTable& table_of(BODY* body) {
    kit::BodyData& d = kit::data(body);
    if (!d.facets) d.facets = std::make_shared<kit::FacetTable>();
    return *d.facets;
}

// 0 for a live face of a body (or a live body that is no carrier); the error otherwise.
outcome check(const ENTITY* e, kit::Kind kind, const char* where) {
    // A wrong kind or a loose entity is reported before a dead one, so a dead edge passed as a
    // face gives KIT_BAD_ARGUMENT and not KIT_DEAD_ENTITY.
    const kit_node* n = kit_access::node(e);
    if (!n || n->kind != kind || n->loose) return kit::fail(KIT_BAD_ARGUMENT, where);
    if (n->dead) return kit::fail(KIT_DEAD_ENTITY, where);
    // The cast to BODY is reached only when the wanted kind is body, and the node's kind has been
    // matched by then.
    if (kind == kit::Kind::face ? !n->body : kit::is_carrier(static_cast<const BODY*>(e)))
        return kit::fail(KIT_BAD_ARGUMENT, where);
    return outcome(0);
}

// Looks through a rectangular trim first, so a trimmed B-spline or Bezier surface also counts as a
// spline.
bool is_spline(const Handle(Geom_Surface)& s) {
    Handle(Geom_Surface) base = s;
    if (auto t = Handle(Geom_RectangularTrimmedSurface)::DownCast(base)) base = t->BasisSurface();
    return !Handle(Geom_BSplineSurface)::DownCast(base).IsNull() || !Handle(Geom_BezierSurface)::DownCast(base).IsNull();
}

// One face with its settings already resolved: linear is a length in the model's units, angular is
// in radians.
struct Job {
    FACE* face;
    TopoDS_Face shape;
    double linear, angular;
    Template tpl;
};

// The triangles of a meshed face in the model's space, counter-clockwise seen from outside.
std::shared_ptr<kit_face_mesh> extract(const Job& job, const gp_Trsf& pending) {
    auto mesh = std::make_shared<kit_face_mesh>();
    TopLoc_Location loc;
    Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(job.shape, loc);
    // A face the mesher left without triangles gives an empty mesh, not an error; it still gets
    // its record and goes through the manager.
    if (tri.IsNull()) return mesh;
    // The triangulation's own location applies first, then the body's pending transform, so the
    // points come out in model space.
    gp_Trsf place = pending.Multiplied(loc.Transformation());
    bool reversed = job.shape.Orientation() == TopAbs_REVERSED;
    int n = tri->NbNodes();
    mesh->points.reserve(std::size_t(n));
    for (int i = 1; i <= n; ++i) mesh->points.push_back(kit::to_position(tri->Node(i).Transformed(place)));
    std::vector<std::vector<int>> polys;
    polys.reserve(std::size_t(tri->NbTriangles()));
    for (int i = 1; i <= tri->NbTriangles(); ++i) {
        int a, b, c;
        tri->Triangle(i).Get(a, b, c);
        // The kernel winds triangles by the surface's normal, so a reversed face needs two corners
        // swapped. Kernel triangle (1, 2, 3) then becomes (0, 2, 1) in the zero-based indices used
        // here.
        if (reversed) std::swap(b, c);
        polys.push_back({a - 1, b - 1, c - 1});
    }
    if (job.tpl.normals || job.tpl.uvs) {
        TopLoc_Location sloc;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(job.shape, sloc);
        kit::ParamMap map = kit::param_map(surf);
        // The surface carries its own location; this one places the derivative normals, while
        // place above moves the nodes.
        gp_Trsf splace = pending.Multiplied(sloc.Transformation());
        // Triangles' normals, for vertices where the surface has none.
        std::vector<gp_Vec> mean;
        if (job.tpl.normals) {
            mesh->normals.resize(std::size_t(n));
            mean.assign(std::size_t(n), gp_Vec(0, 0, 0));
            for (auto& p : polys) {
                gp_Vec e1 = kit::to_pnt(mesh->points[std::size_t(p[0])]).XYZ() - kit::to_pnt(mesh->points[std::size_t(p[1])]).XYZ();
                gp_Vec e2 = kit::to_pnt(mesh->points[std::size_t(p[2])]).XYZ() - kit::to_pnt(mesh->points[std::size_t(p[1])]).XYZ();
                // With e1 = p0 - p1 and e2 = p2 - p1 this is the counter-clockwise normal, twice
                // the triangle's area long. The sum at a vertex is thus weighted by area, and it
                // points outward already since the corners were swapped above.
                gp_Vec w = e2.Crossed(e1);
                for (int k : p) mean[std::size_t(k)] += w;
            }
        }
        if (job.tpl.uvs) mesh->uvs.resize(std::size_t(n));
        for (int i = 1; i <= n; ++i) {
            // A triangulation without UV nodes has no parameters to offer: its vertices then get
            // the kit's image of (0, 0), and their normals come from the triangles' mean.
            gp_Pnt2d uv = tri->HasUVNodes() ? tri->UVNode(i) : gp_Pnt2d(0, 0);
            std::size_t k = std::size_t(i - 1);
            if (job.tpl.uvs) {
                gp_Pnt2d kp = map.to_kit(uv);
                mesh->uvs[k] = par_pos(kp.X(), kp.Y());
            }
            if (!job.tpl.normals) continue;
            gp_Vec nv = mean[k];
            if (tri->HasUVNodes()) {
                gp_Pnt p;
                gp_Vec du, dv;
                surf->D1(uv.X(), uv.Y(), p, du, dv);
                // The test below is relative: scaling both derivatives by s multiplies both sides
                // by s to the fourth. Perpendicular derivatives of length 1 give 1 against 4e-14
                // and pass; lengths 1 and 1e-8 give 1e-16 against about 1e-14 and fall back to the
                // mean.
                gp_Vec cross = du.Crossed(dv);
                // A vanishing derivative (a pole, an apex) leaves the triangles' mean.
                if (cross.SquareMagnitude() > 1e-14 * (du.SquareMagnitude() + dv.SquareMagnitude()) *
                                                  (du.SquareMagnitude() + dv.SquareMagnitude())) {
                    // The cross product follows the surface, not the face, so a reversed face has
                    // to flip it. The mean needs no flip.
                    nv = cross.Transformed(splace);
                    if (reversed) nv.Reverse();
                }
            }
            mesh->normals[k] = unit_vector(nv.X(), nv.Y(), nv.Z());
        }
    }
    // The polygons store this mesh's address and indices into its points, so they are built on the
    // shared object itself.
    mesh->set_polygons(polys);
    return mesh;
}

// Meshes the faces group by group, finest first, and gives the meshes to the manager.
outcome facet_faces(BODY* body, const std::vector<FACE*>& faces, const char* where) {
    // Work goes in two halves. Up to the ".commit" point no face's mesh is replaced, so an error
    // return leaves earlier facets in place; after it the records are written and the manager is
    // called.
    kit::BodyData& d = kit::data(body);
    kit::FacetTable& table = table_of(body);
    double diagonal = -1;  // measured when a setting needs it
    std::vector<Job> jobs;
    for (FACE* f : faces) {
        Job job{f, TopoDS::Face(kit::shape_of(f)), 0, 0, default_template};
        auto it = table.faces.find(f);
        Setting s;
        // A face's own refinement wins over the body's and applies whatever its surf_mode says;
        // surf_mode is looked at for the body's refinement alone.
        if (it != table.faces.end() && it->second.refinement.set) s = it->second.refinement;
        else if (table.refinement.set) {
            s = table.refinement;
            // A body refinement meant for splines skips other surfaces, which go back to the
            // default tolerances.
            if (s.surf_mode == AF_SURF_SPLINE && !is_spline(BRep_Tool::Surface(job.shape))) s = Setting();
        }
        if (it != table.faces.end() && it->second.tpl.set) job.tpl = it->second.tpl;
        // The box is that of the whole body even when one face is meshed, so a face gets the same
        // default tolerance alone or with the others. It is measured at most once per call.
        if (!(s.surface_tol > 0) && diagonal < 0) {
            Bnd_Box bound;
            BRepBndLib::Add(d.shape, bound);
            // An empty or zero-sized box falls back to 1, which keeps the default tolerance above
            // zero.
            diagonal = bound.IsVoid() ? 1.0 : std::sqrt(bound.SquareExtent());
            if (!(diagonal > 0)) diagonal = 1.0;
        }
        // Zero means not given. A diagonal of 50 gives a linear tolerance of 0.25.
        job.linear = s.surface_tol > 0 ? s.surface_tol : diagonal / 200;
        // The refinement's angle is in degrees and the mesher wants radians: 15 becomes about
        // 0.262. The default of 0.5 is about 28.6 degrees.
        job.angular = s.normal_tol > 0 ? s.normal_tol * M_PI / 180 : 0.5;
        jobs.push_back(job);
    }
    if (kit::fault_point((std::string(where) + ".mesh").c_str())) return outcome(KIT_INJECTED_FAULT);
    // A body without faces has nothing to mesh.
    if (jobs.empty()) return outcome(0);
    // The distinct tolerance pairs, sorted by linear and then angular tolerance. They are exact
    // copies of the jobs' values, so the == test that collects a group's faces finds each job
    // again.
    std::vector<std::pair<double, double>> groups;
    for (const Job& j : jobs) groups.emplace_back(j.linear, j.angular);
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    // Drops triangulations already stored on the shape; the mesher could otherwise keep one that
    // satisfies its tolerances instead of meshing afresh.
    BRepTools::Clean(d.shape);
    IMeshTools_Parameters params;
    params.InParallel = Standard_False;
    // Deflections are absolute lengths, not fractions of an edge's size.
    params.Relative = Standard_False;
    // Edges take the finest setting everywhere, so that every face sees one discretisation.
    params.Deflection = groups.front().first;
    // The finest angle may sit in another group than the finest length. Groups (0.1, 0.5) and
    // (0.2, 0.1) give edges a deflection of 0.1 and an angle of 0.1.
    params.Angle = std::min_element(groups.begin(), groups.end(), [](auto& a, auto& b) {
                       return a.second < b.second;
                   })->second;
    for (auto [linear, angular] : groups) {
        // The compound refers to the body's own faces without copying them, so the triangles land
        // on the shapes that extract() reads later.
        TopoDS_Compound group;
        BRep_Builder builder;
        builder.MakeCompound(group);
        for (const Job& j : jobs)
            if (j.linear == linear && j.angular == angular) builder.Add(group, j.shape);
        // The interior tolerances are the group's own, so a coarse face stays coarse inside
        // although its edges are split finely.
        params.DeflectionInterior = linear;
        params.AngleInterior = angular;
        BRepMesh_IncrementalMesh mesher(group, params);
        if (!mesher.IsDone()) return kit::fail(KIT_KERNEL_FAILURE, where, "the mesher failed");
    }
    std::vector<std::shared_ptr<kit_face_mesh>> meshes;
    meshes.reserve(jobs.size());
    // Extraction waits until the last group is meshed and copies the triangles out, so the
    // kernel's triangulations can be dropped right after.
    for (const Job& j : jobs) meshes.push_back(extract(j, d.pending));
    BRepTools::Clean(d.shape);
    if (kit::fault_point((std::string(where) + ".commit").c_str())) return outcome(KIT_INJECTED_FAULT);

    MESH_MANAGER* m = current();
    int nodes = 0, polygons = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        kit::FaceRecord& r = table.faces[jobs[i].face];
        // The old indexed mesh must go before begin_face, because INDEXED_MESH_MANAGER stores the
        // new one in this same record there.
        r.indexed.reset();
        // With a manager that keeps no meshes the face's earlier mesh is dropped too, and
        // api_get_face_facets then fails with KIT_NO_FACETS. The local vector keeps the new meshes
        // alive for the calls below.
        r.mesh = m->keeps_meshes() ? meshes[i] : nullptr;
        m->begin_face(jobs[i].face, *meshes[i]);
        nodes += int(meshes[i]->points.size());
        polygons += int(meshes[i]->polygons.size());
    }
    m->announce_counts(nodes, polygons);
    // Node and polygon numbers run on across the faces. If the first face has 4 nodes, node 0 of
    // the second is announced as 4.
    int base = 0, polygon = 0;
    for (auto& mesh : meshes) {
        for (std::size_t k = 0; k < mesh->points.size(); ++k) m->announce_node(base + int(k), mesh->points[k]);
        // A corner knows its point by reference, so the node number comes from that point's offset
        // in the mesh's array. A face's nodes are announced before its polygons, so a manager can
        // look them up at once.
        for (const POLYGON& p : mesh->polygons) {
            m->start_polygon(polygon);
            for (const POLYGON_VERTEX* v = p.first(); v; v = v->next())
                m->announce_polygon_node(polygon, base + int(&v->point() - mesh->points.data()));
            m->end_polygon(polygon++);
        }
        base += int(mesh->points.size());
    }
    m->end_output();
    return outcome(0);
}

// Faces found are appended to out even when the call fails, so callers must test the outcome
// first.
outcome faces_of(ENTITY* e, std::vector<FACE*>& out) {
    ENTITY_LIST list;
    outcome o = api_get_faces(e, list);
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<FACE*>(list[i]));
    return o;
}

}  // namespace

// --- values -----------------------------------------------------------------------------------

REFINEMENT::REFINEMENT() { ++live_counts.refinements; }
REFINEMENT::~REFINEMENT() { --live_counts.refinements; }

VERTEX_TEMPLATE::VERTEX_TEMPLATE(int count, const int* tokens) {
    // A null token array gives an empty template, whatever the count.
    for (int i = 0; tokens && i < count; ++i) tokens_.push_back(tokens[i]);
    ++live_counts.templates;
}
VERTEX_TEMPLATE::~VERTEX_TEMPLATE() { --live_counts.templates; }
logical VERTEX_TEMPLATE::has(int token) const { return std::find(tokens_.begin(), tokens_.end(), token) != tokens_.end(); }

const position& POLYGON_VERTEX::point() const { return mesh_->points[std::size_t(index_)]; }
// A mesh without normals answers with one shared default object, so the returned reference is
// valid either way.
const unit_vector& POLYGON_VERTEX::normal() const {
    static const unit_vector none;
    return mesh_->normals.empty() ? none : mesh_->normals[std::size_t(index_)];
}
const par_pos& POLYGON_VERTEX::uv() const {
    static const par_pos none;
    return mesh_->uvs.empty() ? none : mesh_->uvs[std::size_t(index_)];
}
// The corners of successive polygons lie in one array, so the next corner is simply the following
// element; last_ stops the walk from running into the next polygon.
const POLYGON_VERTEX* POLYGON_VERTEX::next() const { return last_ ? nullptr : &mesh_->corners[std::size_t(corner_ + 1)]; }

const POLYGON_VERTEX* POLYGON::first() const { return count_ ? &mesh_->corners[std::size_t(first_)] : nullptr; }
const POLYGON* POLYGON::next() const {
    return std::size_t(index_ + 1) < mesh_->polygons.size() ? &mesh_->polygons[std::size_t(index_ + 1)] : nullptr;
}

// Rebuilds both arrays from point indices. Polygons of 3 and 4 corners give first_ 0 and 3 and
// seven corners in all. The entries hold this mesh's address, so the mesh must not be copied or
// moved afterwards, and pointers taken before the call are void.
void kit_face_mesh::set_polygons(const std::vector<std::vector<int>>& polys) {
    corners.clear();
    polygons.clear();
    for (const auto& p : polys) {
        POLYGON poly;
        poly.mesh_ = this;
        poly.first_ = int(corners.size());
        poly.count_ = int(p.size());
        poly.index_ = int(polygons.size());
        for (std::size_t k = 0; k < p.size(); ++k) {
            POLYGON_VERTEX v;
            v.mesh_ = this;
            v.index_ = p[k];
            v.corner_ = int(corners.size());
            v.last_ = k + 1 == p.size();
            corners.push_back(v);
        }
        polygons.push_back(poly);
    }
}

// Shares the face's mesh without copying it. Later faceting puts a new mesh in the record and
// leaves this one unchanged.
POLYGON_POINT_MESH::POLYGON_POINT_MESH(std::shared_ptr<const kit_face_mesh> mesh) : mesh_(std::move(mesh)) {
    ++live_counts.meshes;
}

// Gives each corner a point of its own: two triangles with a common edge make six points, not
// four. Normals, when given, must have the same shape as the polygons.
POLYGON_POINT_MESH::POLYGON_POINT_MESH(const std::vector<std::vector<position>>& polygons,
                                       const std::vector<std::vector<unit_vector>>& normals) {
    auto m = std::make_shared<kit_face_mesh>();
    std::vector<std::vector<int>> polys;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        std::vector<int> p;
        for (std::size_t k = 0; k < polygons[i].size(); ++k) {
            p.push_back(int(m->points.size()));
            m->points.push_back(polygons[i][k]);
            if (!normals.empty()) m->normals.push_back(normals[i][k]);
        }
        polys.push_back(p);
    }
    m->set_polygons(polys);
    mesh_ = m;
    ++live_counts.meshes;
}

POLYGON_POINT_MESH::~POLYGON_POINT_MESH() { --live_counts.meshes; }
const POLYGON* POLYGON_POINT_MESH::first() const { return mesh_->polygons.empty() ? nullptr : &mesh_->polygons[0]; }
int POLYGON_POINT_MESH::polygon_count() const { return int(mesh_->polygons.size()); }

const polygon_vertex* indexed_polygon::get_vertex(int k) const {
    return k >= 0 && k < num_vertex() ? corners[std::size_t(k)] : nullptr;
}

INDEXED_MESH::INDEXED_MESH(const std::vector<position>& positions, const std::vector<std::vector<int>>& polygons,
                           const std::vector<unit_vector>& normals) {
    // Sized once, before any polygon is built: the polygons keep addresses of these elements, and
    // growing the array later would move them.
    vertices_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices_[i].pos = positions[i];
        // Normals are taken only when there is exactly one per position; otherwise the vertices
        // keep their default normal.
        if (normals.size() == positions.size()) vertices_[i].norm = normals[i];
    }
    for (const auto& p : polygons) {
        indexed_polygon poly;
        // Indices out of range are left out, so the polygon (0, 1, 9) over four positions keeps
        // two corners. The polygon itself stays, which keeps the polygon numbering intact.
        for (int k : p)
            if (k >= 0 && std::size_t(k) < vertices_.size()) poly.corners.push_back(&vertices_[std::size_t(k)]);
        polygons_.push_back(std::move(poly));
    }
    m_nVertex = int(vertices_.size());
    m_nPolygon = int(polygons_.size());
    ++live_counts.meshes;
}

INDEXED_MESH::~INDEXED_MESH() { --live_counts.meshes; }

position INDEXED_MESH::get_position(int i) const {
    return i >= 0 && i < m_nVertex ? vertices_[std::size_t(i)].pos : position();
}

unit_vector INDEXED_MESH::get_normal(int i) const {
    return i >= 0 && i < m_nVertex ? vertices_[std::size_t(i)].norm : unit_vector();
}

const indexed_polygon* INDEXED_MESH::get_polygon(int i) const {
    return i >= 0 && i < m_nPolygon ? &polygons_[std::size_t(i)] : nullptr;
}

// Finds the index from the vertex's address, so v has to be one of this mesh's own vertices; an
// equal copy gives -1.
int INDEXED_MESH::get_vertex_index(const polygon_vertex* v) const {
    if (vertices_.empty() || v < vertices_.data() || v >= vertices_.data() + vertices_.size()) return -1;
    return int(v - vertices_.data());
}

// --- managers ---------------------------------------------------------------------------------

MESH_MANAGER::MESH_MANAGER() { ++live_counts.managers; }

MESH_MANAGER::~MESH_MANAGER() {
    --live_counts.managers;
    if (current_manager == this) current_manager = nullptr;  // a deleted manager is never current
}

// Turns the corners back into indices and builds a separate INDEXED_MESH with its own copy of the
// points, so it does not depend on whether the face mesh is kept. It replaces any indexed mesh the
// face had.
void INDEXED_MESH_MANAGER::begin_face(FACE* face, const kit_face_mesh& mesh) {
    std::vector<std::vector<int>> polys;
    for (const POLYGON& p : mesh.polygons) {
        std::vector<int> q;
        for (const POLYGON_VERTEX* v = p.first(); v; v = v->next()) q.push_back(int(&v->point() - mesh.points.data()));
        polys.push_back(std::move(q));
    }
    table_of(kit::body_of(face)).faces[face].indexed = std::make_unique<INDEXED_MESH>(mesh.points, polys, mesh.normals);
}

// Sizes the node table in advance, so later calls can check their ids against it. A null stream
// suppresses the output but not the checks.
void STL_MESH_MANAGER::announce_counts(int nodes, int) {
    if (output_stream) std::fprintf(output_stream, "solid ascii\n");
    nodes_.assign(std::size_t(std::max(nodes, 0)), position());
    next_node_ = 0;
}

void STL_MESH_MANAGER::announce_node(int id, const position& p) {
    if (id < 0 || std::size_t(id) >= nodes_.size()) {
        std::fprintf(stderr, " Unexpected node id %d in STL output", id);
        return;
    }
    // A node out of turn is reported and still stored under its id; one outside the table is
    // reported and dropped above.
    if (id != next_node_) std::fprintf(stderr, "ERROR: Nodes appearing in STL_MESH_MANAGER in unexpected order\n");
    next_node_ = id + 1;
    nodes_[std::size_t(id)] = p;
}

void STL_MESH_MANAGER::start_polygon(int) {
    polygon_.clear();
    too_many_ = false;
}

void STL_MESH_MANAGER::announce_polygon_node(int polygon, int node) {
    if (node < 0 || std::size_t(node) >= nodes_.size()) {
        std::fprintf(stderr, "INVALID NODE NUMBER ON POLYGON %d\n", polygon);
        return;
    }
    // The first 1024 nodes are kept and the rest ignored. too_many_ limits the message to one per
    // polygon.
    if (polygon_.size() >= 1024) {
        if (!too_many_) std::fprintf(stderr, "ERROR: Too many nodes on polygon %d\n", polygon);
        too_many_ = true;
        return;
    }
    polygon_.push_back(node);
}

void STL_MESH_MANAGER::end_polygon(int) {
    // A polygon needs three nodes for its normal; one with fewer is reported and not written.
    if (polygon_.size() < 3) {
        std::fprintf(stderr, "ERROR: Polygon node count = %d\n", int(polygon_.size()));
        return;
    }
    if (!output_stream) return;
    const position& p0 = nodes_[std::size_t(polygon_[0])];
    const position& p1 = nodes_[std::size_t(polygon_[1])];
    const position& p2 = nodes_[std::size_t(polygon_[2])];
    // The normal comes from the first three corners as (p1 - p0) x (p2 - p1). Points (0,0,0),
    // (1,0,0), (1,1,0) give a = (1,0,0), b = (0,1,0) and the normal (0,0,1).
    vector a = p1 - p0, b = p2 - p1;
    unit_vector n(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
    FILE* f = output_stream;
    std::fprintf(f, "  facet normal %le %le %le\n", n.x(), n.y(), n.z());
    std::fprintf(f, "    outer loop\n");
    for (int k : polygon_) {
        const position& p = nodes_[std::size_t(k)];
        std::fprintf(f, "      vertex   %le %le %le\n", p.x(), p.y(), p.z());
    }
    std::fprintf(f, "    endloop\n");
    std::fprintf(f, "  endfacet\n");
}

// Closes the solid's text but leaves the stream open. The nodes are released here, so a further
// run has to start with announce_counts.
void STL_MESH_MANAGER::end_output() {
    if (output_stream) std::fprintf(output_stream, "end solid\n");
    nodes_.clear();
}

// --- calls ------------------------------------------------------------------------------------

outcome api_initialise_faceter(MESH_MANAGER* manager) {
    return kit::guarded("api_initialise_faceter", [&]() -> outcome {
        // The manager is borrowed, not owned, and must live while it is current; null selects the
        // kit's default.
        current_manager = manager;
        return outcome(0);
    });
}

// Accepts -1 alone, as the request for the default manager. The cast is needed to reach the
// pointer overload instead of calling this one again.
outcome api_initialise_faceter(int manager) {
    if (manager != -1) return kit::fail(KIT_BAD_ARGUMENT, "api_initialise_faceter");
    return api_initialise_faceter(static_cast<MESH_MANAGER*>(nullptr));
}

// Resets the current manager and the default template. Refinements, templates and meshes already
// stored on faces and bodies stay.
outcome api_terminate_faceter() {
    return kit::guarded("api_terminate_faceter", [&]() -> outcome {
        current_manager = nullptr;
        default_template = Template();
        return outcome(0);
    });
}

outcome api_create_refinement(REFINEMENT*& refinement) {
    return kit::guarded("api_create_refinement", [&]() -> outcome {
        refinement = new REFINEMENT();
        return outcome(0);
    });
}

outcome api_modify_refinement(REFINEMENT* r, double flatness, double aspect_ratio, double surface_deviation,
                              double normal_deviation, double silhouette, double pixel_area, int min_level,
                              int max_level, int mode) {
    return kit::guarded("api_modify_refinement", [&]() -> outcome {
        // Written as !(x >= 0) so that NaN is refused along with negative values. Zero passes and
        // means the default tolerance. The check comes before the first assignment, so a refused
        // call changes nothing.
        if (!r || !(surface_deviation >= 0) || !(normal_deviation >= 0))
            return kit::fail(KIT_BAD_ARGUMENT, "api_modify_refinement");
        r->flatness = flatness;
        r->aspect_ratio = aspect_ratio;
        // Of the values set here, this one and normal_tol are what setting_of passes on to the
        // mesher. surf_mode, which it also reads, is not changed by this call.
        r->surface_tol = surface_deviation;
        r->normal_tol = normal_deviation;
        r->silhouette = silhouette;
        r->pixel_area = pixel_area;
        r->min_level = min_level;
        r->max_level = max_level;
        r->mode = mode;
        return outcome(0);
    });
}

outcome api_set_default_vertex_template(VERTEX_TEMPLATE* tpl) {
    return kit::guarded("api_set_default_vertex_template", [&]() -> outcome {
        // The flags are copied, and null restores the empty default. Meshes already made keep
        // their data; the change shows at the next faceting.
        default_template = tpl ? template_of(tpl) : Template();
        return outcome(0);
    });
}

outcome api_set_face_vertex_template(FACE* face, VERTEX_TEMPLATE* tpl) {
    return kit::guarded("api_set_face_vertex_template", [&]() -> outcome {
        if (outcome o = check(face, kit::Kind::face, "api_set_face_vertex_template"); !o.ok()) return o;
        // Null clears the face's own template, so the default template applies to it again.
        table_of(kit::body_of(face)).faces[face].tpl = tpl ? template_of(tpl) : Template();
        return outcome(0);
    });
}

namespace {
// Null is acceptable, as it clears a setting. The tolerances are tested again here because a
// refinement's fields can be set without api_modify_refinement.
bool bad_refinement(const REFINEMENT* r) { return r && (!(r->surface_tol >= 0) || !(r->normal_tol >= 0)); }
}  // namespace

outcome api_set_face_refinement(FACE* face, REFINEMENT* refinement) {
    return kit::guarded("api_set_face_refinement", [&]() -> outcome {
        if (outcome o = check(face, kit::Kind::face, "api_set_face_refinement"); !o.ok()) return o;
        if (bad_refinement(refinement)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_face_refinement");
        table_of(kit::body_of(face)).faces[face].refinement = refinement ? setting_of(refinement) : Setting();
        return outcome(0);
    });
}

outcome api_set_body_refinement(BODY* body, REFINEMENT* refinement, logical) {
    return kit::guarded("api_set_body_refinement", [&]() -> outcome {
        if (outcome o = check(body, kit::Kind::body, "api_set_body_refinement"); !o.ok()) return o;
        if (bad_refinement(refinement)) return kit::fail(KIT_BAD_ARGUMENT, "api_set_body_refinement");
        // Changes the body's setting alone: faces with a refinement of their own keep it. The last
        // argument has no effect.
        table_of(body).refinement = refinement ? setting_of(refinement) : Setting();
        return outcome(0);
    });
}

// Anything that is not a face goes on as a body. The cast is harmless for other kinds because
// check() compares the node's kind first and returns KIT_BAD_ARGUMENT.
outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, logical all) {
    const kit_node* n = kit_access::node(entity);
    if (n && n->kind == kit::Kind::face) return api_set_face_refinement(static_cast<FACE*>(entity), refinement);
    return api_set_body_refinement(static_cast<BODY*>(entity), refinement, all);
}

outcome api_facet_face(FACE* face) {
    return kit::guarded("api_facet_face", [&]() -> outcome {
        if (outcome o = check(face, kit::Kind::face, "api_facet_face"); !o.ok()) return o;
        // Meshes this face alone, so its edges take its own tolerances and not the finest of the
        // whole body.
        return facet_faces(kit::body_of(face), {face}, "api_facet_face");
    });
}

outcome api_facet_body(BODY* body) {
    return kit::guarded("api_facet_body", [&]() -> outcome {
        if (outcome o = check(body, kit::Kind::body, "api_facet_body"); !o.ok()) return o;
        std::vector<FACE*> faces;
        if (outcome o = faces_of(body, faces); !o.ok()) return o;
        return facet_faces(body, faces, "api_facet_body");
    });
}

outcome api_facet_entity(ENTITY* entity) {
    const kit_node* n = kit_access::node(entity);
    if (n && n->kind == kit::Kind::face) return api_facet_face(static_cast<FACE*>(entity));
    return api_facet_body(static_cast<BODY*>(entity));
}

outcome api_get_face_facets(FACE* face, POLYGON_POINT_MESH*& mesh, logical) {
    return kit::guarded("api_get_face_facets", [&]() -> outcome {
        // Cleared first, so the caller holds null after any failure past this point.
        mesh = nullptr;
        if (outcome o = check(face, kit::Kind::face, "api_get_face_facets"); !o.ok()) return o;
        const auto& d = kit::data(kit::body_of(face));
        if (d.facets) {
            auto it = d.facets->faces.find(face);
            if (it != d.facets->faces.end() && it->second.mesh) {
                // The caller gets a new object that shares the stored mesh; it stays usable after
                // the face's facets are deleted or remade.
                mesh = new POLYGON_POINT_MESH(it->second.mesh);
                return outcome(0);
            }
        }
        return kit::fail(KIT_NO_FACETS, "api_get_face_facets");
    });
}

outcome api_delete_face_facets(FACE* face) {
    return kit::guarded("api_delete_face_facets", [&]() -> outcome {
        if (outcome o = check(face, kit::Kind::face, "api_delete_face_facets"); !o.ok()) return o;
        auto& d = kit::data(kit::body_of(face));
        if (d.facets) {
            auto it = d.facets->faces.find(face);
            if (it != d.facets->faces.end()) {
                // Drops the meshes but keeps the record, so the face's refinement and template
                // still hold at the next faceting. Deleting where there is nothing succeeds as
                // well.
                it->second.mesh.reset();
                it->second.indexed.reset();
            }
        }
        return outcome(0);
    });
}

outcome api_delete_body_facets(BODY* body) {
    return kit::guarded("api_delete_body_facets", [&]() -> outcome {
        if (outcome o = check(body, kit::Kind::body, "api_delete_body_facets"); !o.ok()) return o;
        auto& d = kit::data(body);
        if (d.facets)
            for (auto& [face, record] : d.facets->faces) {
                record.mesh.reset();
                record.indexed.reset();
            }
        return outcome(0);
    });
}

outcome api_get_mesh_manager(MESH_MANAGER*& manager) {
    return kit::guarded("api_get_mesh_manager", [&]() -> outcome {
        // Gives the default manager when none is set, so the result is not null.
        manager = current();
        return outcome(0);
    });
}

outcome api_set_mesh_manager(MESH_MANAGER* manager) {
    return kit::guarded("api_set_mesh_manager", [&]() -> outcome {
        // The default manager is stored as null, so passing back what api_get_mesh_manager
        // returned restores the same state.
        current_manager = manager == &default_manager() ? nullptr : manager;
        return outcome(0);
    });
}

// Answers 0 with a null mesh instead of an error when anything is missing. An indexed mesh exists
// only if the face was faceted under a manager that stores one. It belongs to the face's record:
// callers must not delete it, and it ends when the face is faceted again or its facets are
// deleted.
logical af_query(ENTITY* entity, int application, int mesh_id, INDEXED_MESH*& mesh) {
    mesh = nullptr;
    const kit_node* n = kit_access::node(entity);
    if (!n || n->dead || n->kind != kit::Kind::face || !n->body || application != KIT_IDX_ID || mesh_id != KIT_IDX_ID)
        return 0;
    const auto& d = kit::data(n->body);
    if (!d.facets) return 0;
    auto it = d.facets->faces.find(entity);
    if (it == d.facets->faces.end() || !it->second.indexed) return 0;
    mesh = it->second.indexed.get();
    return 1;
}

// --- iso-curves -------------------------------------------------------------------------------

namespace {

// The places of n iso-curves over [a, b]: middles of equal steps when periodic, else interior
// points of equal steps.
std::vector<double> iso_places(int n, double a, double b, bool periodic) {
    // For n = 2 over [0, 6] the periodic places are 1.5 and 4.5 and the others 2 and 4. Neither
    // case puts a curve on the ends of the range.
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(periodic ? a + (i + 0.5) * (b - a) / n : a + (i + 1) * (b - a) / (n + 1));
    return out;
}

}  // namespace

outcome api_face_nu_nv_isolines(int nu, int nv, FACE* face, const TRANSFORM* t, ENTITY_LIST& list) {
    return kit::guarded("api_face_nu_nv_isolines", [&]() -> outcome {
        if (outcome o = check(face, kit::Kind::face, "api_face_nu_nv_isolines"); !o.ok()) return o;
        if (nu < 0 || nv < 0) return kit::fail(KIT_BAD_ARGUMENT, "api_face_nu_nv_isolines");
        gp_Trsf place = kit::data(kit::body_of(face)).pending;
        if (t) {
            gp_Trsf extra;
            if (!kit::to_trsf(t->transform(), extra)) return kit::fail(KIT_BAD_TRANSFORM, "api_face_nu_nv_isolines");
            // The caller's transform acts after the body's pending one.
            place = extra.Multiplied(place);
        }
        // The face is taken forward so that its edges' orientations refer to the surface itself; a
        // reversed face would otherwise turn the inside and outside of the trimming around.
        TopoDS_Face f = TopoDS::Face(kit::shape_of(face).Oriented(TopAbs_FORWARD));
        TopLoc_Location sloc;
        Handle(Geom_Surface) surf = BRep_Tool::Surface(f, sloc);
        kit::ParamMap map = kit::param_map(surf);
        double u0, u1, v0, v1;
        BRepTools::UVBounds(f, u0, u1, v0, v1);
        // Scales with the parameter range: a range of 100 gives 1e-7, and ranges up to 1 give
        // 1e-9.
        double tol = 1e-9 * std::max({1.0, std::abs(u1 - u0), std::abs(v1 - v0)});
        Geom2dHatch_Hatcher hatcher(Geom2dHatch_Intersector(tol, tol), tol, tol, Standard_True, Standard_False);
        // A seam edge comes up twice, once per orientation, and each visit yields its own
        // parameter curve, so both sides of the seam bound the hatching.
        for (TopExp_Explorer x(f, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            double a, b;
            Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, f, a, b);
            if (c.IsNull()) continue;
            hatcher.AddElement(Geom2dAdaptor_Curve(c, a, b), e.Orientation());
        }
        // Kit direction 0 (constant u) is the kernel's u unless the map swaps them.
        std::vector<std::pair<int, double>> lines;  // kernel direction (0: constant u), value
        for (int kd = 0; kd < 2; ++kd) {
            int n = kd == 0 ? nu : nv;
            if (!n) continue;
            int od = map.swap ? 1 - kd : kd;
            bool periodic = od == 0 ? surf->IsUPeriodic() : surf->IsVPeriodic();
            double lo = od == 0 ? u0 : v0, hi = od == 0 ? u1 : v1;
            // Counts as periodic only if the face covers the full period; half a cylinder is
            // treated as an open range. The && also keeps the period from being asked of a surface
            // that has none, which the kernel answers with an exception.
            periodic = periodic && std::abs((hi - lo) - (od == 0 ? surf->UPeriod() : surf->VPeriod())) < 1e-9;
            for (double w : iso_places(n, lo, hi, periodic)) lines.emplace_back(od, w);
        }
        std::vector<TopoDS_Shape> made;
        for (auto [od, w] : lines) {
            // The line starts at zero with a unit direction, so its parameter is the other surface
            // parameter itself. The domain ends found on it can therefore serve directly as
            // parameters of the iso-curve.
            Handle(Geom2d_Line) line = od == 0 ? new Geom2d_Line(gp_Pnt2d(w, 0), gp_Dir2d(0, 1))
                                               : new Geom2d_Line(gp_Pnt2d(0, w), gp_Dir2d(1, 0));
            int index = hatcher.AddHatching(Geom2dAdaptor_Curve(line));
            // Trim intersects the line with the boundary, and ComputeDomains builds the inside
            // pieces from those points, so the order matters. A line the hatcher cannot resolve is
            // skipped, not reported.
            hatcher.Trim(index);
            hatcher.ComputeDomains(index);
            if (!hatcher.IsDone(index)) continue;
            // Stand-by ends for a domain without a first or last point: the face's own range along
            // the line.
            double lo = od == 0 ? v0 : u0, hi = od == 0 ? v1 : u1;
            Handle(Geom_Curve) iso = od == 0 ? surf->UIso(w) : surf->VIso(w);
            // A line may cross the face in several pieces: one through a hole gives two edges, so
            // the list can grow by more than nu + nv.
            for (int i = 1; i <= hatcher.NbDomains(index); ++i) {
                const HatchGen_Domain& dom = hatcher.Domain(index, i);
                double a = dom.HasFirstPoint() ? dom.FirstPoint().Parameter() : lo;
                double b = dom.HasSecondPoint() ? dom.SecondPoint().Parameter() : hi;
                if (b - a <= tol) continue;
                BRepBuilderAPI_MakeEdge edge(iso, a, b);
                if (!edge.IsDone()) continue;
                gp_Trsf whole = place.Multiplied(sloc.Transformation());
                // An identity placement uses the edge as built; otherwise the transform is applied
                // to a copy of the geometry.
                made.push_back(whole.Form() == gp_Identity ? edge.Edge()
                                                           : BRepBuilderAPI_Transform(edge.Edge(), whole, true).Shape());
            }
            hatcher.RemHatching(index);
        }
        if (kit::fault_point("api_face_nu_nv_isolines.edges")) return outcome(KIT_INJECTED_FAULT);
        // The list is touched only after all edges are built, so an error return leaves it as it
        // was.
        for (const TopoDS_Shape& e : made) list.add(kit::make_loose_edge(e));
        return outcome(0);
    });
}
