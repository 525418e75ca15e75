// The last body of a saved solid file, read back with the kit: its check, faces and volume,
// for the program tests that compare a body across a save, a reopening and a re-execution.
#pragma once

#include "kit_api.h"
#include "kit_boolean.h"
#include "kit_check.h"
#include "kit_file.h"
#include "kit_query.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

struct Corps {
    bool lu = false, valide = false;
    int corps = 0;  // bodies in the file
    int faces = 0;
    double volume = 0;
};

inline Corps corps_sauve(const std::filesystem::path& chemin)
{
    Corps c;
    if (!api_start_modeller().ok()) return c;
    FILE* f = std::fopen(chemin.c_str(), "r");
    if (!f) return c;
    ENTITY_LIST l;
    const bool lu = api_restore_entity_list(f, 1, l).ok();
    std::fclose(f);
    if (!lu || l.count() < 1) return c;
    c.corps = l.count();
    BODY* b = static_cast<BODY*>(l[l.count() - 1]);
    ENTITY_LIST problemes, faces;
    c.valide = api_check_entity(b, &problemes).ok() && problemes.count() == 0;
    api_get_faces(b, faces);
    c.faces = faces.count();
    position g;
    tensor inertie;
    double moments[3], precision = 0;
    vector axes[3];
    c.lu = api_body_mass_pr(b, position(0, 0, 0), unit_vector(0, 0, 1), 0, 1e-9, c.volume, g, inertie, moments, axes,
                            precision)
               .ok();
    c.volume = std::fabs(c.volume);
    for (int i = 0; i < l.count(); ++i) api_del_entity(l[i]);
    return c;
}
