// Text files line by line: opening by directory and name, line writers and the line reader.
#include "bd_asc.h"
#include "bd_bin.h"
#include "bd_unx.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

FILE* ff_text = nullptr;

static const char* mode_texte(int mode)
{
    switch (mode) {
    case MODE_FIC_W: return "w";
    case MODE_FIC_R: return "r";
    case MODE_FIC_RP: return "r+";
    case MODE_FIC_AP: return "a+";
    case MODE_FIC_WP: return "w+";
    default: return nullptr;
    }
}

// The streams ftext_open writes beside their file, which ftext_close puts in its place.
static std::vector<FILE*> a_cote;

int ftext_open(FILE** fic, const char* repertoire, const char* nom, int mode)
{
    if (!fic) return -1;
    *fic = nullptr;
    const char* m = mode_texte(mode);
    if (!m || !nom || !nom[0]) return -1;
    char adresse[TAILLE_ADRESSE_FIC];
    if (compose_adresse_fichier(repertoire, nom, adresse) != 0) return -1;
    // A file written whole goes beside its place; a set's member or an ASCII piece being written
    // already has a name beside its own, which its writer puts in place.
    // A device or a pipe is written in place.
    struct stat st {};
    const bool ordinaire = ::stat(adresse, &st) != 0 || S_ISREG(st.st_mode);
    if ((mode == MODE_FIC_W || mode == MODE_FIC_WP) && ordinaire && !std::strstr(nom, BIN_SUFFIXE_TEMP) &&
        !std::strstr(nom, ASC_SUFFIXE_TEMP)) {
        try {
            a_cote.reserve(a_cote.size() + 1);
        } catch (...) {
            return -1;
        }
        *fic = bin_ouvre_a_cote(repertoire, nom);
        if (*fic) a_cote.push_back(*fic);
        return *fic ? 0 : -1;
    }
    *fic = std::fopen(adresse, m);
    return *fic ? 0 : -1;
}

int ftext_close(FILE* fic)
{
    if (!fic) return EOF;
    bin_lot_appel();
    const auto k = std::find(a_cote.begin(), a_cote.end(), fic);
    if (k != a_cote.end()) {
        a_cote.erase(k);
        return bin_ferme_a_cote(fic, 1) == 0 ? 0 : EOF;
    }
    int r = std::fflush(fic);
    // A file of a set being written that is not whole fails the set.
    if (r != 0) bin_lot_echec(errno);
    std::fclose(fic);
    return r == 0 ? 0 : EOF;
}

static const char* terminateur(int plateforme)
{
    switch (plateforme) {
    case 1:
    case 2: return "\r\n";
    case 3:
    case 4: return "\n";
    case 5: return "\r";
    default: return "";
    }
}

// The line and its end go out in one write of one item.
static int ecrit_ligne(FILE* fic, const char* ligne, const char* fin)
{
    if (!fic) return 0;
    std::string tampon(ligne ? ligne : "");
    tampon += fin;
    bin_lot_appel();
    if (std::fwrite(tampon.data(), tampon.size(), 1, fic) == 1) return 1;
    bin_lot_echec(errno);
    return 0;
}

int ftext_ecr(FILE* fic, const char* ligne)
{
    return ecrit_ligne(fic, ligne, terminateur(VERSION()));
}

int ftext_imp(FILE* fic, const char* ligne)
{
    return ecrit_ligne(fic, ligne, "\r\n");
}

int ftext_plt(FILE* fic, const char* octets, int nb)
{
    if (!fic || !octets || nb <= 0) return 0;
    return std::fwrite(octets, (size_t)nb, 1, fic) == 1 ? 1 : 0;
}

int ftext_lec_max(FILE* fic, char* ligne, int taille, int* longueur)
{
    int lg = 0;
    int res = 0;
    if (!ligne || taille < 1) {
        if (longueur) *longueur = 0;
        return 0;
    }
    const int place = taille - 1;  // characters the buffer holds before its terminator
    if (fic) {
        // The stream is locked once for the line, not at each character.
        flockfile(fic);
        for (;;) {
            int c = getc_unlocked(fic);
            if (c == EOF || c == 26) break;
            if (c == '\r') { res = 1; break; }
            if (c == '\n') {
                if (lg > 0) { res = 1; break; }
                continue;
            }
            if (c == '\t') {
                int n = 8 - lg % 8;
                while (n-- > 0 && lg < place) ligne[lg++] = ' ';
                continue;
            }
            // Beyond the buffer the rest of the line is read and dropped.
            if (lg < place) ligne[lg++] = (char)c;
        }
        funlockfile(fic);
    }
    ligne[lg] = 0;
    if (longueur) *longueur = lg;
    return res;
}

int ftext_lec_len(FILE* fic, char* ligne, int* longueur)
{
    return ftext_lec_max(fic, ligne, TAILLE_LIGNE_TEXTE, longueur);
}

int ftext_lec(FILE* fic, char* ligne)
{
    int lg;
    return ftext_lec_len(fic, ligne, &lg);
}

int text_open(const char* repertoire, const char* nom, int mode)
{
    return ftext_open(&ff_text, repertoire, nom, mode);
}

int text_close(void)
{
    int r = ftext_close(ff_text);
    ff_text = nullptr;
    return r;
}

int text_ecr(const char* ligne) { return ftext_ecr(ff_text, ligne); }
int text_imp(const char* ligne) { return ftext_imp(ff_text, ligne); }
int text_lec(char* ligne) { return ftext_lec(ff_text, ligne); }
