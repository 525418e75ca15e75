// Catalogue files: opening with the generation check and conversion of the two older layouts,
// searches, sequential readers, stores and removals of entries.
#include "fi_cat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "ba_clc.h"
#include "ba_fic.h"
#include "ba_asc.h"
#include "ba_sys.h"
#include "ba_str.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "fi_int.h"
#include "fi_voc.h"

// Keeps one catalogue current through shared state: adr_dir and nom_dir name it, fdir is its
// stream, and buf_dir holds one record sized by fmt_dir. A file is a header of counts, a title
// record numbered 0, then entries whose disc-name suffix is the record number plus 1. Opening
// under new names checks the layout and converts it if needed. Searches, stores and removals
// reopen the current catalogue, do their work and close it, whereas lectdir_new, lectdir2, getdir2
// and getdir_new need it already open. Closing keeps the names, so the last open or creation
// decides which file the later calls use.
char adr_dir[80] = "";
char nom_dir[80] = "";

namespace {

// Counts of one catalogue layout. A header whose counts lie outside 0 to MAX_COMPTE, or whose
// records would be empty, is not a catalogue: it is refused before any buffer is sized.
struct Format {
    int32_t nl = CAT_NB_LONG, nd = CAT_NB_DOUBLE, n40 = CAT_NB_CHAR40, n80 = CAT_NB_CHAR80;
    // Bytes on disc. Two longs, one double and three 40-byte texts give 8 + 8 + 120 = 136; with
    // all four counts at 64 a record reaches 8,448 bytes.
    long taille() const { return 4L * nl + 8L * nd + 40L * n40 + 80L * n80; }
};
const int32_t MAX_COMPTE = 64;
const Format FORMAT_COURANT;

// First-generation record: 84 bytes, no header.
struct EnrOld1 {
    char nom[40];
    int32_t itype, nb, nb_cycle, nb_traj;
    double tailfic;
    char date[20];
};

FILE* fdir = nullptr;
Format fmt_dir;
// True while buf_dir holds memory sized by fmt_dir. The two must change together, because freeing
// uses the same counts as allocating.
bool fmt_lu = false;
enr_dir buf_dir = {};
// Number of the record that getdir2 or getdir_new last put in buf_dir, or -1. Opening or creating
// a catalogue resets it.
int flag_getdir = -1;

// Every array holds at least the current layout's count, so the fields of an entry can always
// be read from the buffer whatever the file's counts.
int alloue_cdir(enr_dir* buf, const Format& f)
{
    buf->p_tab_long = static_cast<int32_t*>(mallocC(4 * std::max(f.nl, CAT_NB_LONG)));
    buf->p_tab_double = static_cast<double*>(mallocC(8 * std::max(f.nd, CAT_NB_DOUBLE)));
    buf->p_tab_ch40 = static_cast<char(*)[40]>(mallocC(40 * std::max(f.n40, CAT_NB_CHAR40)));
    // A null p_tab_ch80 is normal when the layout has no 80-byte text, so the failure test below
    // looks at n80 too.
    buf->p_tab_ch80 = f.n80 > 0 ? static_cast<char(*)[80]>(mallocC(80 * f.n80)) : nullptr;
    if (!buf->p_tab_long || !buf->p_tab_double || !buf->p_tab_ch40 ||
        (f.n80 > 0 && !buf->p_tab_ch80)) {
        freeC(buf->p_tab_long, 4 * std::max(f.nl, CAT_NB_LONG));
        freeC(buf->p_tab_double, 8 * std::max(f.nd, CAT_NB_DOUBLE));
        freeC(buf->p_tab_ch40, 40 * std::max(f.n40, CAT_NB_CHAR40));
        if (f.n80 > 0)
            freeC(buf->p_tab_ch80, 80 * f.n80);
        *buf = {};
        return -1;
    }
    return 0;
}

void desalloue_cdir(enr_dir* buf, const Format& f)
{
    // A null p_tab_long marks a buffer that owns nothing, as after a failed allocation or an
    // earlier release.
    if (!buf->p_tab_long)
        return;
    freeC(buf->p_tab_long, 4 * std::max(f.nl, CAT_NB_LONG));
    freeC(buf->p_tab_double, 8 * std::max(f.nd, CAT_NB_DOUBLE));
    freeC(buf->p_tab_ch40, 40 * std::max(f.n40, CAT_NB_CHAR40));
    if (f.n80 > 0)
        freeC(buf->p_tab_ch80, 80 * f.n80);
    *buf = {};
}

void init_enreg(enr_dir* buf, const Format& f)
{
    memset(buf->p_tab_long, 0, 4 * std::max(f.nl, CAT_NB_LONG));
    memset(buf->p_tab_double, 0, 8 * std::max(f.nd, CAT_NB_DOUBLE));
    memset(buf->p_tab_ch40, 0, 40 * std::max(f.n40, CAT_NB_CHAR40));
    if (f.n80 > 0)
        memset(buf->p_tab_ch80, 0, 80 * f.n80);
}

void libere_buf_dir()
{
    if (fmt_lu)
        desalloue_cdir(&buf_dir, fmt_dir);
    fmt_lu = false;
}

// 1 when the whole record was written.
int ecrit_enreg(FILE* fd, const Format& f, const enr_dir* buf)
{
    for (int i = 0; i < f.nl; ++i) {
        // The conversion works on a copy, so the buffer keeps the host's byte order after the
        // write.
        int32_t v = ux2pcint4(buf->p_tab_long[i]);
        if (fwrite(&v, 4, 1, fd) != 1)
            return 0;
    }
    for (int i = 0; i < f.nd; ++i) {
        double v = ux2pcree8(buf->p_tab_double[i]);
        if (fwrite(&v, 8, 1, fd) != 1)
            return 0;
    }
    for (int i = 0; i < f.n40; ++i)
        if (fwrite(buf->p_tab_ch40[i], 40, 1, fd) != 1)
            return 0;
    for (int i = 0; i < f.n80; ++i)
        if (fwrite(buf->p_tab_ch80[i], 80, 1, fd) != 1)
            return 0;
    return 1;
}

// Zeroes the record first; 1 when the whole record was read.
int lit_enreg(FILE* fd, const Format& f, enr_dir* buf)
{
    // Without this, fields beyond the file's counts, or after a short read, would still show the
    // previous record.
    init_enreg(buf, f);
    for (int i = 0; i < f.nl; ++i) {
        int32_t v;
        if (fread(&v, 4, 1, fd) != 1)
            return 0;
        buf->p_tab_long[i] = pc2uxint4(v);
    }
    for (int i = 0; i < f.nd; ++i) {
        double v;
        if (fread(&v, 8, 1, fd) != 1)
            return 0;
        buf->p_tab_double[i] = pc2uxree8(v);
    }
    for (int i = 0; i < f.n40; ++i) {
        if (fread(buf->p_tab_ch40[i], 40, 1, fd) != 1)
            return 0;
        // Forces an end of text, so that later comparisons and copies stay inside the field even
        // if the file holds 40 full characters.
        buf->p_tab_ch40[i][39] = '\0';
    }
    for (int i = 0; i < f.n80; ++i) {
        if (fread(buf->p_tab_ch80[i], 80, 1, fd) != 1)
            return 0;
        buf->p_tab_ch80[i][79] = '\0';
    }
    return 1;
}

bool positionne(FILE* fd, const Format& f, long norec)
{
    // fseek accepts a position past the end of the file, so a missing record shows up when
    // lit_enreg fails, not here.
    return norec >= 0 && fseek(fd, CAT_TAILLE_ENTETE + norec * f.taille(), SEEK_SET) == 0;
}

// Reads the header at offset 0; false when it is short or its counts are refused.
bool lit_entete(FILE* fd, Format* f)
{
    int32_t v[8];
    if (fseek(fd, 0, SEEK_SET) != 0)
        return false;
    for (int32_t& x : v) {
        if (fread(&x, 4, 1, fd) != 1)
            return false;
        x = pc2uxint4(x);
    }
    for (int i = 0; i < 4; ++i)
        if (v[i] < 0 || v[i] > MAX_COMPTE)
            return false;
    // Filled apart, so the caller's Format is unchanged when the header is refused.
    Format lu;
    lu.nl = v[0];
    lu.nd = v[1];
    lu.n40 = v[2];
    lu.n80 = v[3];
    // With four zero counts lit_enreg would read nothing and still return 1, and the loops that
    // scan until it fails would never end.
    if (lu.taille() <= 0)
        return false;
    *f = lu;
    return true;
}

bool ecrit_entete(FILE* fd, const Format& f)
{
    const int32_t v[8] = {f.nl, f.nd, f.n40, f.n80, 0, 0, 0, 0};
    if (fseek(fd, 0, SEEK_SET) != 0)
        return false;
    for (int32_t x : v) {
        int32_t w = ux2pcint4(x);
        if (fwrite(&w, 4, 1, fd) != 1)
            return false;
    }
    return true;
}

// Header of the current catalogue into fmt_dir, with its record buffer.
bool lit_entete_dir()
{
    // The old buffer must go while fmt_dir still holds the counts it was allocated with.
    libere_buf_dir();
    Format f;
    if (!lit_entete(fdir, &f) || alloue_cdir(&buf_dir, f) != 0)
        return false;
    fmt_dir = f;
    fmt_lu = true;
    return true;
}

void copie40(char* dest, const char* src)
{
    // Keeps at most 39 characters, so dest needs 40 bytes: a 45-character name loses its last 6.
    // Bytes after the terminator are not cleared; a record is zeroed by init_enreg beforehand.
    const size_t n = strnlen(src, 39);
    memmove(dest, src, n);
    dest[n] = '\0';
}

bool date_valide(const char* texte)
{
    unsigned long date = 0;
    unsigned short temps = 0;
    date_2_re(texte, &date, &temps);
    // Serves as a layout test: verifie_version_catalog applies it to the text at byte 64 of the
    // file, and ouvre_dir_new to the date of the title record.
    return verif_date(static_cast<double>(date), temps) == 1;
}

void coupe39(char* nom)
{
    // Trims before cutting, in the caller's own buffer. The cut matches the 39 characters that
    // copie40 stores, so an overlong name still equals its stored form in a search.
    trim_upc(nom);
    if (strlen(nom) > 39)
        nom[39] = '\0';
}

bool lit_old1(FILE* fd, EnrOld1* e)
{
    int32_t v[4];
    double d;
    // Read field by field, since the struct may carry padding after the date to align its double,
    // while records in the file follow each other every 84 bytes.
    if (fread(e->nom, 40, 1, fd) != 1 || fread(v, 4, 4, fd) != 4 || fread(&d, 8, 1, fd) != 1 ||
        fread(e->date, 20, 1, fd) != 1)
        return false;
    e->nom[39] = '\0';
    e->date[19] = '\0';
    e->itype = pc2uxint4(v[0]);
    e->nb = pc2uxint4(v[1]);
    e->nb_cycle = pc2uxint4(v[2]);
    e->nb_traj = pc2uxint4(v[3]);
    e->tailfic = pc2uxree8(d);
    return true;
}

void provenance_conversion(int version, char* prov)
{
    char nombre[64];
    // The version counts thousandths: 2150 gives 2.150.
    snprintf(nombre, sizeof nombre, "%.3f", version / 1000.0);
    str_trim(nombre, nombre);
    char texte[80];
    snprintf(texte, sizeof texte, "GRELIPON%s", nombre);
    copie40(prov, texte);
}

}  // namespace

// ---- Opening.

FI_INTERNE int ouvre_catalogue(FILE** fd, const char* adres, const char* filename, int mode)
{
    *fd = nullptr;
    // Mode 1 updates, mode 3 creates and any other mode reads. A directory refused for the first
    // two gives -10, which callers can tell from the -1 of a refused read or a failed open.
    if (mode == 1 || mode == 3) {
        if (test_dir_zor(adres, 1) != 0)
            return -10;
    } else if (test_dir_zor(adres, 2) != 0) {
        return -1;
    }
    *fd = fopen_zor(adres, filename, mode == 3 ? 5 : mode == 1 ? 3 : 2);
    return *fd ? 0 : -1;
}

FI_INTERNE int cree_fichier_cat(const char* backup)
{
    FILE* old = nullptr;
    int r = ouvre_catalogue(&old, adr_dir, backup, 2);
    if (r != 0)
        return -1;
    EnrOld1 e;
    if (!lit_old1(old, &e)) {
        fclose(old);
        return -1;
    }
    // The first old record is the title, and its itype field holds the version that the converted
    // entries receive as provenance.
    char prov[40];
    provenance_conversion(e.itype, prov);
    // Copies are passed because creer_dir trims and upper-cases its arguments in place.
    char ad[80], nom[80], titre[40];
    strcpy(ad, adr_dir);
    strcpy(nom, nom_dir);
    copie40(titre, e.nom);
    if (creer_dir(ad, nom, titre, CAT_NO_VERSION) != 0) {
        fclose(old);
        return -1;
    }
    FILE* neuf = nullptr;
    Format f;
    enr_dir buf = {};
    if (ouvre_catalogue(&neuf, adr_dir, nom_dir, 1) != 0 || !lit_entete(neuf, &f) ||
        alloue_cdir(&buf, f) != 0 || !positionne(neuf, f, 1)) {
        fclose(old);
        if (neuf)
            fclose(neuf);
        return -1;
    }
    // The first entry lands in record 1, whose disc-name suffix is 2.
    int k = 2, resultat = -1;
    // Empty records, type 0, are copied as well: dropping one would shift the records after it and
    // break the link with their disc names.
    while (lit_old1(old, &e)) {
        init_enreg(&buf, f);
        int32_t* l = buf.p_tab_long;
        l[0] = e.itype;
        // Derives the value from the type range: 44 gives 1, 150 gives 4, 250 gives 2, and 0 or
        // 301 give 0.
        l[1] = e.itype == 0 ? 0 : e.itype < 100 ? 1 : e.itype < 200 ? 4 : e.itype < 300 ? 2 : 0;
        l[2] = e.nb;
        l[3] = e.nb_cycle;
        l[4] = e.nb_traj;
        char disc[CAT_TAILLE_NOM_DISC];
        format_new(e.nom, k, e.itype, 1, disc);
        // The old record has no compression flag. It is deduced by building the disc name with
        // compression on and testing for that file.
        l[5] = test_fic_zor(adr_dir, disc, 2) == 0 ? 1 : 0;
        buf.p_tab_double[0] = e.tailfic;
        copie40(buf.p_tab_ch40[0], e.nom);
        copie40(buf.p_tab_ch40[1], e.date);
        if (e.itype != 0)
            copie40(buf.p_tab_ch40[2], prov);
        if (ecrit_enreg(neuf, f, &buf) != 1) {
            resultat = -1;
            break;
        }
        resultat = 0;
        ++k;
    }
    desalloue_cdir(&buf, f);
    fclose(old);
    // Buffered data may reach the disc only at closing, so a failed close counts as a failed
    // conversion.
    if (fclose(neuf) != 0)
        resultat = -1;
    return resultat;
}

// Value i of each array of the backup's record goes to value i of the current record; values
// beyond the current counts are dropped.
FI_INTERNE int maj_fichier_cat(const char* backup)
{
    FILE* old = nullptr;
    if (ouvre_catalogue(&old, adr_dir, backup, 2) != 0)
        return -1;
    Format fo;
    enr_dir bo = {};
    if (!lit_entete(old, &fo) || alloue_cdir(&bo, fo) != 0) {
        fclose(old);
        return -1;
    }
    // The backup is read with its own counts, fo. Reading the title also leaves the stream at
    // record 1, where the copy loop starts.
    if (!positionne(old, fo, 0) || lit_enreg(old, fo, &bo) != 1) {
        desalloue_cdir(&bo, fo);
        fclose(old);
        return -1;
    }
    const int version = bo.p_tab_long[0];
    char prov[40], titre[40];
    provenance_conversion(version, prov);
    copie40(titre, bo.p_tab_ch40[0]);
    char ad[80], nom[80];
    strcpy(ad, adr_dir);
    strcpy(nom, nom_dir);
    FILE* neuf = nullptr;
    Format f;
    enr_dir buf = {};
    if (creer_dir(ad, nom, titre, CAT_NO_VERSION) != 0 ||
        ouvre_catalogue(&neuf, adr_dir, nom_dir, 1) != 0 || !lit_entete(neuf, &f) ||
        alloue_cdir(&buf, f) != 0 || !positionne(neuf, f, 1)) {
        desalloue_cdir(&bo, fo);
        fclose(old);
        if (neuf)
            fclose(neuf);
        return -1;
    }
    int resultat = -1;
    while (lit_enreg(old, fo, &bo) == 1) {
        init_enreg(&buf, f);
        // If the backup has 5 longs and the new layout 7, places 0 to 4 are copied and 5 and 6
        // keep the zeros of init_enreg.
        for (int i = 0; i < std::min(fo.nl, f.nl); ++i)
            buf.p_tab_long[i] = bo.p_tab_long[i];
        for (int i = 0; i < std::min(fo.nd, f.nd); ++i)
            buf.p_tab_double[i] = bo.p_tab_double[i];
        for (int i = 0; i < std::min(fo.n40, f.n40); ++i)
            copie40(buf.p_tab_ch40[i], bo.p_tab_ch40[i]);
        for (int i = 0; i < std::min(fo.n80, f.n80); ++i)
            memcpy(buf.p_tab_ch80[i], bo.p_tab_ch80[i], 80);
        if (buf.p_tab_long[0] != 0)
            copie40(buf.p_tab_ch40[2], prov);
        if (ecrit_enreg(neuf, f, &buf) != 1) {
            resultat = -1;
            break;
        }
        resultat = 0;
    }
    desalloue_cdir(&buf, f);
    desalloue_cdir(&bo, fo);
    fclose(old);
    if (fclose(neuf) != 0)
        resultat = -1;
    return resultat;
}

FI_INTERNE int reformat_fichier_cat(int flag_old_version)
{
    if (test_dir_zor(adr_dir, 1) != 0)
        return -11;
    char backup[90];
    strcpy(backup, nom_dir);
    // Cuts at the last point: A.B.CAT becomes A.B.OLD. A name of 79 characters without a point
    // still fits, with 4 more and the terminator.
    if (char* point = strrchr(backup, '.'))
        *point = '\0';
    strcat(backup, ".OLD");
    if (fct_system(2, adr_dir, nom_dir, adr_dir, backup) != 0)
        return -1;
    // The original is removed only once the backup step has succeeded. Both converters then read
    // the backup and create the catalogue again under its own name.
    suppfic_zor(adr_dir, nom_dir);
    int r = flag_old_version == 0 ? cree_fichier_cat(backup) : maj_fichier_cat(backup);
    if (r != 0) {
        // After a failed conversion the backup goes back under the catalogue's name; it is deleted
        // only when the conversion succeeded.
        fct_system(5, adr_dir, backup, adr_dir, nom_dir);
        return -2;
    }
    suppfic_zor(adr_dir, backup);
    return 0;
}

FI_INTERNE int verifie_version_catalog(void)
{
    FILE* fd = nullptr;
    int r = ouvre_catalogue(&fd, adr_dir, nom_dir, 2);
    if (r != 0)
        return r;
    EnrOld1 e;
    // The first generation has no header to recognise, so a valid date at the end of the first 84
    // bytes identifies it. Otherwise lit_entete returns to offset 0 and tries the bytes as a
    // header.
    if (lit_old1(fd, &e) && date_valide(e.date)) {
        fclose(fd);
        return reformat_fichier_cat(0);
    }
    Format f;
    bool lu = lit_entete(fd, &f);
    fclose(fd);
    if (!lu)
        return -2;
    // Any difference in the counts, larger or smaller, leads to a conversion; a failure there is
    // reported as -3.
    if (f.nl == CAT_NB_LONG && f.nd == CAT_NB_DOUBLE && f.n40 == CAT_NB_CHAR40 &&
        f.n80 == CAT_NB_CHAR80)
        return 0;
    return reformat_fichier_cat(1) == 0 ? 0 : -3;
}

int ouvre_dir_new(char* ad, char* nom, int mode)
{
    flag_getdir = -1;
    ferme_dir();
    str_trim(ad, ad);
    trim_upc(nom);
    if (!nom[0] || strlen(ad) >= sizeof adr_dir || strlen(nom) >= sizeof nom_dir)
        return -1;
    // The layout and title checks run only when the names change, so the reopening done for each
    // search or store skips them.
    const bool a_verifier = strcmp(ad, adr_dir) != 0 || strcmp(nom, nom_dir) != 0;
    memmove(adr_dir, ad, strlen(ad) + 1);
    memmove(nom_dir, nom, strlen(nom) + 1);
    if (a_verifier) {
        // Must come before fdir is opened, because a conversion removes the file and creates it
        // again.
        int r = verifie_version_catalog();
        if (r != 0)
            return r;
    }
    int r = ouvre_catalogue(&fdir, adr_dir, nom_dir, mode == 1 ? 1 : 2);
    if (r != 0)
        return r;
    if (!lit_entete_dir()) {
        ferme_dir();
        return -2;
    }
    if (a_verifier) {
        if (!positionne(fdir, fmt_dir, 0) || lit_enreg(fdir, fmt_dir, &buf_dir) != 1 ||
            !date_valide(buf_dir.p_tab_ch40[1])) {
            ferme_dir();
            return -2;
        }
    }
    // Leaves the stream on the title. ouvre_dir2 and ouvre_dir2_new move on to record 1, where the
    // sequential readers expect to start.
    return positionne(fdir, fmt_dir, 0) ? 0 : -1;
}

int ouvre_dir(char* ad, char* nom) { return ouvre_dir_new(ad, nom, 2); }

int ouvre_dir2(char* ad, char* nom)
{
    int r = ouvre_dir_new(ad, nom, 2);
    if (r == 0 && !positionne(fdir, fmt_dir, 1))
        r = -1;
    return r;
}

int ouvre_dir2_new(char* ad, char* nom)
{
    int r = ouvre_dir_new(ad, nom, 1);
    if (r == 0 && !positionne(fdir, fmt_dir, 1))
        r = -1;
    return r;
}

int ferme_dir(void)
{
    if (fdir)
        fclose(fdir);
    fdir = nullptr;
    libere_buf_dir();
    return 0;
}

int ferme_dir2(FILE* fd)
{
    // Closes a stream owned by the caller and leaves the current catalogue alone.
    if (fd)
        fclose(fd);
    return 0;
}

namespace {

// Opens the current catalogue again (mode 1 read and write, 2 read) at record 1.
int ouvre_courant(int mode)
{
    char ad[80], nom[80];
    // ouvre_dir_new trims its arguments in place before comparing them with the current names, so
    // it must not be handed those globals.
    strcpy(ad, adr_dir);
    strcpy(nom, nom_dir);
    return mode == 1 ? ouvre_dir2_new(ad, nom) : ouvre_dir2(ad, nom);
}

bool disc_name_of_record(int indice, char* nom_disc)
{
    return format_new(buf_dir.p_tab_ch40[0], indice, buf_dir.p_tab_long[0],
                      buf_dir.p_tab_long[5], nom_disc) == 0;
}

// The name part of a disc name: after the mark and the prefix, up to the "." and four at most.
void partie_nom(const char* nom_disc, char* partie)
{
    int n = 0;
    // Skips the mark, two letters and the underscore: !AI_ABCD.007 gives ABCD. The output needs 5
    // bytes.
    for (const char* c = nom_disc + 4; *c && *c != '.' && n < 4; ++c)
        partie[n++] = *c;
    partie[n] = '\0';
}

}  // namespace

int creer_dir(char* ad, char* nom, char* nom_produit, int no_version)
{
    ferme_dir();
    flag_getdir = -1;
    str_trim(ad, ad);
    trim_upc(nom);
    if (!nom[0] || strlen(ad) >= sizeof adr_dir || strlen(nom) >= sizeof nom_dir)
        return -1;
    memmove(adr_dir, ad, strlen(ad) + 1);
    memmove(nom_dir, nom, strlen(nom) + 1);
    FILE* fd = nullptr;
    int r = ouvre_catalogue(&fd, adr_dir, nom_dir, 3);
    if (r != 0)
        return r;
    enr_dir buf = {};
    // A local buffer in the current layout; buf_dir was released by ferme_dir above.
    if (alloue_cdir(&buf, FORMAT_COURANT) != 0) {
        fclose(fd);
        return -1;
    }
    init_enreg(&buf, FORMAT_COURANT);
    buf.p_tab_long[0] = no_version;
    copie40(buf.p_tab_ch40[0], nom_produit);
    str_upr(buf.p_tab_ch40[0]);
    // This date is what ouvre_dir_new later checks to accept the title record.
    recup_temps(buf.p_tab_ch40[1]);
    bool ok = ecrit_entete(fd, FORMAT_COURANT) && ecrit_enreg(fd, FORMAT_COURANT, &buf) == 1;
    desalloue_cdir(&buf, FORMAT_COURANT);
    // fclose stands first in the expression so that the file is closed even when a write has
    // failed.
    ok = fclose(fd) == 0 && ok;
    return ok ? 0 : -1;
}

int init_catalog_mkcat(int maxfield)
{
    if (!fdir || !fmt_lu)
        return -1;
    // Zero or a negative count still writes one empty record. Writing starts at record 1, so the
    // title is kept and existing entries in the range are overwritten.
    maxfield = std::clamp(maxfield, 1, CAT_DERNIER_ENREG);
    init_enreg(&buf_dir, fmt_dir);
    if (positionne(fdir, fmt_dir, 1))
        for (int i = 1; i <= maxfield; ++i)
            if (ecrit_enreg(fdir, fmt_dir, &buf_dir) != 1)
                break;
    return positionne(fdir, fmt_dir, 0) ? 0 : -1;
}

// ---- Searches and reads.

int extrait_indice(char* nom_disc, int* indice)
{
    *indice = 0;
    size_t n = strlen(nom_disc);
    // A suffix of a point and three digits gives the index, .012 giving 12; anything else leaves
    // 0. The return value carries no information.
    if (n >= 4 && nom_disc[n - 4] == '.' && isdigit(nom_disc[n - 3]) && isdigit(nom_disc[n - 2]) &&
        isdigit(nom_disc[n - 1]))
        *indice = atoi(nom_disc + n - 3);
    return 0;
}

int verif_type(int type, int valbuf) { return appart_type_comm(type, valbuf) == 1 || type == valbuf ? 1 : 0; }

int verif_nom_disc(const char* nom)
{
    if ((nom[0] != '!' && nom[0] != '@') || !isupper(nom[1]) || !isupper(nom[2]) || nom[3] != '_')
        return 0;
    int i = 4, n = 0;
    // Accepts 0 to 4 characters before the point. The loop may take a fifth, which the next test
    // refuses, as in !AI_ABCDE.001.
    while (nom[i] && nom[i] != '.' && n < 5) {
        if (!isalnum(nom[i]) && nom[i] != '_')
            return 0;
        ++i;
        ++n;
    }
    if (n > 4 || nom[i] != '.')
        return 0;
    // The tests stop at the first failure, so a short suffix is never read past its terminator.
    return isdigit(nom[i + 1]) && isdigit(nom[i + 2]) && isdigit(nom[i + 3]) && !nom[i + 4] ? 1 : 0;
}

int recupdir_new(int itype, int typsymb, char* nom, char* nom_disc, int* jtype)
{
    int r = ouvre_courant(2);
    if (r != 0) {
        nom_disc[0] = '\0';
        return r;
    }
    // A name starting with a mark is already a disc name. Its form is checked and it is returned
    // with the requested type, without looking for a file or a record.
    if (nom[0] == '!' || nom[0] == '@') {
        ferme_dir();
        if (!verif_nom_disc(nom)) {
            nom_disc[0] = '\0';
            return -1;
        }
        strcpy(nom_disc, nom);
        *jtype = itype;
        return 0;
    }
    coupe39(nom);
    int libre = 0, norec = 1;
    while (lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
        const int32_t* l = buf_dir.p_tab_long;
        if (l[0] == 0 && libre == 0)
            libre = norec;
        // A subtype of 0 accepts any subtype.
        if (strcmp(buf_dir.p_tab_ch40[0], nom) == 0 && (typsymb == 0 || typsymb == l[6]) &&
            verif_type(itype, l[0]) == 1) {
            *jtype = l[0];
            // The register and the disc name must be filled before ferme_dir, which frees buf_dir.
            transfert_buf_registre(&buf_dir);
            disc_name_of_record(norec + 1, nom_disc);
            ferme_dir();
            return 0;
        }
        ++norec;
    }
    char vide[1] = "";
    // A miss returns -1 but still proposes a disc name, in the first empty record or after the
    // last one. With three records, the second empty, the suffix is 3; with none empty it is 5.
    format_new(nom[0] ? nom : vide, (libre ? libre : norec) + 1, itype, 0, nom_disc);
    *jtype = itype;
    ferme_dir();
    return -1;
}

int recupdir(int itype, char* nom, char* nom_disc, int* jtype)
{
    return recupdir_new(itype, 0, nom, nom_disc, jtype);
}

int recupnom(char*, char* nom_disc, char* nom_log, int* itype)
{
    nom_log[0] = '\0';
    trim_upc(nom_disc);
    if (!verif_nom_disc(nom_disc))
        return -1;
    int r = test_fic_zor(adr_dir, nom_disc, 2);
    if (r != 0)
        return r;
    int indice;
    extrait_indice(nom_disc, &indice);
    // Suffixes 000 and 001 point to no entry, since 001 would be the title. The call succeeds with
    // type 0 and an empty name.
    if (indice < 2 || indice > 999) {
        *itype = 0;
        return 0;
    }
    r = ouvre_courant(2);
    if (r != 0)
        return r;
    if (!positionne(fdir, fmt_dir, indice - 1) || lit_enreg(fdir, fmt_dir, &buf_dir) != 1) {
        ferme_dir();
        return -1;
    }
    copie40(nom_log, buf_dir.p_tab_ch40[0]);
    *itype = buf_dir.p_tab_long[0];
    transfert_buf_registre(&buf_dir);
    ferme_dir();
    return 0;
}

int lectdir_new(int itype, char* nom, char* nom_disc, int* jtype, int* norec)
{
    *jtype = 0;
    while (fdir && lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
        if (verif_type(itype, buf_dir.p_tab_long[0]) == 1) {
            *jtype = buf_dir.p_tab_long[0];
            copie40(nom, buf_dir.p_tab_ch40[0]);
            // Here norec is the disc-name index, not the record number: start it at 2 with the
            // stream at record 1, and add 1 after each entry returned. Skipped records are counted
            // below.
            disc_name_of_record(*norec, nom_disc);
            transfert_buf_registre(&buf_dir);
            return 0;
        }
        ++*norec;
    }
    nom[0] = nom_disc[0] = '\0';
    *jtype = 0;
    *norec = 0;
    raz_registre();
    return -1;
}

int lectdir2(int itype, char* nom, char* nom_disc, int* norec)
{
    while (fdir && lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
        if (buf_dir.p_tab_long[0] == itype) {
            copie40(nom, buf_dir.p_tab_ch40[0]);
            // Unlike lectdir_new, norec is the record number, starting at 1, and the type must
            // match exactly. The register is not filled.
            disc_name_of_record(*norec + 1, nom_disc);
            return 0;
        }
        ++*norec;
    }
    nom[0] = nom_disc[0] = '\0';
    return -1;
}

int getdir2(int norec, char* nom, int* jtype)
{
    if (!fdir || !positionne(fdir, fmt_dir, norec) || lit_enreg(fdir, fmt_dir, &buf_dir) != 1)
        return -1;
    copie40(nom, buf_dir.p_tab_ch40[0]);
    *jtype = buf_dir.p_tab_long[0];
    flag_getdir = norec;
    return 0;
}

int getdir_new(int norec)
{
    // Skips the read when the buffer already holds this record; the register is filled in both
    // cases.
    if (norec != flag_getdir) {
        if (!fdir || !positionne(fdir, fmt_dir, norec) || lit_enreg(fdir, fmt_dir, &buf_dir) != 1)
            return -1;
        flag_getdir = norec;
    }
    transfert_buf_registre(&buf_dir);
    return 0;
}

// ---- Writes.

int stockdir_new(char* nom, int itype, int itypesymb, char* date, int flag_date,
                 int flag_compress, char* nom_disc)
{
    int r = ouvre_courant(1);
    if (r != 0)
        return r;
    coupe39(nom);
    int trouve = 0, libre = 0, norec = 1;
    while (lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
        const int32_t* l = buf_dir.p_tab_long;
        // Type and subtype must match exactly here, so entries of the same name but another type
        // stay separate.
        if (strcmp(buf_dir.p_tab_ch40[0], nom) == 0 && l[0] == itype && l[6] == itypesymb) {
            trouve = norec;
            break;
        }
        if (l[0] == 0 && libre == 0)
            libre = norec;
        ++norec;
    }
    // Replaces the matching entry, otherwise reuses the first empty record, otherwise adds one at
    // the end.
    const int cible = trouve ? trouve : libre ? libre : norec;
    if (cible > CAT_DERNIER_ENREG) {
        ferme_dir();
        return -1;
    }
    init_enreg(&buf_dir, fmt_dir);
    // The register is copied first, so the name, type, subtype and date passed by the caller
    // replace what it held.
    transfert_registre_buf(&buf_dir);
    copie40(buf_dir.p_tab_ch40[0], nom);
    buf_dir.p_tab_long[0] = itype;
    // The subtype the entry was looked up by is the one it is stored with.
    buf_dir.p_tab_long[6] = itypesymb;
    if (flag_date)
        recup_temps(date);
    copie40(buf_dir.p_tab_ch40[1], date);
    // The move is also needed to switch the stream from reading to writing. The flush reveals a
    // write error now, since ferme_dir ignores the result of closing.
    if (!positionne(fdir, fmt_dir, cible) || ecrit_enreg(fdir, fmt_dir, &buf_dir) != 1 ||
        fflush(fdir) != 0) {
        ferme_dir();
        return -1;
    }
    format_new(nom, cible + 1, itype, flag_compress, nom_disc);
    ferme_dir();
    // For type 301 the file of the same disc name with the letters RE is removed: suffix 007
    // removes the RE file with suffix 007.
    if (itype == 301) {
        char compagnon[CAT_TAILLE_NOM_DISC];
        strcpy(compagnon, nom_disc);
        compagnon[1] = 'R';
        compagnon[2] = 'E';
        suppfic_zor(adr_dir, compagnon);
    }
    return 0;
}

int stockdir_pos(char* nom, int itype, int no, char* date, int, double taille)
{
    // The number is a disc-name index, so 2 writes record 1. The record is overwritten without a
    // search, and its subtype comes from the register.
    if (no < 2 || no > CAT_DERNIER_ENREG + 1)
        return -1;
    int r = ouvre_courant(1);
    if (r != 0)
        return r;
    coupe39(nom);
    init_enreg(&buf_dir, fmt_dir);
    transfert_registre_buf(&buf_dir);
    copie40(buf_dir.p_tab_ch40[0], nom);
    buf_dir.p_tab_long[0] = itype;
    copie40(buf_dir.p_tab_ch40[1], date);
    buf_dir.p_tab_double[0] = taille;
    bool ok = positionne(fdir, fmt_dir, no - 1) && ecrit_enreg(fdir, fmt_dir, &buf_dir) == 1 &&
              fflush(fdir) == 0;
    ferme_dir();
    return ok ? 0 : -1;
}

namespace {

bool efface_enreg(int norec)
{
    // A zeroed record has type 0, which marks it free for stockdir_new. The other records keep
    // their numbers and so their disc names.
    init_enreg(&buf_dir, fmt_dir);
    return positionne(fdir, fmt_dir, norec) && ecrit_enreg(fdir, fmt_dir, &buf_dir) == 1 &&
           fflush(fdir) == 0;
}

// Removal by disc name, on the open catalogue. The record is emptied only when its name leads
// to that disc name, so another entry's record is never lost.
int supdir_disc(char* nom)
{
    if (!verif_nom_disc(nom) || test_fic_zor(adr_dir, nom, 2) != 0 ||
        test_fic_zor(adr_dir, nom, 1) != 0)
        return -1;
    int indice;
    extrait_indice(nom, &indice);
    if (indice >= 2) {
        if (positionne(fdir, fmt_dir, indice - 1) && lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
            char partie[8], attendu[CAT_TAILLE_NOM_DISC], propre[8];
            partie_nom(nom, partie);
            // Only the name parts are compared, so the type and compression arguments given here
            // do not matter. When they differ, the record is kept and the file is still removed.
            format_new(buf_dir.p_tab_ch40[0], indice, 0, 0, attendu);
            partie_nom(attendu, propre);
            if (strcmp(partie, propre) == 0 && !efface_enreg(indice - 1))
                return -1;
        }
    }
    suppfic_zor(adr_dir, nom);
    return 0;
}

int supdir_nom(int itype, int itypesymb, char* nom, char* disc)
{
    coupe39(nom);
    int norec = 1;
    while (lit_enreg(fdir, fmt_dir, &buf_dir) == 1) {
        const int32_t* l = buf_dir.p_tab_long;
        // Type 400 stands for the whole range 401 to 410 as well as for itself.
        const bool type_ok = (itype == 400 && l[0] >= 401 && l[0] <= 410) || l[0] == itype;
        if ((itypesymb == 0 || itypesymb == l[6]) && strcmp(buf_dir.p_tab_ch40[0], nom) == 0 &&
            type_ok && l[0] != 0) {
            disc_name_of_record(norec + 1, disc);
            // A file that passes the first test but fails the second stops the removal before the
            // record changes. A file that fails the first does not prevent the entry from being
            // removed.
            if (test_fic_zor(adr_dir, disc, 2) == 0 && test_fic_zor(adr_dir, disc, 1) != 0)
                return -1;
            // The record is emptied before its file is deleted, so a failed write leaves the file
            // in place.
            if (!efface_enreg(norec))
                return -1;
            suppfic_zor(adr_dir, disc);
            return 0;
        }
        ++norec;
    }
    return -1;
}

}  // namespace

int supdir_new(int itype, int itypesymb, char* nom)
{
    int r = ouvre_courant(1);
    if (r != 0)
        return r;
    trim_upc(nom);
    char disc[CAT_TAILLE_NOM_DISC] = "";
    if (nom[0] == '!') {
        r = supdir_disc(nom);
        snprintf(disc, sizeof disc, "%s", nom);
    } else {
        r = supdir_nom(itype, itypesymb, nom, disc);
    }
    ferme_dir();
    // Mirror of stockdir_new: removing an entry of type 301 also removes the file of the same name
    // with the letters AI. An empty disc name means no entry was found.
    if (r == 0 && itype == 301 && disc[0]) {
        disc[1] = 'A';
        disc[2] = 'I';
        suppfic_zor(adr_dir, disc);
    }
    return r;
}

int supdir(int itype, char* nom) { return supdir_new(itype, 0, nom); }

// Record 0, the title, is never emptied.
int sup_norec(int norec)
{
    // The argument is a disc-name index, so 2 empties record 1. The file on disc is not deleted.
    if (norec < 2 || norec > CAT_DERNIER_ENREG + 1)
        return -1;
    int r = ouvre_courant(1);
    if (r != 0)
        return r;
    bool ok = efface_enreg(norec - 1);
    ferme_dir();
    return ok ? 0 : -1;
}

int maj_catalogue_new(char* nom_disc, int flag_modif, double tailfic_new, int nb_new,
                      int nb_c_new, int nb_t_new, int type_bdd_new, char* prov_new,
                      char* util_new, int flag_comp_new)
{
    char nom_log[40];
    int itype = 0;
    int r = recupnom(adr_dir, nom_disc, nom_log, &itype);
    if (r != 0)
        return r;
    int indice;
    extrait_indice(nom_disc, &indice);
    if (itype == 0 || indice < 2)
        return -1;
    r = ouvre_courant(1);
    if (r != 0)
        return r;
    // Loads every field into the register, so those not selected below survive when stockdir_new
    // rebuilds the record from it.
    r = getdir_new(indice - 1);
    ferme_dir();
    if (r != 0)
        return -1;
    int m = flag_modif;
    // Each decimal digit of flag_modif, 0 or 1, selects a field: 101 sets the cycle count and the
    // file size. The tests run from the highest digit down because each subtracts its own. A digit
    // of 2 would spill over: 20 sets nb and leaves 10, which also sets the size.
    if (m >= 10000000) { put_registre_long(5, flag_comp_new); m -= 10000000; }
    if (m >= 1000000) { put_registre_ch40(3, util_new); m -= 1000000; }
    if (m >= 100000) { put_registre_ch40(2, prov_new); m -= 100000; }
    if (m >= 10000) { put_registre_long(1, type_bdd_new); m -= 10000; }
    if (m >= 1000) { put_registre_long(4, nb_t_new); m -= 1000; }
    if (m >= 100) { put_registre_long(3, nb_c_new); m -= 100; }
    if (m >= 10) { put_registre_long(2, nb_new); m -= 10; }
    if (m > 0)
        put_registre_double(0, tailfic_new);
    // stockdir_new overwrites the subtype and date with its arguments, so both are taken back from
    // the register to stay unchanged.
    int32_t sous_type = 0;
    get_registre_long(6, &sous_type);
    char date[40];
    get_registre_ch40(1, date);
    return stockdir_new(nom_log, itype, sous_type, date, 0, flag_comp_new, nom_disc);
}

// The compression mark of the disc name is kept.
int maj_dir_taille(char* nom_disc)
{
    double taille = 0;
    trim_upc(nom_disc);
    // A size that cannot be obtained is recorded as 0 and the entry is still updated.
    if (get_systaille_fic(adr_dir, nom_disc, &taille) != 0)
        taille = 0;
    char vide1[1] = "", vide2[1] = "";
    // Flag 1 selects the file size alone, so the zeros and empty texts are not stored.
    return maj_catalogue_new(nom_disc, 1, taille, 0, 0, 0, 0, vide1, vide2,
                             nom_disc[0] == '@' ? 1 : 0);
}
