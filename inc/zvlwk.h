// Rendering bridge (zvlwk) for its callers: rendering lists, lamps and textures. Until the bridge
// is written, its bodies are interim (3d/lwk/lw_interim.cpp); doc/interim.md lists them.
#pragma once

// Rendering lists of the panels.
// Rendering.
int lwk_maj_lst(int liste);
int lwk_maj_sst(int liste, int entree);

// Panel transfers of lamps.
// zvlwk: lamps.
int affecte_state_lampe(int ind);
int reinjecte_state_lampe(int ind);
// zvlwk: the textures, composites and cameras of the piece are not written; 0.
int ecrit_textures(void);
