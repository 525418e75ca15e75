// The neighbours' services that the switch and choice tests watch: while voisins_notes is set,
// each call is noted through the interim state hook (its name and argument), then passed on to
// the service itself (tests/ba_voisins_test.cpp, link-time wraps).
#pragma once

extern bool voisins_notes;
