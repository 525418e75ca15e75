// The neighbours' services that the switch and choice tests watch: while voisins_notes is set,
// each call is noted in voisins_appels (its argument under its name, 0 for none), then passed on
// to the service itself (tests/ba_voisins_test.cpp, link-time wraps).
#pragma once

#include <map>
#include <string>
#include <vector>

extern bool voisins_notes;
extern std::map<std::string, std::vector<int>> voisins_appels;
