// One input read as the solid file's fuzzer reads it.
#pragma once

#include "internal/kit_occt.h"

#include <BRepCheck_Analyzer.hxx>

#include <cmath>
#include <cstdio>
#include <string>

// Restores the text through a stream in memory.
inline outcome kit_restore_text(const std::string& text, ENTITY_LIST& list) {
    FILE* f = text.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!f) return outcome(KIT_BAD_ARGUMENT);
    outcome o = api_restore_entity_list(f, 1, list);
    std::fclose(f);
    return o;
}

// A sound body faceted as the display facets it: every face's mesh, each point finite.
inline bool facets_sound(ENTITY* body) {
    BODY* b = dynamic_cast<BODY*>(body);
    if (!b) return true;
    if (!api_facet_body(b).ok()) return true;
    ENTITY_LIST faces;
    bool sound = api_get_faces(b, faces).ok();
    for (int i = 0; sound && i < faces.count(); ++i) {
        POLYGON_POINT_MESH* mesh = nullptr;
        if (!api_get_face_facets(static_cast<FACE*>(faces[i]), mesh, 1).ok() || !mesh) continue;
        for (const POLYGON* p = mesh->first(); p && sound; p = p->next())
            for (const POLYGON_VERTEX* v = p->first(); v; v = v->next())
                sound = sound && std::isfinite(v->point().x()) && std::isfinite(v->point().y()) &&
                        std::isfinite(v->point().z());
        delete mesh;
    }
    api_delete_body_facets(b);
    return sound;
}

// False when a promise is broken: an error that leaves something made, a body taken that the
// kernel's analyser refuses or whose faceting gives a point that is not finite, or a body that
// does not go away whole.
inline bool fuzz_one(const std::string& text) {
    api_start_modeller(0);
    kit_counts before = kit_live_counts();
    ENTITY_LIST list;
    outcome o = kit_restore_text(text, list);
    bool sound = o.ok() || list.count() == 0;
    for (int i = 0; i < list.count(); ++i) {
        sound = sound && BRepCheck_Analyzer(kit::shape_of(list[i])).IsValid() && facets_sound(list[i]);
        api_delent(list[i]);
    }
    return sound && kit_live_counts() == before;
}
