// Lamps: the lamp elements (203 point, 204 spot, 205 distant) with their history and attribute
// records, and the light table of a rendering made from them.
#pragma once

#include "bd_glo.h"
#include "rkit.h"

// The lights of the rendering in progress, from definit_lwk_lampes to libere_lwk_lampes: the
// kit's light shaders (an array from mallocC, 2 entries and one more per lamp made) and the
// shader list of them, current as the kit's light list.
extern LiShader* table_lampes;
extern LiShaderList liste_lampes;

// Writes a lamp element: a new one (ajoutbdd) or the existing *noelt, its history rewritten.
// The history holds typdef, 30412 and 2, then tr1 (position) and tr2 (target); the attribute
// record the shadow bit, the shorts intensity, fall-off code, resolution code, quality and the
// colour col (0 to 255), and the doubles cone, dcone, beam, softness. 0, or 6 when no element
// can be added (*noelt is then MAXELT_gen).
int ecrit_lwk_lampe(int ajoutbdd, int typdef, TRIPLET tr1, TRIPLET tr2, int intensite, int ombre, double cone,
                    double dcone, double beam, int fall_off, int resol, int quality, double softness, int* col,
                    int plan, int trait, int couleur, int groupe, int couche, int niveau, int type, int* noelt);
