// Interim file opener until the piece-file services are written: the directory and name joined,
// opened in the mode of ftext_open.
#include "bd_unx.h"

#include <cstdio>

FILE* fopen_zor(const char* repertoire, const char* nom, int mode)
{
    if (!nom || !nom[0])
        return nullptr;
    FILE* f = nullptr;
    return ftext_open(&f, repertoire, nom, mode) == 0 ? f : nullptr;
}
