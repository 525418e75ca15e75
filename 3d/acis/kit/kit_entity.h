// The kit's entities and lists.
//
// Decisions kept here:
// - Model. A BODY holds one compound of lumps (solids, sheet shells, wires), a pending rigid
//   transform, a 2D flag and one side table keyed by the kernel's shared shape: face sides and
//   containment now, attributes and pending blends as they come.
// - Entities. One entity object per (body, sub-shape), made on first query, owned by its body.
//   It keeps its address while its sub-shape stays in the body. When an operation removes the
//   sub-shape the entity is dead: it stays allocated until the body goes, and every call on it
//   fails with KIT_DEAD_ENTITY.
// - Order. Lumps, shells, faces, loops and coedges come in the order the kernel stores them, so
//   copies, transforms and re-runs give the same order.
// - Senses. Edges follow their curve: an edge starts at its curve's first end. A coedge's
//   sense is its edge's orientation in the oriented face; loops run counter-clockwise about
//   the outward normal.
// - Seams and poles. Seam and degenerate edges stay in the loops; a degenerate edge has no curve.
// - Sharing. No sub-shape is shared by two live bodies or used twice in one: copies are deep.
#pragma once

#include "kit_frame.h"
#include "kit_values.h"

#include <unordered_map>
#include <vector>

class BODY;
class LUMP;
class SHELL;
class FACE;
class LOOP;
class COEDGE;
class EDGE;
class VERTEX;
class APOINT;
class CURVE;
class SURFACE;
class PCURVE;

enum REVBIT : int { FORWARD = 0, REVERSED = 1 };

struct kit_node;

class ENTITY {
  public:
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;
    virtual const char* type_name() const = 0;
    // The type number at a level of the class chain (see kit_attrib.h); ENTITY is level 0.
    virtual int identity(int level = 0) const;
    // The body the entity belongs to; null for the body itself and for loose entities.
    BODY* owning_body() const;
    logical is_dead() const;

  protected:
    ENTITY();
    virtual ~ENTITY();

  private:
    kit_node* node_ = nullptr;
    friend struct kit_access;
};

class BODY : public ENTITY {
  public:
    const char* type_name() const override { return "body"; }
    LUMP* lump() const;
    logical is_2d() const;
    // Sets the cached box of the body; null drops it, so that get_body_box measures again.
    void set_bound(const box* bound);

  private:
    BODY();
    ~BODY() override;
    friend struct kit_access;
};

class LUMP : public ENTITY {
  public:
    const char* type_name() const override { return "lump"; }
    LUMP* next() const;
    SHELL* shell() const;
    BODY* body() const;

  private:
    friend struct kit_access;
};

class SHELL : public ENTITY {
  public:
    const char* type_name() const override { return "shell"; }
    SHELL* next() const;
    FACE* face() const;
    LUMP* lump() const;

  private:
    friend struct kit_access;
};

class FACE : public ENTITY {
  public:
    const char* type_name() const override { return "face"; }
    FACE* next() const;
    LOOP* loop() const;
    SHELL* shell() const;
    REVBIT sense() const;
    // 0 single-sided, 1 double-sided; containment 0 or 1.
    int sides() const;
    int cont() const;
    void set_sides(int sides);
    void set_cont(int cont);
    SURFACE* geometry() const;

  private:
    friend struct kit_access;
};

class LOOP : public ENTITY {
  public:
    const char* type_name() const override { return "loop"; }
    LOOP* next() const;
    COEDGE* start() const;
    FACE* face() const;

  private:
    friend struct kit_access;
};

class COEDGE : public ENTITY {
  public:
    const char* type_name() const override { return "coedge"; }
    COEDGE* next() const;
    COEDGE* previous() const;
    EDGE* edge() const;
    LOOP* loop() const;
    REVBIT sense() const;
    // The next coedge on the same edge (round the faces in the body's order); null when alone.
    COEDGE* partner() const;
    // The curve in the face's parameters: it runs with the coedge, its parameter the edge
    // curve's where the coedge runs along that curve and its negation elsewhere.
    PCURVE* geometry() const;

  private:
    friend struct kit_access;
};

class EDGE : public ENTITY {
  public:
    const char* type_name() const override { return "edge"; }
    VERTEX* start() const;
    VERTEX* end() const;
    // A degenerate edge (at a pole or an apex) has no curve.
    logical has_curve() const;
    CURVE* geometry() const;
    // FORWARD: the edge runs along its curve (see kit_test_report_reversed_edges).
    REVBIT sense() const;
    double start_param() const;
    double end_param() const;
    interval param_range() const;
    position start_pos() const;
    position end_pos() const;

  private:
    friend struct kit_access;
};

class VERTEX : public ENTITY {
  public:
    const char* type_name() const override { return "vertex"; }
    APOINT* geometry() const;

  private:
    friend struct kit_access;
};

class APOINT : public ENTITY {
  public:
    const char* type_name() const override { return "point"; }
    position coords() const;

  private:
    friend struct kit_access;
};

// An ordered list that keeps each entity once.
class ENTITY_LIST {
  public:
    // The index of the entity, added at the end when it is not there yet; -1 for null.
    int add(ENTITY* entity);
    int lookup(const ENTITY* entity) const;
    int count() const { return static_cast<int>(items_.size()); }
    ENTITY* operator[](int i) const;
    void init() { cursor_ = 0; }
    ENTITY* next();
    void clear();

  private:
    std::vector<ENTITY*> items_;
    std::unordered_map<const ENTITY*, int> index_;
    std::size_t cursor_ = 0;
};

// Live objects of the kit, per kind: every test checks they come back.
struct kit_counts {
    long bodies, entities, dead, loose, curves, surfaces, meshes, refinements, templates, managers, attribs;
};
kit_counts kit_live_counts();
logical operator==(const kit_counts& a, const kit_counts& b);
