// Interim current catalogue and disc-name lookup for the renaming, until the catalogue files
// are written; listed in doc/interim.md.
#include "fi_interim_32b.h"

#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstring>

#include "ba_fic.h"
#include "ba_str.h"

namespace {

// Both names are set by ouvre_dir before its checks, and recupnom reopens the catalogue from them,
// so they outlast the file handle.
char adr_cat[256] = "";
char nom_cat[256] = "";

int32_t le32(const unsigned char* p)
{
    // The top byte is widened to unsigned before its shift, since shifting a set high bit into a
    // signed int would overflow.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Record sizes as the header gives them, each count bounded before any use.
bool lit_entete(FILE* f, long* taille, long* debut_nom)
{
    unsigned char h[32];
    if (fread(h, 1, 32, f) != 32)
        return false;
    const int32_t nl = le32(h), nd = le32(h + 4), n40 = le32(h + 8), n80 = le32(h + 12);
    // The bound keeps a record under 132001 bytes, so the offsets computed in recupnom stay small
    // even for a damaged header.
    for (int32_t n : {nl, nd, n40, n80})
        if (n < 0 || n > 1000)
            return false;
    // recupnom reads a 4-byte type at the start of the record and a 40-byte name at debut_nom, so
    // one of each must exist.
    if (nl < 1 || n40 < 1)
        return false;
    *taille = 4L * nl + 8L * nd + 40L * n40 + 80L * n80;
    *debut_nom = 4L * nl + 8L * nd;
    return true;
}

// The number in a three-digit extension, or 0 without one: "ROUE.012" gives 12, "ROUE.SAT" gives
// 0.
int indice_disque(const char* nom)
{
    const size_t n = strlen(nom);
    if (n < 4 || nom[n - 4] != '.')
        return 0;
    int v = 0;
    for (size_t i = n - 3; i < n; ++i) {
        if (nom[i] < '0' || nom[i] > '9')
            return 0;
        v = 10 * v + (nom[i] - '0');
    }
    return v;
}

}  // namespace

int ouvre_dir(char* ad, char* nom)
{
    str_trim(ad, ad);
    trim_upc(nom);
    if (!nom[0])
        return -1;
    snprintf(adr_cat, sizeof adr_cat, "%s", ad);
    snprintf(nom_cat, sizeof nom_cat, "%s", nom);
    if (test_dir_zor(ad, 2) != 0)
        return -1;
    FILE* f = fopen_zor(ad, nom, 2);
    if (!f)
        return -1;
    long taille = 0, debut = 0;
    const bool ok = lit_entete(f, &taille, &debut);
    fclose(f);
    // -2 tells a file with a bad header from one that cannot be opened (-1).
    return ok ? 0 : -2;
}

int ferme_dir(void)
{
    return 0;
}

int recupnom(char*, char* nom_disc, char* nom_log, int* itype)
{
    nom_log[0] = 0;
    trim_upc(nom_disc);
    if (test_fic_zor(adr_cat, nom_disc, 2) != 0)
        return -1;
    const int indice = indice_disque(nom_disc);
    // Outside 2 to 999 no record is looked up: the file exists, so the result is 0 with type 0 and
    // an empty logical name.
    if (indice < 2 || indice > 999) {
        *itype = 0;
        return 0;
    }
    FILE* f = fopen_zor(adr_cat, nom_cat, 2);
    if (!f)
        return -1;
    long taille = 0, debut = 0;
    int r = -1;
    // Records follow the 32-byte header and count from 1, so index 3 with 100-byte records starts
    // at byte 232.
    if (lit_entete(f, &taille, &debut) && fseek(f, 32 + (indice - 1) * taille, SEEK_SET) == 0) {
        unsigned char type[4], nom[40];
        if (fread(type, 1, 4, f) == 4 && fseek(f, 32 + (indice - 1) * taille + debut, SEEK_SET) == 0 &&
            fread(nom, 1, 40, f) == 40) {
            // The stored name may fill all 40 bytes, so its last one is forced to end the string.
            nom[39] = 0;
            *itype = le32(type);
            snprintf(nom_log, 40, "%s", reinterpret_cast<char*>(nom));
            r = 0;
        }
    }
    fclose(f);
    return r;
}
