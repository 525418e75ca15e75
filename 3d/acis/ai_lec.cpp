// Reading the body of a solid element: the edge and face an index designates, the faces around
// an entity, the body's box.
#include "ai_att.h"
#include "bd_elr.h"
#include "bd_geo.h"
#include "zvacis.h"

// Reaches the kit body behind a solid element and answers questions about it: which edge or face
// an index means, which faces touch an entity, how large the body is. corps_elt gives null for an
// element that is not a solid, and lecture_objet_acis then returns 0 with its outputs untouched.
BODY* corps_elt(int element)
{
    const int type = l_type(element);
    if (!type_solide(type))
        return nullptr;
    ACISBODY aci;
    init_acisbody(&aci);
    l_struct_aci_elt(&aci, element);
    return static_cast<BODY*>(aci.pnt);
}

int lecture_objet_acis(int mode, int element, int* index, int* face_mode, EDGE** edge, FACE** face)
{
    BODY* body = corps_elt(element);
    if (!body)
        return 0;
    ENTITY_LIST aretes, faces;
    api_get_edges(body, aretes);
    const bool par_face = mode != 0 && *face_mode != 0;
    if (par_face) {
        api_get_faces(body, faces);
        if (*index >= faces.count())
            return 0;
        FACE* f = static_cast<FACE*>(faces[*index]);
        // The face's own edges only.
        aretes.clear();
        api_get_edges(f, aretes);
        *face = f;
        *edge = aretes.count() ? static_cast<EDGE*>(aretes[0]) : nullptr;
        return 1;
    }
    if (*index >= aretes.count()) {
        // In mode 0 an index past the edges succeeds without an entity: with 12 edges, index 12
        // sets *face_mode to 1 and both pointers to null.
        if (mode != 0)
            return 0;
        *face_mode = 1;
        *edge = nullptr;
        *face = nullptr;
        return 1;
    }
    EDGE* e = static_cast<EDGE*>(aretes[*index]);
    api_get_faces(e, faces);
    *edge = e;
    *face = faces.count() ? static_cast<FACE*>(faces[0]) : nullptr;
    if (mode == 0)
        *face_mode = 0;
    return 1;
}

int lecture_liste_face(ENTITY* entity, ENTITY_LIST& list)
{
    api_get_faces(entity, list);
    return list.count();
}

int lecture_boite_body(BODY* body, double* box)
{
    if (!body)
        return 1;
    cadre_api cadre;
    // Dropping the stored bound makes the kit compute the box afresh. The caller's array is filled
    // after the frame has ended without error, so a failure leaves it as it was.
    body->set_bound(nullptr);
    const class box b = get_body_box(body, nullptr);
    if (cadre.erreur() != 0)
        return cadre.fin();
    const position& lo = b.low();
    const position& hi = b.high();
    const double v[6] = {lo.x(), lo.y(), lo.z(), hi.x(), hi.y(), hi.z()};
    const int r = cadre.fin();
    if (r == 0)
        for (int i = 0; i < 6; ++i) box[i] = v[i];
    return r;
}
