// Helpers of the profile buffers shared by their own files only: hidden, not exported.
#pragma once

#ifndef BA_INTERNE
#define BA_INTERNE __attribute__((visibility("hidden")))
#endif

// Running start and end of an entry's coordinates: a clockwise arc runs from its stored end.
BA_INTERNE inline const double* debut_courant_tam(int type, int trigo, const double* v)
{
    return type == 3 && !trigo ? v + 3 : v;
}
BA_INTERNE inline const double* fin_courante_tam(int type, int trigo, const double* v)
{
    return type == 3 && !trigo ? v : v + 3;
}

// Appends the entry buffer and writes kind, layer and colour into the new entry; *pos moves on
// to the index after it. 0, a negative code of the table, 6 when full, or err_type, err_couche,
// err_couleur for the failed write.
BA_INTERNE int ajoute_copie_tam(int type, int couche, int couleur, int* pos);
