// The faceter: refinements, vertex templates, meshes and mesh managers; iso-curves of faces.
//
// Decisions kept here:
// - The kernel's incremental mesher makes every mesh, in triangles only. A refinement's surface
//   deviation is its linear deflection (0: the body's box diagonal / 200) and its normal
//   deviation, in degrees, its angular deflection (0: 0.5 rad). Grid, triangulation, adjustment
//   and fringe modes, aspect ratio, levels, pixel area, silhouette, flatness and maximum grid
//   lines are kept and read back but change no triangle.
// - A refinement's surface mode restricts it to faces of that kind (AF_SURF_SPLINE: spline
//   faces); other faces take the default refinement. Settings keep the values the refinement
//   or template had when given: later changes need a new call.
// - Faces whose settings agree are meshed together; otherwise group by group, finest first, so
//   that a shared edge keeps one discretisation and the mesh has no crack.
// - A face keeps its mesh until api_delete_face_facets or api_delete_body_facets; copies carry
//   no mesh and the solid file does not save them.
// - The current mesh manager is one global setting. The default manager keeps the meshes for
//   api_get_face_facets; the indexed manager leaves an INDEXED_MESH on each face (af_query);
//   the STL manager writes ASCII STL text to its output stream.
// - Normals come from the surface, reversed on reversed faces, or are the mean of the triangles'
//   where the surface normal vanishes. Parameters are the kit's. Triangles turn
//   counter-clockwise seen from outside.
#pragma once

#include "kit_entity.h"
#include "kit_values.h"

#include <cstdio>
#include <memory>
#include <vector>

class TRANSFORM;

enum AF_GRID_MODE : int { AF_GRID_NONE = 0, AF_GRID_INTERIOR = 1, AF_GRID_TO_EDGES = 2 };
enum AF_TRIANG_MODE : int { AF_TRIANG_NONE = 0, AF_TRIANG_ALL = 1, AF_TRIANG_FRINGE_1 = 2 };
enum AF_SURF_MODE : int { AF_SURF_ALL = 0, AF_SURF_SPLINE = 1 };
enum AF_ADJUST_MODE : int { AF_ADJUST_NONE = 0, AF_ADJUST_ALL = 1 };

class REFINEMENT {
  public:
    REFINEMENT();
    ~REFINEMENT();
    REFINEMENT(const REFINEMENT&) = delete;
    REFINEMENT& operator=(const REFINEMENT&) = delete;
    void set_surf_mode(int mode) { surf_mode = mode; }
    void set_normal_tol(double degrees) { normal_tol = degrees; }
    void set_surface_tol(double distance) { surface_tol = distance; }
    void set_grid_mode(int mode) { grid_mode = mode; }
    void set_triang_mode(int mode) { triang_mode = mode; }
    void set_adjust_mode(int mode) { adjust_mode = mode; }
    void set_max_grid_lines(int lines) { max_grid_lines = lines; }

    double flatness = 0, aspect_ratio = 0, surface_tol = 0, normal_tol = 0;
    double silhouette = 0, pixel_area = 0;
    int min_level = 0, max_level = 0, mode = 0;
    int surf_mode = AF_SURF_ALL, grid_mode = AF_GRID_NONE, triang_mode = AF_TRIANG_ALL;
    int adjust_mode = AF_ADJUST_NONE, max_grid_lines = 0;
};

enum VERTEX_TOKEN : int { POSITION_TOKEN = 1, NORMAL_TOKEN = 2, UV_TOKENS = 5 };

class VERTEX_TEMPLATE {
  public:
    VERTEX_TEMPLATE(int count, const int* tokens);
    ~VERTEX_TEMPLATE();
    VERTEX_TEMPLATE(const VERTEX_TEMPLATE&) = delete;
    VERTEX_TEMPLATE& operator=(const VERTEX_TEMPLATE&) = delete;
    logical has(int token) const;

  private:
    std::vector<int> tokens_;
};

// The triangles of one face, in the model's space.
struct kit_face_mesh;

class POLYGON_VERTEX {
  public:
    const position& point() const;
    const unit_vector& normal() const;
    const par_pos& uv() const;
    // The next corner of the polygon; null after the last.
    const POLYGON_VERTEX* next() const;

  private:
    const kit_face_mesh* mesh_ = nullptr;
    int index_ = 0;   // into the mesh's vertices
    int corner_ = 0;  // into the mesh's corners
    bool last_ = false;
    friend struct kit_face_mesh;
};

class POLYGON {
  public:
    int count() const { return count_; }
    const POLYGON_VERTEX* first() const;
    // The next polygon of the mesh; null after the last.
    const POLYGON* next() const;

  private:
    const kit_face_mesh* mesh_ = nullptr;
    int first_ = 0, count_ = 0, index_ = 0;
    friend struct kit_face_mesh;
};

struct kit_face_mesh {
    std::vector<position> points;
    std::vector<unit_vector> normals;  // empty without NORMAL_TOKEN
    std::vector<par_pos> uvs;          // empty without UV_TOKENS
    std::vector<POLYGON_VERTEX> corners;
    std::vector<POLYGON> polygons;
    // Polygons given as corner indices into points.
    void set_polygons(const std::vector<std::vector<int>>& polys);
};

// The default manager's view over a face's mesh; the caller owns it and deletes it.
class POLYGON_POINT_MESH {
  public:
    explicit POLYGON_POINT_MESH(std::shared_ptr<const kit_face_mesh> mesh);
    // Test support: a mesh of the given polygons (normals optional, one per point).
    POLYGON_POINT_MESH(const std::vector<std::vector<position>>& polygons,
                       const std::vector<std::vector<unit_vector>>& normals = {});
    ~POLYGON_POINT_MESH();
    POLYGON_POINT_MESH(const POLYGON_POINT_MESH&) = delete;
    POLYGON_POINT_MESH& operator=(const POLYGON_POINT_MESH&) = delete;
    const POLYGON* first() const;
    int polygon_count() const;

  private:
    std::shared_ptr<const kit_face_mesh> mesh_;
};

class polygon_vertex {
  public:
    position pos;
    unit_vector norm;  // zero when the faceter made no normals
};

class indexed_polygon {
  public:
    int num_vertex() const { return static_cast<int>(corners.size()); }
    const polygon_vertex* get_vertex(int k) const;
    std::vector<const polygon_vertex*> corners;
};

// Shared vertices and polygons of one face, owned by the face (or by the caller when made by
// the test constructor).
class INDEXED_MESH {
  public:
    // Test support: a mesh of the positions and polygons of indices into them.
    INDEXED_MESH(const std::vector<position>& positions, const std::vector<std::vector<int>>& polygons,
                 const std::vector<unit_vector>& normals = {});
    ~INDEXED_MESH();
    INDEXED_MESH(const INDEXED_MESH&) = delete;
    INDEXED_MESH& operator=(const INDEXED_MESH&) = delete;
    position get_position(int i) const;
    // The vertex's normal: the zero vector when the vertex template asked for none.
    unit_vector get_normal(int i) const;
    const indexed_polygon* get_polygon(int i) const;
    // The vertex's number in the mesh; -1 for a vertex of another mesh.
    int get_vertex_index(const polygon_vertex* vertex) const;
    int m_nVertex = 0;
    int m_nPolygon = 0;

  private:
    std::vector<polygon_vertex> vertices_;
    std::vector<indexed_polygon> polygons_;
};

// What the faceter tells a manager, body by body: the count of nodes of all faces, then each
// node, then each polygon of node numbers.
class MESH_MANAGER {
  public:
    MESH_MANAGER();
    virtual ~MESH_MANAGER();
    MESH_MANAGER(const MESH_MANAGER&) = delete;
    MESH_MANAGER& operator=(const MESH_MANAGER&) = delete;
    // Whether the faceter keeps the faces' meshes for api_get_face_facets.
    virtual logical keeps_meshes() const { return 0; }
    virtual void begin_face(FACE*, const kit_face_mesh&) {}
    virtual void announce_counts(int /*nodes*/, int /*polygons*/) {}
    virtual void announce_node(int /*id*/, const position&) {}
    virtual void start_polygon(int /*polygon*/) {}
    virtual void announce_polygon_node(int /*polygon*/, int /*node*/) {}
    virtual void end_polygon(int /*polygon*/) {}
    virtual void end_output() {}
};

class INDEXED_MESH_MANAGER : public MESH_MANAGER {
  public:
    void begin_face(FACE* face, const kit_face_mesh& mesh) override;
};

class STL_MESH_MANAGER : public MESH_MANAGER {
  public:
    FILE* output_stream = nullptr;
    void announce_counts(int nodes, int polygons) override;
    void announce_node(int id, const position& p) override;
    void start_polygon(int polygon) override;
    void announce_polygon_node(int polygon, int node) override;
    void end_polygon(int polygon) override;
    void end_output() override;

  private:
    std::vector<position> nodes_;
    int next_node_ = 0;
    std::vector<int> polygon_;
    bool too_many_ = false;
};

// -1 (or null) means the default manager.
outcome api_initialise_faceter(MESH_MANAGER* manager = nullptr);
outcome api_initialise_faceter(int manager);
outcome api_terminate_faceter();

outcome api_create_refinement(REFINEMENT*& refinement);
outcome api_modify_refinement(REFINEMENT* refinement, double flatness, double aspect_ratio, double surface_deviation,
                              double normal_deviation, double silhouette, double pixel_area, int min_level,
                              int max_level, int mode);

outcome api_set_default_vertex_template(VERTEX_TEMPLATE* tpl);
outcome api_set_face_vertex_template(FACE* face, VERTEX_TEMPLATE* tpl);
outcome api_set_face_refinement(FACE* face, REFINEMENT* refinement);
outcome api_set_body_refinement(BODY* body, REFINEMENT* refinement, logical = 0);
// A body's or a face's refinement.
outcome api_set_entity_refinement(ENTITY* entity, REFINEMENT* refinement, logical = 0);

outcome api_facet_face(FACE* face);
outcome api_facet_body(BODY* body);
outcome api_facet_entity(ENTITY* entity);
// The face's mesh kept by the default manager; the third argument changes nothing.
outcome api_get_face_facets(FACE* face, POLYGON_POINT_MESH*& mesh, logical = 0);
outcome api_delete_face_facets(FACE* face);
outcome api_delete_body_facets(BODY* body);

outcome api_get_mesh_manager(MESH_MANAGER*& manager);
// Null makes the default manager current.
outcome api_set_mesh_manager(MESH_MANAGER* manager);

// The identifiers of the indexed manager's meshes: "IDX".
constexpr int KIT_IDX_ID = 0x494458;
// The face's indexed mesh; false when it has none.
logical af_query(ENTITY* entity, int application, int mesh_id, INDEXED_MESH*& mesh);

// nu curves of constant u and nv of constant v, clipped to the face, appended to the list as
// loose edges in the model's space moved by t (null: none).
outcome api_face_nu_nv_isolines(int nu, int nv, FACE* face, const TRANSFORM* t, ENTITY_LIST& list);
