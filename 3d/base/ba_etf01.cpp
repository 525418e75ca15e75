// State files: one value of a state block a line under a fixed header, written whole or by
// lists, read whole, by lists or for the directories only; and the directory check.
#include "ba_etf.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ba_fic.h"
#include "ba_sta.h"
#include "ba_str.h"
#include "bd_unx.h"
#include "x11_sys.h"

namespace {

const char ENTETE[] = "#  Fichier de type config      : Ne pas modifier cette Ligne";


// Kinds of a value line, in the numbering of maj_state_general.
enum Genre { TEXTE = 0, DRAPEAU = 1, ENTIER = 2, REEL = 3, AUCUN = -1 };

int genre_de(char c)
{
    switch (c) {
    case 'S': return TEXTE;
    case 'B': return DRAPEAU;
    case 'I': return ENTIER;
    case 'R': return REEL;
    default: return AUCUN;
    }
}

int nombre_items(int genre)
{
    switch (genre) {
    case TEXTE: return nbt_sstate;
    case DRAPEAU: return nbt_bstate;
    case ENTIER: return nbt_istate;
    case REEL: return nbt_rstate;
    default: return 0;
    }
}

// A line trimmed of blanks and tabs at both ends, tabs inside made blanks.
std::string nettoie(const char* brute)
{
    std::string s = brute;
    for (char& c : s)
        if (c == '\t')
            c = ' ';
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The fields between bars: at most 10, of at most 79 characters.
std::vector<std::string> champs(const std::string& ligne)
{
    std::vector<std::string> c;
    size_t p = ligne.find('|');
    while (p != std::string::npos && c.size() < 10) {
        size_t q = ligne.find('|', p + 1);
        if (q == std::string::npos)
            break;
        c.push_back(ligne.substr(p + 1, std::min<size_t>(q - p - 1, 79)));
        p = q;
    }
    return c;
}

std::string texte_reel(double v)
{
    char t[64];
    snprintf(t, sizeof t, "%20.10f", v);
    std::string s = nettoie(t);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

struct Listes {
    const int* liste[4];
    int nombre[4];
};

bool dans_liste(const Listes* l, int genre, int item)
{
    return !l || state_a_lire(const_cast<int*>(l->liste[genre]), l->nombre[genre], item) == 1;
}

// A whole number of a value line, held within an int (past it atoi's value is undefined); a
// flag takes its size.
int entier_de(const std::string& valeur, bool taille)
{
    const long long v = std::clamp<long long>(strtoll(valeur.c_str(), nullptr, 10), INT_MIN, INT_MAX);
    return static_cast<int>(taille ? std::min<long long>(v < 0 ? -v : v, INT_MAX) : v);
}

// Stores or applies one value line; the line was checked to have at least 3 fields.
void prend_valeur(int applique, int genre, int item, const std::string& valeur)
{
    char texte[LONG_SSTATE] = "";
    int entier = 0;
    double reel = 0.0;
    switch (genre) {
    case TEXTE:
        snprintf(texte, sizeof texte, "%s", valeur.c_str());
        break;
    case DRAPEAU:
        entier = entier_de(valeur, true);
        break;
    case ENTIER:
        entier = entier_de(valeur, false);
        break;
    case REEL: {
        char v[LONG_SSTATE];
        snprintf(v, sizeof v, "%s", valeur.c_str());
        str_atof(v, &reel);
        break;
    }
    }
    if (applique) {
        if (genre == TEXTE)
            verifie_init_adresses(texte, item);
        maj_state_general(genre, item, 0, entier, reel, texte, 1);
        return;
    }
    switch (genre) {
    case TEXTE: strcpy(sstate[item], texte); break;
    case DRAPEAU: bstate[item] = entier; break;
    case ENTIER: istate[item] = entier; break;
    case REEL: rstate[item] = reel; break;
    }
}

// The kind and item of a value line whose item lies inside its block; AUCUN for an unknown
// kind (reported) and for an item outside the block (reported too: it would index past it).
int ligne_valeur(const std::string& ligne, const std::vector<std::string>& c, int* item)
{
    int genre = genre_de(c[0].empty() ? 0 : c[0][0]);
    size_t fin_champ1 = ligne.find('|', ligne.find('|') + 1);
    if (genre == AUCUN) {
        printf("--> %s !!!\n", ligne.substr(0, fin_champ1).c_str());
        return AUCUN;
    }
    char* fin = nullptr;
    long n = strtol(c[1].c_str(), &fin, 10);
    if (fin == c[1].c_str() || n < 0 || n >= nombre_items(genre)) {
        printf("--> %s : item %s out of range !!!\n", ligne.substr(0, fin_champ1).c_str(),
               c[1].c_str());
        return AUCUN;
    }
    *item = static_cast<int>(n);
    return genre;
}

// Calls `traite` with each line of the file, trimmed, until it answers false; 1 when the file
// cannot be opened, else 0.
template <class F>
int pour_chaque_ligne(const char* repertoire, const char* nom, F traite)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, MODE_FIC_R) != 0)
        return 1;
    char brute[TAILLE_LIGNE_TEXTE];
    for (;;) {
        int lu = ftext_lec(f, brute);
        if (lu != 1 && !brute[0])
            break;
        if (!traite(nettoie(brute)) || lu != 1)
            break;
    }
    ftext_close(f);
    return 0;
}

int lecture(int applique, const char* repertoire, const char* nom, const Listes* listes)
{
    bool entete_vue = false;
    return pour_chaque_ligne(repertoire, nom, [&](const std::string& ligne) {
        if (ligne.empty())
            return true;
        if (!entete_vue || ligne[0] == '#') {
            if (ligne == ENTETE)
                entete_vue = true;
            return true;
        }
        std::vector<std::string> c = champs(ligne);
        int item = 0;
        if (c.size() >= 3) {
            int genre = ligne_valeur(ligne, c, &item);
            if (genre != AUCUN && dans_liste(listes, genre, item))
                prend_valeur(applique, genre, item, c[2]);
        }
        return true;
    });
}

bool ecrit(FILE* f, const std::string& ligne) { return ftext_ecr(f, ligne.c_str()) == 1; }

// Writes one section: its title and a line per item of the list (all items when null).
bool section(FILE* f, const char* titre, const char* cle, int genre, const int* liste, int nombre)
{
    if (!ecrit(f, "") || !ecrit(f, titre))
        return false;
    const int total = liste ? nombre : nombre_items(genre);
    for (int k = 0; k < total; ++k) {
        const int item = liste ? liste[k] : k;
        if (item < 0 || item >= nombre_items(genre))
            continue;
        std::string valeur;
        switch (genre) {
        case TEXTE: valeur = sstate[item]; break;
        case DRAPEAU: valeur = std::to_string(bstate[item]); break;
        case ENTIER: valeur = std::to_string(istate[item]); break;
        case REEL: valeur = texte_reel(rstate[item]); break;
        }
        if (!ecrit(f, "   |" + std::string(cle) + "|" + std::to_string(item) + "|" + valeur + "|"))
            return false;
    }
    return true;
}

// A directory of the user's own, for a directory item that names none.
bool repertoire_de_secours(int item, char* texte)
{
    std::string candidats[2];
    if (item != 1 && sstate)
        candidats[0] = sstate[1];
    if (const char* home = getenv("HOME"))
        candidats[1] = home;
    for (const std::string& c : candidats) {
        if (c.empty() || c.size() >= LONG_SSTATE || test_dir_zor(c.c_str(), 2) != 0)
            continue;
        printf("Directory '%s' not found : '%s' used instead\n", texte, c.c_str());
        strcpy(texte, c.c_str());
        return true;
    }
    printf("Directory '%s' not found\n", texte);
    return false;
}

}  // namespace

int state_a_lire(int* liste, int nombre, int item)
{
    if (!liste)
        return 0;
    for (int k = 0; k < nombre; ++k)
        if (liste[k] == item)
            return 1;
    return 0;
}

int ecriture_state(const char* repertoire, const char* nom, int* drapeaux, int nb_drapeaux,
                   int* entiers, int nb_entiers, int* reels, int nb_reels, int* textes,
                   int nb_textes)
{
    FILE* f = nullptr;
    if (ftext_open(&f, repertoire, nom, MODE_FIC_W) != 0)
        return 1;
    bool ok = ecrit(f, ENTETE) && section(f, "# -- Sstate --", "SSTATE", TEXTE, textes, nb_textes);
    // The first section follows the header's empty line directly.
    ok = ok && section(f, "# -- Bstate --", "BSTATE", DRAPEAU, drapeaux, nb_drapeaux) &&
         section(f, "# -- Istate --", "ISTATE", ENTIER, entiers, nb_entiers) &&
         section(f, "# -- Rstate --", "RSTATE", REEL, reels, nb_reels);
    return ftext_close(f) == 0 && ok ? 0 : 1;
}

int lecture_state_general(int applique, const char* repertoire, const char* nom)
{
    return lecture(applique, repertoire, nom, nullptr);
}

int lecture_state_partiel(int applique, const char* repertoire, const char* nom, int* drapeaux,
                          int nb_drapeaux, int* entiers, int nb_entiers, int* reels, int nb_reels,
                          int* textes, int nb_textes)
{
    Listes l;
    l.liste[TEXTE] = textes;
    l.nombre[TEXTE] = nb_textes;
    l.liste[DRAPEAU] = drapeaux;
    l.nombre[DRAPEAU] = nb_drapeaux;
    l.liste[ENTIER] = entiers;
    l.nombre[ENTIER] = nb_entiers;
    l.liste[REEL] = reels;
    l.nombre[REEL] = nb_reels;
    return lecture(applique, repertoire, nom, &l);
}

int lecture_adresses_general(int applique, const char* repertoire, const char* nom)
{
    return pour_chaque_ligne(repertoire, nom, [&](const std::string& ligne) {
        std::vector<std::string> c = champs(ligne);
        if (ligne.empty() || ligne[0] == '#' || c.size() < 3)
            return true;
        int item = 0;
        int genre = ligne_valeur(ligne, c, &item);
        if (genre != TEXTE && genre != AUCUN)
            return false;
        if (genre == TEXTE && sstate_est_adresse(item, nullptr))
            prend_valeur(applique, genre, item, c[2]);
        return true;
    });
}

int lecture_maj_state(const char* repertoire, const char* nom)
{
    return lecture_state_general(1, repertoire, nom);
}

int verifie_init_adresses(char* texte, int item)
{
    char variable[32];
    if (!sstate_est_adresse(item, variable))
        return 0;
    if (variable[0]) {
        char valeur[TAILLE_VARSYSTEME];
        if (getvarsystem(variable, valeur) == 0 && valeur[0] && strlen(valeur) < LONG_SSTATE)
            strcpy(texte, valeur);
    }
    if (test_dir_zor(texte, 2) == 0)
        return 0;
    if (!repertoire_de_secours(item, texte))
        texte[0] = 0;
    return 0;
}

int init_repertoire(void)
{
    for (int n = 0; n < nbt_sstate; ++n)
        verifie_init_adresses(sstate[n], n);
    return 0;
}
