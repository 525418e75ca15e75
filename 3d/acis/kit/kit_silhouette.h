// Silhouettes of faces for a parallel view, faces split along them, the system marks of a
// split, and the face box and coedge normal that a sweep samples.
//
// Decisions kept here:
// - make_surf_parallel_sil: the curves of the surface where its normal is perpendicular to the
//   view, inside the box (widened by 1e-3), as a chain the caller walks. Planes have none, and
//   so have cylinders and cones seen along their axis (the whole surface is silhouette there).
//   Spheres, cylinders and cones: the exact circle or lines (Contap_ContAna); a torus seen
//   along its axis: its outer and inner equators; any other surface or view: the lines the
//   kernel walks (Contap_Contour), fitted by B-splines within 1e-5. sil_surf is not made: it
//   comes back null.
// - sg_trim_curves_to_face: the chain's first curve kept where it runs inside the face (its
//   points classified on the face, the ends found by bisection to 1e-9 of the parameter), in
//   the face's own space (the curve brought back by the inverse of the transform). A curve
//   along the face's boundary gives nothing. ff_header takes over the whole chain: the records
//   go with sg_delete_ff_header.
// - sg_split_face: the face's body split by the kept pieces (BRepAlgoAPI_Splitter on the body's
//   shape with the pieces as tools: the neighbours' shared edges are split with it, and the
//   splitter trims what BRepFeat_SplitShape would need trimmed exactly). The face keeps its
//   address as its first piece; the further pieces are added to the list; attributes follow
//   the rules of kit_attrib.h. New edges get an ATTRIB_INTEDGE, edges cut in two an
//   ATTRIB_SPLIT on each piece, new vertices an ATTRIB_INTVERT; the caller strips them.
// - coedge_mid_norm: the outward unit normal of the coedge's face at the middle of its edge's
//   range, through its curve in the face's parameters; zero where the face has no normal (a
//   pole) or the coedge no face. A transform given turns the normal.
// - get_face_box: the tight box of the face, moved by the transform when given.
// - trans_surface: a new surface, the caller's, transformed and reversed when asked.
#pragma once

#include "kit_attrib.h"
#include "kit_geometry.h"
#include "kit_values.h"

// One silhouette curve of a chain.
struct surf_surf_int {
    curve cur;
    surf_surf_int* next = nullptr;
};

// The kit's working list of one split: the kept pieces, and the chain it took over.
class ff_header;

box get_face_box(FACE* face, const transf* t = nullptr);
surface* trans_surface(const surface& s, const transf& t, logical reverse);
surf_surf_int* make_surf_parallel_sil(const surface& surf, const unit_vector& view, const box& region,
                                      surface*& sil_surf);
void sg_trim_curves_to_face(FACE* face, const transf& tr, const surface& face_surf, const surface* sil_surf,
                            surf_surf_int*& ss_list, ff_header*& ff_list);
void sg_split_face(FACE* face, const transf& tr, const surface& face_surf, const surface* sil_surf,
                   surf_surf_int* ss_list, ff_header* ff_list, ENTITY_LIST& face_list);
void sg_delete_ff_header(ff_header* ff_list);
unit_vector coedge_mid_norm(COEDGE* coedge, const transf* t = nullptr, FACE* face = nullptr,
                            logical transformed = 0);

// The kit's system marks and their sub-types at the next level.
extern int ATTRIB_SYS_TYPE;
extern int ATTRIB_INTEDGE_TYPE;
extern int ATTRIB_SPLIT_TYPE;
extern int ATTRIB_INTVERT_TYPE;
constexpr int ATTRIB_SYS_LEVEL = 2;

class ATTRIB_SYS : public ATTRIB {
  public:
    explicit ATTRIB_SYS(ENTITY* owner = nullptr) : ATTRIB(owner) {}
    const char* type_name() const override { return "sys"; }
    int identity(int level = 0) const override;
    ATTRIB* make_copy() const override;
    void save(ENTITY_LIST& list) const override;

  protected:
    ~ATTRIB_SYS() override;
    // The sub-type's number and save identifier; none for the base.
    virtual int sub_type() const { return -1; }
    virtual const char* sub_id() const { return nullptr; }
};

// One mark of a sub-type: ATTRIB_INTEDGE, ATTRIB_SPLIT or ATTRIB_INTVERT.
class ATTRIB_SYS_MARK : public ATTRIB_SYS {
  public:
    ATTRIB_SYS_MARK(ENTITY* owner, int which) : ATTRIB_SYS(owner), which_(which) {}
    const char* type_name() const override;
    ATTRIB* make_copy() const override;
    void split_owner(ENTITY* new_entity) override;

  protected:
    ~ATTRIB_SYS_MARK() override;
    int sub_type() const override;
    const char* sub_id() const override;

  private:
    int which_;  // 0 intedge, 1 split, 2 intvert
};
