// Words of a '|'-separated text and growable lists of fixed-size strings.
#include "ba_str.h"

#include "bd_loc.h"

#include <cstring>

namespace {

constexpr unsigned kTaillePointeur = sizeof(char*);

void copie_mot(char* mot, const char* debut, size_t n)
{
    if (n > BA_STR_TAMPON - 1)
        n = BA_STR_TAMPON - 1;
    memcpy(mot, debut, n);
    mot[n] = '\0';
}

}  // namespace

// The cursor stands on the separator before the word (a '|', or the NUL that replaced it).
int mot_suivant(char* mot, char** curseur)
{
    if (!*curseur) {
        mot[0] = '\0';
        return 1;
    }
    char* debut = *curseur + 1;
    char* barre = strchr(debut, '|');
    if (!barre) {
        copie_mot(mot, debut, strlen(debut));
        *curseur = nullptr;
        return 1;
    }
    *barre = '\0';
    copie_mot(mot, debut, static_cast<size_t>(barre - debut));
    *curseur = barre;
    return 0;
}

int init_liste_chaine(int taille, LISTE_CHAINE* liste)
{
    liste->taille = taille;
    liste->nc = 0;
    liste->lc = nullptr;
    return 0;
}

// When memory runs out the list is left empty (nothing is reported).
int alloue_liste_chaine(int taille, int nb, LISTE_CHAINE* liste)
{
    init_liste_chaine(taille, liste);
    if (nb <= 0 || taille <= 0)
        return 0;
    auto** lc = static_cast<char**>(mallocC(static_cast<unsigned>(nb) * kTaillePointeur));
    if (!lc)
        return 0;
    for (int i = 0; i < nb; ++i) {
        lc[i] = static_cast<char*>(mallocC(static_cast<unsigned>(taille)));
        if (!lc[i]) {
            for (int j = 0; j < i; ++j)
                freeC(lc[j], static_cast<unsigned>(taille));
            freeC(lc, static_cast<unsigned>(nb) * kTaillePointeur);
            return 0;
        }
        lc[i][0] = '\0';
    }
    liste->nc = nb;
    liste->lc = lc;
    return 0;
}

int desalloue_liste_chaine(LISTE_CHAINE* liste)
{
    if (liste->nc != 0 && liste->lc) {
        for (int i = 0; i < liste->nc; ++i)
            freeC(liste->lc[i], static_cast<unsigned>(liste->taille));
        freeC(liste->lc, static_cast<unsigned>(liste->nc) * kTaillePointeur);
    }
    init_liste_chaine(0, liste);
    return 0;
}

// Cuts the caller's text to taille - 1 characters first. When memory runs out the list is left
// as it was.
int ajoute_liste_chaine(char* texte, LISTE_CHAINE* liste)
{
    if (liste->taille <= 0)
        return 0;
    const size_t max = static_cast<size_t>(liste->taille) - 1;
    if (strlen(texte) >= max)
        texte[max] = '\0';
    const unsigned avant = static_cast<unsigned>(liste->nc) * kTaillePointeur;
    auto** lc = static_cast<char**>(reallocC(liste->lc, avant, avant + kTaillePointeur));
    if (!lc)
        return 0;
    liste->lc = lc;
    char* chaine = static_cast<char*>(mallocC(static_cast<unsigned>(liste->taille)));
    if (!chaine) {
        // Back to the former array size, so that the sizes handed to freeC stay right.
        char** reduit = static_cast<char**>(reallocC(lc, avant + kTaillePointeur, avant));
        if (avant != 0)
            liste->lc = reduit ? reduit : lc;
        else
            liste->lc = nullptr;
        return 0;
    }
    strcpy(chaine, texte);
    liste->lc[liste->nc++] = chaine;
    return 0;
}
