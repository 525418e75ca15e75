// Data files: the signed, counted sections of the current generation and the fixed layout of the
// older one; reading, storing, the test listing and the material search.
#include "fi_zor.h"

#include <cstdlib>
#include <cstring>

#include "ba_clc.h"
#include "ba_fic.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "fi_cat.h"

namespace {

// lit_signature looks for this text anywhere in the first 80 bytes. A file without it is read as
// the older generation, so changing it would send existing files down the older path.
const char SIGNATURE[] = "NEW TECHNIC FILE";
const long TAILLE_SIGNATURE = 80;
// A section of more values than this is not a data file of this system; bounds every offset.
const int32_t MAX_VALEURS_SECTION = 1 << 20;

// Older generation: offsets of the header and the values.
const long OLD_ENTETE_ENTIERS = 1600;
// These three offsets are where index 1 lands in pos_valeur: 1880 + 80 = 1960 for strings, 3556 +
// 4 = 3560 for integers, 3672 + 8 = 3680 for doubles. Change both places together.
const long OLD_VALEURS_STRINGS = 1960;
const long OLD_VALEURS_ENTIERS = 3560;
const long OLD_VALEURS_REELS = 3680;

// Null when no data file is open; the recup_ readers test it first. ouvre_zor_new and ferme_zor
// are the functions that assign it.
FILE* fzor = nullptr;
// The two names outlive ferme_zor on purpose: stockzor and catal_zor reopen the last named file
// from them. creer_zor and ouvre_zor_new set them, even when the file then cannot be opened.
char adr_zor[80] = "";
char nom_zor[80] = "";
// Counts of the values section of the open file, for the index check of the readers;
// generation 0 when the open file is of the older layout.
int gen_ouvert = 0;
int32_t nbi_ouvert = 0, nbr_ouvert = 0, nbs_ouvert = 0;

void separateur() { printf("---------------------------\n"); }

// The limit counts the final NUL: 79 characters fit, 80 are refused and `dest` keeps its old
// content.
bool copie_nom(char* dest, const char* src)
{
    if (strlen(src) >= 80)
        return false;
    strcpy(dest, src);
    return true;
}

// Trims the directory and trims and upper-cases the name in place; false for an empty name.
bool prepare_noms(char* adr, char* nom)
{
    str_trim(adr, adr);
    trim_upc(nom);
    return nom[0] != '\0';
}

bool lit_entier_a(FILE* fd, long pos, int32_t* v)
{
    return fseek(fd, pos, SEEK_SET) == 0 && frzor_ent(fd, v, 1) == 1;
}

// Offset of a value of the open file; false for an index outside its section.
bool pos_valeur(int genre, int indice, long* pos)
{
    // `genre` is 0 for integers, 1 for doubles, 2 for strings, and `indice` counts from 1. The
    // older layout has fixed offsets, so its counts are constants instead of values read from the
    // file.
    if (gen_ouvert == 0) {
        int nb = genre == 2 ? ZOR_OLD_NB_STRINGS : ZOR_OLD_NB_VALEURS;
        if (indice < 1 || indice > nb)
            return false;
        *pos = genre == 0 ? 3556 + 4L * indice : genre == 1 ? 3672 + 8L * indice : 1880 + 80L * indice;
        return true;
    }
    int32_t nb = genre == 0 ? nbi_ouvert : genre == 1 ? nbr_ouvert : nbs_ouvert;
    if (indice < 1 || indice > nb)
        return false;
    long p;
    // This rereads the header and moves the file position, so callers must seek to the returned
    // offset before reading.
    if (get_pos_valeurs(fzor, &p) != 1)
        return false;
    // Skips the three 4-byte counts of the values section. With a header of 2 integers and 2
    // strings the section starts at 260, so integer 1 is at 272, integer 3 at 280, and with 40
    // integers double 1 is at 272 + 160 = 432.
    p += 12;
    if (genre == 0)
        *pos = p + 4L * (indice - 1);
    else if (genre == 1)
        *pos = p + 4L * nbi_ouvert + 8L * (indice - 1);
    else
        *pos = p + 4L * nbi_ouvert + 8L * nbr_ouvert + 80L * (indice - 1);
    return true;
}

// Notes the generation and counts of the file just opened.
void note_ouvert()
{
    // If the counts cannot be read they stay 0. The file still counts as open, but pos_valeur then
    // refuses any index.
    gen_ouvert = lit_signature(fzor);
    nbi_ouvert = nbr_ouvert = nbs_ouvert = 0;
    if (gen_ouvert != 0 && lit_nb_zor(fzor, 1, &nbi_ouvert, &nbr_ouvert, &nbs_ouvert) != 1)
        nbi_ouvert = nbr_ouvert = nbs_ouvert = 0;
}

// Reads fewer elements than the current layout holds, so lectzor zeroes the arrays first and the
// rest stays zero. Each block has its own seek because the offsets are fixed, whatever the
// previous read consumed.
bool lit_old(FILE* fd, ZOR_STRING* s, int32_t* e, double* r)
{
    return fseek(fd, OLD_VALEURS_STRINGS, SEEK_SET) == 0 && frzor_cha(fd, s, ZOR_OLD_NB_STRINGS) == 1 &&
           fseek(fd, OLD_VALEURS_ENTIERS, SEEK_SET) == 0 && frzor_ent(fd, e, ZOR_OLD_NB_VALEURS) == 1 &&
           fseek(fd, OLD_VALEURS_REELS, SEEK_SET) == 0 && frzor_dou(fd, r, ZOR_OLD_NB_VALEURS) == 1;
}

// Recreates an older-generation file in the current layout, keeping title, version and type;
// closes `fd`.
int convert_format_zor(FILE* fd)
{
    // The header is read in full and `fd` closed before the file is created again under the same
    // name. A header that cannot be read returns 1 with the file untouched.
    ZOR_STRING entete[ZOR_OLD_NB_STRINGS];
    int32_t ent[ZOR_OLD_NB_VALEURS];
    bool lu = fseek(fd, 0, SEEK_SET) == 0 && frzor_cha(fd, entete, ZOR_OLD_NB_STRINGS) == 1 &&
              fseek(fd, OLD_ENTETE_ENTIERS, SEEK_SET) == 0 &&
              frzor_ent(fd, ent, ZOR_OLD_NB_VALEURS) == 1;
    fclose(fd);
    if (!lu)
        return 1;
    // Local copies are required: creer_zor copies its arguments into adr_zor and nom_zor, and
    // passing those arrays themselves would make strcpy work on overlapping memory.
    char adr[80], nom[80];
    strcpy(adr, adr_zor);
    strcpy(nom, nom_zor);
    // Only the title, version and type are carried over; creer_zor writes a zeroed values section,
    // which stockzor then fills with the caller's values.
    return creer_zor(adr, nom, entete[0], ent[0], ent[1]) == 0 ? 0 : 1;
}

// Indices are printed from 0 while the recup_ readers count from 1: the line string[1] shows what
// recup_string(2) returns.
void liste_valeurs(const ZOR_STRING* s, int ns, const int32_t* e, int ne, const double* r, int nr)
{
    for (int i = 0; i < ne; ++i)
        printf("entier[%d] = %d\n", i, e[i]);
    separateur();
    for (int i = 0; i < nr; ++i)
        printf("reel  [%d] = %lf\n", i, r[i]);
    separateur();
    for (int i = 0; i < ns; ++i)
        printf("string[%d] = [%s]\n", i, s[i]);
    separateur();
}

// Compares `matout_trav` with strings 2 and 3 of the open data file: 2 or 3, else 0.
int compare_strings_matiere(char* matout_trav)
{
    // strcomp trims and upper-cases `matout_trav` in place, so the caller's buffer changes even
    // when nothing matches. A string that cannot be read counts as no match.
    for (int k = 2; k <= 3; ++k) {
        char s[ZOR_LONG_STRING];
        if (recup_string(k, s) == 0 && strcomp(matout_trav, s) == 0)
            return k;
    }
    return 0;
}

// The pair (1, 2) then (3, 4) of the open data file against the family and type: 2, 3 or 0.
int compare_paires_matiere(int no_fam, int no_type, bool seconde_si_lues)
{
    // The codes match those of compare_strings_matiere: 2 for the first choice, 3 for the second.
    // With the integers 7, 1, 8, 2, family 7 type 1 gives 2 and family 8 type 2 gives 3.
    int32_t a = 0, b = 0;
    bool lus = recup_entier(1, &a) == 0 && recup_entier(2, &b) == 0;
    if (lus && a == no_fam && b == no_type)
        return 2;
    // With `seconde_si_lues` an unreadable first pair ends the comparison; without it the second
    // pair is still tried.
    if (seconde_si_lues && !lus)
        return 0;
    if (recup_entier(3, &a) == 0 && recup_entier(4, &b) == 0 && a == no_fam && b == no_type)
        return 3;
    return 0;
}

}  // namespace

// ---- Arrays of values.

int fwzor_ent(FILE* fd, const int32_t* tab, int nb)
{
    for (int i = 0; i < nb; ++i) {
        int32_t v = ux2pcint4(tab[i]);
        if (fwrite(&v, 4, 1, fd) != 1)
            return 0;
    }
    return 1;
}

// On a short file the elements already read stay in `tab`; lectzor clears its arrays again for
// that reason.
int frzor_ent(FILE* fd, int32_t* tab, int nb)
{
    for (int i = 0; i < nb; ++i) {
        int32_t v;
        if (fread(&v, 4, 1, fd) != 1)
            return 0;
        tab[i] = pc2uxint4(v);
    }
    return 1;
}

// With `nb` 0 the loop does not run and `tab` is not touched, which lets creer_zor pass a null
// pointer for its empty list of doubles.
int fwzor_dou(FILE* fd, const double* tab, int nb)
{
    for (int i = 0; i < nb; ++i) {
        double v = ux2pcree8(tab[i]);
        if (fwrite(&v, 8, 1, fd) != 1)
            return 0;
    }
    return 1;
}

int frzor_dou(FILE* fd, double* tab, int nb)
{
    for (int i = 0; i < nb; ++i) {
        double v;
        if (fread(&v, 8, 1, fd) != 1)
            return 0;
        tab[i] = pc2uxree8(v);
    }
    return 1;
}

// Writes the whole fixed-size field, including the bytes after the NUL, so the offset of string n
// stays computable.
int fwzor_cha(FILE* fd, const ZOR_STRING* tab, int nb)
{
    for (int i = 0; i < nb; ++i)
        if (fwrite(tab[i], ZOR_LONG_STRING, 1, fd) != 1)
            return 0;
    return 1;
}

// A field without a NUL is cut at its last byte.
int frzor_cha(FILE* fd, ZOR_STRING* tab, int nb)
{
    for (int i = 0; i < nb; ++i) {
        if (fread(tab[i], ZOR_LONG_STRING, 1, fd) != 1)
            return 0;
        tab[i][ZOR_LONG_STRING - 1] = '\0';
    }
    return 1;
}

// Returns 0 for equal and 1 for different, with no ordering. Both arguments are modified, so
// neither may be a string literal.
int strcomp(char* s1, char* s2)
{
    trim_upc(s1);
    trim_upc(s2);
    return strcmp(s1, s2) == 0 ? 0 : 1;
}

// ---- Sections.

int lit_signature(FILE* fd)
{
    // Returns the number after the first colon, so "NEW TECHNIC FILE : 01" gives 1. A file under
    // 80 bytes, without the signature or without a colon gives 0, which callers take as the older
    // layout.
    char ligne[TAILLE_SIGNATURE + 1];
    if (fseek(fd, 0, SEEK_SET) != 0 || fread(ligne, TAILLE_SIGNATURE, 1, fd) != 1)
        return 0;
    ligne[TAILLE_SIGNATURE] = '\0';
    if (!strstr(ligne, SIGNATURE))
        return 0;
    const char* deux_points = strchr(ligne, ':');
    return deux_points ? atoi(deux_points + 1) : 0;
}

int get_pos_valeurs(FILE* fd, long* taille)
{
    // Gives the offset just past section 0, where the counts of section 1 start: 2 integers, no
    // doubles and 2 strings give 80 + 12 + 8 + 0 + 160 = 260. It calls lit_nb_zor for section 0
    // only, which does not call back here.
    int32_t ni, nr, ns;
    if (lit_signature(fd) == 0 || lit_nb_zor(fd, 0, &ni, &nr, &ns) != 1)
        return 0;
    *taille = TAILLE_SIGNATURE + 12 + 4L * ni + 8L * nr + 80L * ns;
    return 1;
}

// Counts outside 0 to MAX_VALEURS_SECTION make the section unreadable.
int lit_nb_zor(FILE* fd, int no, int32_t* nb_i, int32_t* nb_r, int32_t* nb_s)
{
    long pos = TAILLE_SIGNATURE;
    if (no == 1 && get_pos_valeurs(fd, &pos) != 1)
        return 0;
    int32_t nb[3];
    // On success the file position is left on the first value, where lit_val_zor starts reading.
    // The outputs are written only once the three counts have passed the check.
    if (fseek(fd, pos, SEEK_SET) != 0 || frzor_ent(fd, nb, 3) != 1)
        return 0;
    // The bound also protects the offset arithmetic: three counts of 1 << 20 add up to about 96
    // million bytes, which fits a 32-bit long.
    for (int32_t n : nb)
        if (n < 0 || n > MAX_VALEURS_SECTION)
            return 0;
    *nb_i = nb[0];
    *nb_r = nb[1];
    *nb_s = nb[2];
    return 1;
}

int ecrit_nb_zor(FILE* fd, int no, int32_t nb_i, int32_t nb_r, int32_t nb_s)
{
    // Section 0 must be written before section 1, because the place of section 1 is computed from
    // the header read back from the file. The stream must therefore allow reading as well as
    // writing.
    long pos = TAILLE_SIGNATURE;
    if (no == 0) {
        // Zero-filled so that the 21 characters of text are followed by NULs up to the fixed 80
        // bytes.
        char ligne[TAILLE_SIGNATURE] = {};
        snprintf(ligne, sizeof ligne, "%s : 01", SIGNATURE);
        if (fseek(fd, 0, SEEK_SET) != 0 || fwrite(ligne, TAILLE_SIGNATURE, 1, fd) != 1)
            return 0;
    } else if (get_pos_valeurs(fd, &pos) != 1) {
        return 0;
    }
    const int32_t nb[3] = {nb_i, nb_r, nb_s};
    // The seek is also needed for the switch from reading to writing on the same stream, which C
    // requires after get_pos_valeurs has read.
    return fseek(fd, pos, SEEK_SET) == 0 && fwzor_ent(fd, nb, 3) == 1 ? 1 : 0;
}

// Does not seek: it continues where lit_nb_zor stopped. The order integers, doubles, strings is
// the one pos_valeur relies on.
int lit_val_zor(FILE* fd, int32_t* tab_i, int nb_i, double* tab_r, int nb_r, ZOR_STRING* tab_s,
                int nb_s)
{
    return frzor_ent(fd, tab_i, nb_i) == 1 && frzor_dou(fd, tab_r, nb_r) == 1 &&
                   frzor_cha(fd, tab_s, nb_s) == 1
               ? 1
               : 0;
}

int ecrit_val_zor(FILE* fd, const int32_t* tab_i, int nb_i, const double* tab_r, int nb_r,
                  const ZOR_STRING* tab_s, int nb_s)
{
    return fwzor_ent(fd, tab_i, nb_i) == 1 && fwzor_dou(fd, tab_r, nb_r) == 1 &&
                   fwzor_cha(fd, tab_s, nb_s) == 1
               ? 1
               : 0;
}

// A section larger than the caller's buffers (40, 40, 30) is refused as unreadable.
int lit_zor(FILE* fd, int section, int32_t* tab_i, int32_t* nb_i, double* tab_r, int32_t* nb_r,
            ZOR_STRING* tab_s, int32_t* nb_s)
{
    if (lit_nb_zor(fd, section, nb_i, nb_r, nb_s) != 1)
        return 0;
    // Checked before any value is read, so an oversized section cannot overrun the arrays. The
    // counts have already been stored in the outputs by then.
    if (*nb_i > ZOR_NB_ENTIERS || *nb_r > ZOR_NB_REELS || *nb_s > ZOR_NB_STRINGS)
        return 0;
    return lit_val_zor(fd, tab_i, *nb_i, tab_r, *nb_r, tab_s, *nb_s);
}

int ecrit_zor(FILE* fd, int section, const int32_t* tab_i, int nb_i, const double* tab_r,
              int nb_r, const ZOR_STRING* tab_s, int nb_s)
{
    if (ecrit_nb_zor(fd, section, nb_i, nb_r, nb_s) != 1)
        return 0;
    return ecrit_val_zor(fd, tab_i, nb_i, tab_r, nb_r, tab_s, nb_s);
}

// ---- Files.

int init_zor(ZOR_STRING* tab_s, int32_t* tab_i, double* tab_r)
{
    // The arrays must have the full current sizes, even when the file to be read is of the older
    // layout.
    memset(tab_s, 0, sizeof(ZOR_STRING) * ZOR_NB_STRINGS);
    memset(tab_i, 0, sizeof(int32_t) * ZOR_NB_ENTIERS);
    memset(tab_r, 0, sizeof(double) * ZOR_NB_REELS);
    return 0;
}

int creer_zor(char* adr, char* nom, char* nom_produit, int no_version, int itype)
{
    // Trims and upper-cases the caller's own buffers, and records the names so that a later
    // stockzor writes to this file.
    if (!prepare_noms(adr, nom) || !copie_nom(adr_zor, adr) || !copie_nom(nom_zor, nom))
        return -1;
    if (test_dir_zor(adr, 1) != 0)
        return -1;
    FILE* fd = fopen_zor(adr, nom, 5);
    if (!fd)
        return -1;
    // Integer 2 of section 0 is the type, which typezor reads back; the strings are the title and
    // the creation time.
    int32_t ent0[2] = {no_version, itype};
    ZOR_STRING str0[2] = {};
    snprintf(str0[0], ZOR_LONG_STRING, "%s", nom_produit);
    str_upr(str0[0]);
    recup_temps(str0[1]);
    int32_t ent1[ZOR_NB_ENTIERS];
    double ree1[ZOR_NB_REELS];
    ZOR_STRING str1[ZOR_NB_STRINGS];
    init_zor(str1, ent1, ree1);
    bool ok = ecrit_zor(fd, 0, ent0, 2, nullptr, 0, str0, 2) == 1 &&
              ecrit_zor(fd, 1, ent1, ZOR_NB_ENTIERS, ree1, ZOR_NB_REELS, str1, ZOR_NB_STRINGS) == 1;
    // fclose stands first so that the file is closed even after a failed write, and because
    // buffered data may only fail to reach the disk at that point.
    ok = fclose(fd) == 0 && ok;
    return ok ? 0 : -1;
}

int ouvre_zor_new(char* adr, char* nom, int mode)
{
    // The previous file is closed before the checks, so a refused mode or name leaves no file
    // open.
    ferme_zor();
    if (mode != 0 && mode != 1)
        return -1;
    if (!prepare_noms(adr, nom) || !copie_nom(adr_zor, adr) || !copie_nom(nom_zor, nom))
        return -1;
    if (test_dir_zor(adr, mode == 1 ? 1 : 2) != 0)
        return -1;
    fzor = fopen_zor(adr, nom, mode == 1 ? 3 : 2);
    if (!fzor)
        return -1;
    note_ouvert();
    return 0;
}

int ouvre_zor(char* adr, char* nom) { return ouvre_zor_new(adr, nom, 0); }

// May be called with nothing open. Resetting the counts keeps those of one file from serving for
// the next.
int ferme_zor(void)
{
    if (fzor)
        fclose(fzor);
    fzor = nullptr;
    gen_ouvert = 0;
    nbi_ouvert = nbr_ouvert = nbs_ouvert = 0;
    return 0;
}

int lectzor(char* adr, char* nom, ZOR_STRING* string, int32_t* entier, double* reel)
{
    // Returns 1 when the file cannot be opened and 2 when its content cannot be read; in both
    // cases the arrays come back zeroed.
    init_zor(string, entier, reel);
    if (ouvre_zor(adr, nom) != 0)
        return 1;
    bool ok;
    if (lit_signature(fzor) != 0) {
        int32_t ni, nr, ns;
        ok = lit_zor(fzor, 1, entier, &ni, reel, &nr, string, &ns) == 1;
    } else {
        ok = lit_old(fzor, string, entier, reel);
    }
    ferme_zor();
    if (!ok) {
        init_zor(string, entier, reel);
        return 2;
    }
    return 0;
}

int typezor(char* adr, char* nom_g, int* itype)
{
    *itype = 0;
    if (ouvre_zor(adr, nom_g) != 0)
        return 1;
    int32_t t = 0;
    bool ok;
    if (lit_signature(fzor) != 0) {
        int32_t ent[ZOR_NB_ENTIERS], ni, nr, ns;
        double ree[ZOR_NB_REELS];
        ZOR_STRING str[ZOR_NB_STRINGS];
        // The type is the second integer, so a header with fewer than two is refused instead of
        // reading an unset element.
        ok = lit_zor(fzor, 0, ent, &ni, ree, &nr, str, &ns) == 1 && ni >= 2;
        if (ok)
            t = ent[1];
    } else {
        // Second integer of the older header, the same value convert_format_zor passes on as
        // ent[1].
        ok = lit_entier_a(fzor, OLD_ENTETE_ENTIERS + 4, &t);
    }
    ferme_zor();
    if (!ok)
        return 1;
    *itype = t;
    return 0;
}

int recup_entier(int indice, int32_t* entier)
{
    // Indices start at 1. On failure the result is 1 and `*entier` keeps its previous value.
    long pos;
    if (!fzor || !pos_valeur(0, indice, &pos))
        return 1;
    return fseek(fzor, pos, SEEK_SET) == 0 && frzor_ent(fzor, entier, 1) == 1 ? 0 : 1;
}

int recup_reel(int indice, double* reel)
{
    long pos;
    if (!fzor || !pos_valeur(1, indice, &pos))
        return 1;
    return fseek(fzor, pos, SEEK_SET) == 0 && frzor_dou(fzor, reel, 1) == 1 ? 0 : 1;
}

// `s` holds at least ZOR_LONG_STRING bytes; the text is cut at the field's last byte.
int recup_string(int indice, char* s)
{
    long pos;
    // Read into a local field first, so `s` is unchanged when the read fails.
    ZOR_STRING champ;
    if (!fzor || !pos_valeur(2, indice, &pos))
        return 1;
    if (fseek(fzor, pos, SEEK_SET) != 0 || frzor_cha(fzor, &champ, 1) != 1)
        return 1;
    memcpy(s, champ, ZOR_LONG_STRING);
    return 0;
}

int stockzor(ZOR_STRING* string, int32_t* entier, double* reel)
{
    ferme_zor();
    // Failing to open here is not yet an error; the second open below decides that.
    if (FILE* fd = fopen_zor(adr_zor, nom_zor, 2)) {
        if (lit_signature(fd) == 0) {
            // convert_format_zor closes `fd` itself, so only the other branch does.
            if (convert_format_zor(fd) != 0)
                return 1;
        } else {
            fclose(fd);
        }
    }
    FILE* fd = fopen_zor(adr_zor, nom_zor, 3);
    if (!fd)
        return 1;
    for (int i = 0; i < ZOR_NB_STRINGS; ++i) {
        // The NUL goes in first so that trim_upc finds an end. The caller's strings are changed,
        // not just the copy on disk.
        string[i][ZOR_LONG_STRING - 1] = '\0';
        trim_upc(string[i]);
    }
    bool ok = ecrit_zor(fd, 1, entier, ZOR_NB_ENTIERS, reel, ZOR_NB_REELS, string,
                        ZOR_NB_STRINGS) == 1;
    ok = fclose(fd) == 0 && ok;
    return ok ? 0 : 1;
}

int catal_zor(ZOR_STRING* string, int32_t* entier, double* reel, int* ierr)
{
    printf("TEST DE LECTURE D'UN FICHIER DE TYPE : \n\n");
    // Copies are needed because ouvre_zor writes its arguments back into adr_zor and nom_zor.
    char adr[80], nom[80];
    strcpy(adr, adr_zor);
    strcpy(nom, nom_zor);
    *ierr = ouvre_zor(adr, nom);
    if (*ierr != 0)
        return 1;
    if (lit_signature(fzor) == 0) {
        ferme_zor();
        printf(" -- ANCIENNE GENERATION DE FICHIERS --\n");
        separateur();
        *ierr = lectzor(adr, nom, string, entier, reel);
        liste_valeurs(string, ZOR_OLD_NB_STRINGS, entier, ZOR_OLD_NB_VALEURS, reel,
                      ZOR_OLD_NB_VALEURS);
        return 0;
    }
    printf(" -- NOUVELLE GENERATION DE FICHIERS --\n");
    separateur();
    for (int section = 0; section <= 1; ++section) {
        int32_t ni = 0, nr = 0, ns = 0;
        // Cleared on each pass so that values of section 0 do not remain behind a shorter section
        // 1. On return the arrays hold section 1.
        init_zor(string, entier, reel);
        if (lit_zor(fzor, section, entier, &ni, reel, &nr, string, &ns) != 1) {
            *ierr = 2;
            printf("ERREUR DE LECTURE SECTION %d DE L'ENTETE\n", section);
            continue;
        }
        *ierr = 0;
        printf("valeurs d'entete section %d:\n", section);
        printf("nb_i=%d  nb_r=%d  nb_s=%d\n", ni, nr, ns);
        printf("\n");
        liste_valeurs(string, ns, entier, ni, reel, nr);
    }
    ferme_zor();
    return 0;
}

// ---- Material search.

int recup_cdc(int itype, char* adr_cat, char* nom_matiere, char* matout_trav, char* nom_disc_mat,
              int no_fam, int no_type)
{
    if (itype != 2 && itype != 102)
        return -1;
    // A material name, or the lack of a disc name, selects the search through the catalogue;
    // otherwise the one file named by `nom_disc_mat` is examined.
    if (nom_matiere[0] || !nom_disc_mat[0]) {
        bool examine = false;
        int retenu = 0;
        char nom_retenu[40] = "", disc_retenu[40] = "";
        char nom[40], disc[40];
        int norec = 1;
        // Reads the catalogue the caller has already opened. lectdir2 leaves `norec` on the entry
        // found, so it must be advanced or the same entry would come back.
        while (lectdir2(itype, nom, disc, &norec) == 0) {
            ++norec;
            char nom_trim[40];
            str_trim(nom_trim, nom);
            // The entry's name is looked for inside `nom_matiere`, not the reverse: "ACIER INOX
            // ALU" selects the entries ACIER, INOX and ALU.
            if (str_pos(nom_trim, nom_matiere, 0) < 0 || ouvre_zor(adr_cat, disc) != 0)
                continue;
            examine = true;
            int k = compare_strings_matiere(matout_trav);
            // A string match ends the search at once and wins over a pair retained from an earlier
            // entry.
            if (k != 0) {
                ferme_zor();
                strcpy(nom_disc_mat, disc);
                strcpy(nom_matiere, nom);
                return k;
            }
            // Only the first matching pair is kept, and the search goes on in case a later file
            // matches by string.
            if (no_fam != 0 && retenu == 0) {
                retenu = compare_paires_matiere(no_fam, no_type, false);
                if (retenu != 0) {
                    strcpy(nom_retenu, nom);
                    strcpy(disc_retenu, disc);
                }
            }
            ferme_zor();
        }
        if (retenu != 0) {
            strcpy(nom_matiere, nom_retenu);
            strcpy(nom_disc_mat, disc_retenu);
            return retenu;
        }
        // -2 means at least one data file was opened without a match, -1 that none was.
        return examine ? -2 : -1;
    }
    if (ouvre_zor(adr_cat, nom_disc_mat) != 0)
        return -2;
    int k = compare_strings_matiere(matout_trav);
    if (k == 0 && no_fam != 0)
        k = compare_paires_matiere(no_fam, no_type, true);
    ferme_zor();
    return k != 0 ? k : -2;
}
