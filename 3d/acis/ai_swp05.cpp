// A body swept along a vector into the volume it passes through: its faces split along their
// silhouettes, the faces looking along the vector moved, the free edges swept into the sides.
#include "ai_att.h"
#include "ai_err.h"
#include "ai_swp.h"
#include "ba_cal.h"
#include "ba_sta.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The sweep's working bodies not yet used up: the bracket deletes them once it is closed, as
// a failed frame refuses every call.
std::vector<BODY*>& travail()
{
    static std::vector<BODY*> t;
    return t;
}
void prend(BODY* b)
{
    if (b) travail().push_back(b);
}
void rend(BODY* b) { std::erase(travail(), b); }

// Every face of the body, lump by lump and shell by shell, in chain order.
std::vector<FACE*> faces_du_corps(BODY* body)
{
    std::vector<FACE*> faces;
    for (LUMP* l = body->lump(); l; l = l->next())
        for (SHELL* s = l->shell(); s; s = s->next())
            for (FACE* f = s->face(); f; f = f->next()) faces.push_back(f);
    return faces;
}

// The intersection marks of a split taken off the faces' edges and vertices.
void enleve_marques(ENTITY_LIST& faces)
{
    for (int i = 0; i < faces.count(); ++i) {
        ENTITY_LIST aretes, sommets;
        api_get_edges(faces[i], aretes);
        api_get_vertices(faces[i], sommets);
        for (int k = 0; k < aretes.count(); ++k)
            for (int sous : {ATTRIB_INTEDGE_TYPE, ATTRIB_SPLIT_TYPE})
                if (ATTRIB* a = find_attrib(aretes[k], ATTRIB_SYS_TYPE, sous, -1, -1)) a->lose();
        for (int k = 0; k < sommets.count(); ++k)
            if (ATTRIB* a = find_attrib(sommets[k], ATTRIB_SYS_TYPE, ATTRIB_INTVERT_TYPE, -1, -1)) a->lose();
    }
}

// The ATTRIB_PTR the sweep hung on a face: the last of the face's.
ATTRIB* marque_balayage(FACE* face)
{
    ATTRIB* dernier = nullptr;
    for (ATTRIB* a = find_attrib(face, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1); a;
         a = find_next_attrib(a, ATTRIB_VEK_TYPE, ATTRIB_PTR_TYPE, -1, -1))
        dernier = a;
    return dernier;
}

// Whether the face looks along the direction: its first decisive coedge sample says so.
bool regarde_selon(FACE* face, const unit_vector& dir)
{
    for (LOOP* l = face->loop(); l; l = l->next()) {
        COEDGE* debut = l->start();
        COEDGE* c = debut;
        do {
            const double dotprod = dot(coedge_mid_norm(c), dir);
            if (dotprod > resabs) return true;
            if (dotprod < -resabs) return false;
            c = c->next();
        } while (c && c != debut);
    }
    return false;
}

// The API bracket of both operations: the operation runs on a copy of the body, which takes
// the body's place only when every kit call inside succeeded and the operation gave 1; the
// body is otherwise left as it was.
template <class F>
outcome crochet_api(BODY* body, F operation)
{
    error_begin();
    api_bb_begin(1);
    outcome resultat(0);
    error_begin();
    error_save sauve;
    std::memcpy(&sauve, &error_mark, sizeof sauve);
    BODY* copie = nullptr;
    travail().clear();
    ACISExceptionCheck("API");
    if (api_check_on()) check_body(body);
    int fait = 0;
    if (kit_frame_error() == 0 && api_copy_body(body, copie).ok()) fait = operation(copie);
    if (int e = kit_frame_error())
        resultat = outcome(e);
    else if (!fait)
        resultat = outcome(api_errmod.message_code(0));
    if (resultat.ok()) {
        resultat = api_replace_body(body, copie);
        if (resultat.ok()) copie = nullptr;
    }
    if (resultat.ok()) update_from_bb();
    std::memcpy(&error_mark, &sauve, sizeof sauve);
    error_end();
    resultat = api_bb_end(resultat, 1);
    error_end();
    // Outside the bracket: a failed frame refuses every call.
    if (copie) api_delent(copie);
    for (BODY* b : travail()) api_delent(b);
    travail().clear();
    return resultat;
}

}  // namespace

int vek_split_faces(BODY* body, unit_vector dir)
{
    api_change_body_trans(body, nullptr);
    const transf tr = get_body_transf(body);
    const position from_point(0, 0, 0);
    const position to_point = from_point + dir;
    const unit_vector vue = normalise(from_point - to_point);
    for (FACE* face : faces_du_corps(body)) {
        SURFACE* geometrie = face->geometry();
        if (!geometrie) continue;
        surface* face_surf = trans_surface(geometrie->equation(), tr, face->sense() == REVERSED);
        if (!face_surf) continue;
        const box region = get_face_box(face, &tr);
        surface* sil_surf = nullptr;
        surf_surf_int* ss_list = make_surf_parallel_sil(*face_surf, vue, region, sil_surf);
        ff_header* ff_list = nullptr;
        // Each curve splits whichever piece of the face it runs on: the pieces made so far.
        std::vector<FACE*> morceaux{face};
        while (ss_list) {
            const std::vector<FACE*> avant = morceaux;
            for (FACE* morceau : avant) {
                sg_trim_curves_to_face(morceau, tr, *face_surf, sil_surf, ss_list, ff_list);
                ENTITY_LIST face_list;
                sg_split_face(morceau, tr, *face_surf, sil_surf, ss_list, ff_list, face_list);
                face_list.add(morceau);
                for (int i = 0; i < face_list.count(); ++i) {
                    FACE* f = static_cast<FACE*>(face_list[i]);
                    if (std::find(morceaux.begin(), morceaux.end(), f) == morceaux.end()) morceaux.push_back(f);
                }
                enleve_marques(face_list);
            }
            ss_list = ss_list->next;
        }
        delete sil_surf;
        if (ff_list) sg_delete_ff_header(ff_list);
        delete face_surf;
    }
    return 1;
}

int vek_sweep_body(BODY* body, vector vec)
{
    api_change_body_trans(body, nullptr);
    const unit_vector dir = normalise(vec);
    // Classify: every face marked, the faces looking along the direction listed.
    std::vector<FACE*> faces_to_move;
    for (FACE* face : faces_du_corps(body)) {
        new ATTRIB_PTR(face, face->sense() == REVERSED ? 1 : 0);
        if (regarde_selon(face, dir)) faces_to_move.push_back(face);
    }
    if (faces_to_move.empty()) return 0;
    // Unhook.
    BODY* moved_by = nullptr;
    for (FACE* face : faces_to_move) {
        BODY* seule = nullptr;
        if (!api_unhook_face(face, seule).ok()) return 0;
        prend(seule);
        if (!moved_by)
            moved_by = seule;
        else if (!api_unite(seule, moved_by).ok())
            return 0;
        else
            rend(seule);
    }
    // Free edges, each once.
    ENTITY_LIST sweep_edges;
    for (FACE* face : faces_du_corps(body))
        for (LOOP* l = face->loop(); l; l = l->next()) {
            COEDGE* debut = l->start();
            COEDGE* c = debut;
            do {
                if (!c->partner()) sweep_edges.add(c->edge());
                c = c->next();
            } while (c && c != debut);
        }
    if (sweep_edges.count() == 0) return 0;
    // Move.
    if (!api_apply_transf(moved_by, translate_transf(vec)).ok()) return 0;
    if (!api_change_body_trans(moved_by, nullptr).ok()) return 0;
    if (!api_combine_body(moved_by, body).ok()) return 0;
    rend(moved_by);
    if (!api_body_to_2d(body).ok()) return 0;
    // Lateral sheets, one for each free edge in list order, united two by two, each union of
    // the next round into the first of its pair, until one is left: the same union as one
    // sheet after another, without carrying the growing union through every step.
    std::vector<BODY*> sheets;
    for (int i = 0; i < sweep_edges.count(); ++i) {
        EDGE* copie = static_cast<EDGE*>(copy_single_entity(sweep_edges[i]));
        BODY* sheet = nullptr;
        if (!copie || !api_make_ewire(1, &copie, sheet).ok()) return 0;
        prend(sheet);
        if (!api_rsw_wire_vec(sheet, vec).ok() || !api_body_to_2d(sheet).ok()) return 0;
        sheets.push_back(sheet);
    }
    while (sheets.size() > 1) {
        std::vector<BODY*> suivants;
        for (std::size_t k = 0; k < sheets.size(); k += 2) {
            if (k + 1 == sheets.size()) {
                suivants.push_back(sheets[k]);
                continue;
            }
            const outcome o = api_boolean(sheets[k + 1], sheets[k], NONREG_UNION);
            if (!o.ok()) {
                std::printf("Boolean failed %d\n", o.error_number());
                return 0;
            }
            rend(sheets[k + 1]);
            suivants.push_back(sheets[k]);
        }
        sheets = std::move(suivants);
    }
    BODY* lateral = sheets.front();
    if (!api_boolean(lateral, body, NONREG_UNION).ok()) return 0;
    rend(lateral);
    if (!api_clean_body(body).ok()) return 0;
    // The faces that came from the body enclose the solid; the sweep's own marks go.
    ENTITY_LIST final_faces;
    if (!api_get_faces(body, final_faces).ok()) return 0;
    for (int i = 0; i < final_faces.count(); ++i) {
        FACE* face = static_cast<FACE*>(final_faces[i]);
        if (ATTRIB* a = marque_balayage(face)) {
            if (!api_enclose_void(face, 0, 0).ok()) return 0;
            a->lose();
        }
    }
    return api_regularise_entity(body).ok() ? 1 : 0;
}

outcome api_vek_split_faces(BODY* body, unit_vector dir)
{
    return crochet_api(body, [dir](BODY* b) { return vek_split_faces(b, dir); });
}

outcome api_vek_sweep_body(BODY* body, vector vec)
{
    if (vec.len() < tolC) return outcome(ERR_VECTEUR_NUL);
    return crochet_api(body, [vec](BODY* b) { return vek_sweep_body(b, vec); });
}
