// What the blend tests' scripted inputs leave behind: the last click (the face pick reads its
// face), the labels written on screen with their places, the panel items switched on or off.
#pragma once

#include "ai_script_obj.h"

#include <string>
#include <tuple>
#include <vector>

namespace aitest {

Entree& dernier_clic();

struct Libelle {
    double x, y;
    std::string texte;
};
std::vector<Libelle>& libelles();

// Every change of a panel item's activity: (kind, item, active).
std::vector<std::tuple<int, int, int>>& activites_items();

}  // namespace aitest
