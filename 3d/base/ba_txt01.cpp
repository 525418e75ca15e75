// Text records: filled from the panel state and copied back, and the text-block editing file.
#include "ba_txt.h"

#include "ba_cal.h"
#include "ba_sta.h"
#include "bd_loc.h"
#include "bd_unx.h"
#include "ge_pts.h"
#include "io_fmn.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A line of the editing file holds at most this many characters, after tab expansion; a longer
// one is carried on over the next lines, so nothing is lost.
constexpr int LIGNE_EDI = 999;

// While get_nofo_courant() gives this value, init_state_texte leaves the text's trait, couleur,
// groupe, couche and niveau as they are instead of taking them from the panel.
constexpr int NOFO_EDITEUR = 9051;

// The copy is cut to LONG_SSTATE - 1 characters and ended by a zero, and a null s gives an empty
// item. The item must have room for LONG_SSTATE characters.
void copie_item(char* item, const char* s)
{
    snprintf(item, LONG_SSTATE, "%s", s ? s : "");
}

// freeC is given the size along with the pointer, so len_texte must be the exact size of the
// block, end zero included. Both fields are reset together, so a second call does nothing.
void libere_texte(TXT* t)
{
    if (t->len_texte != 0 && t->texte)
        freeC(t->texte, static_cast<unsigned int>(t->len_texte));
    t->texte = nullptr;
    t->len_texte = 0;
}

// The editing file is never reached through a symbolic link: a link planted in the work
// directory would have us read or overwrite the file it points to.
FILE* ouvre_edi(const char* adrs, const char* nomfic, bool ecriture)
{
    char chemin[TAILLE_ADRESSE_FIC];
    if (!nomfic || !nomfic[0] || compose_adresse_fichier(adrs, nomfic, chemin) != 0)
        return nullptr;
    // In writing mode the former content is gone as soon as the file is opened, even if nothing is
    // written afterwards.
    const int drapeaux = ecriture ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    const int fd = open(chemin, drapeaux | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, ecriture ? "w" : "r");
    // fdopen takes charge of fd only when it succeeds; on failure the descriptor would stay open
    // without this close.
    if (!f)
        close(fd);
    return f;
}

// One line of the editing file into ligne (LIGNE_EDI characters at most): tabs to stops of 8, a
// CR, an LF or a CR LF ends it. 1 with a line, 0 at the end of the file or at byte 26. A last
// line without its line end is given all the same.
struct LectureEdi {
    FILE* f;
    // Kept between calls because a CR ends one call and its LF is only met at the start of the
    // next.
    bool apres_cr = false;
    // Once set, each later call returns 0, so nothing that follows a byte 26 is read.
    bool fin = false;
};

int lit_ligne_edi(LectureEdi& l, std::string& ligne)
{
    FILE* f = l.f;
    bool& apres_cr = l.apres_cr;
    ligne.clear();
    if (l.fin)
        return 0;
    // Tells an empty line from no line at all. The file "a\n" gives the line "a", then 0, while
    // "a\n\n" gives "a", an empty line, then 0.
    bool lu = false;
    for (;;) {
        const int c = std::fgetc(f);
        if (c == EOF || c == 26) {
            l.fin = true;
            return lu ? 1 : 0;
        }
        // Second half of a CR LF whose CR already ended the previous line; without this test each
        // CR LF would give an extra empty line.
        if (c == '\n' && apres_cr) {
            apres_cr = false;
            continue;
        }
        apres_cr = false;
        lu = true;
        if (c == '\r') {
            apres_cr = true;
            return 1;
        }
        if (c == '\n')
            return 1;
        if (c == '\t') {
            // Number of blanks up to the next multiple of 8: with 5 characters, 3 blanks lead to
            // 8; with 8 characters, 8 blanks lead to 16. The loop stops at LIGNE_EDI, so the
            // blanks beyond it are dropped.
            int n = 8 - static_cast<int>(ligne.size()) % 8;
            while (n-- > 0 && static_cast<int>(ligne.size()) < LIGNE_EDI)
                ligne += ' ';
        } else {
            ligne += static_cast<char>(c);
        }
        if (static_cast<int>(ligne.size()) >= LIGNE_EDI) {
            // The rest of a long line follows as a line of its own.
            const int s = std::fgetc(f);
            if (s != EOF)
                std::ungetc(s, f);
            // A full line followed by its own line end must not give an empty line after it. In
            // that case the loop goes on, and the next turn consumes the byte put back and returns
            // the line.
            if (s != '\r' && s != '\n' && s != EOF && s != 26)
                return 1;
        }
    }
}

// Appends s and a separator to the block (*bloc, *total), enlarged to exactly the new size.
bool ajoute_ligne(char** bloc, int* total, const std::string& s)
{
    // One more byte than s for the separator, which follows the last line too;
    // transforme_fichier_chaine later turns that last one into the end zero.
    const int n = *total + static_cast<int>(s.size()) + 1;
    char* b = static_cast<char*>(reallocC(*bloc, static_cast<unsigned int>(*total), static_cast<unsigned int>(n)));
    // *bloc and *total are still the old ones here, and the caller uses them to free the block.
    if (!b)
        return false;
    memcpy(b + *total, s.data(), s.size());
    b[n - 1] = TXT_SEPARATEUR;
    *bloc = b;
    *total = n;
    return true;
}

// Writes one piece of the joined text, cut in lines of LIGNE_EDI characters.
void ecrit_piece(FILE* f, const char* p, size_t n)
{
    // The test comes at the end so that an empty piece still makes one ftext_ecr call and a blank
    // line of the text is kept. A piece of 2000 characters is written as 999, 999 and 2.
    do {
        const size_t k = n < LIGNE_EDI ? n : LIGNE_EDI;
        ftext_ecr(f, std::string(p, k).c_str());
        p += k;
        n -= k;
    } while (n > 0);
}

}  // namespace

// Both directions, panel to text and text to panel, get the place of the editing file here, so
// they meet on the same file. adrs needs LONG_SSTATE characters, nomfic at least 9.
int recup_fichier_tmp(char* adrs, char* nomfic)
{
    snprintf(adrs, LONG_SSTATE, "%s", sstate[48]);
    strcpy(nomfic, "SAUV_EDI");
    return 0;
}

// type_texte must be set before the call, since it selects the attachment item and the source of
// the text. texte and len_texte must describe a real block or be null and 0, because the old block
// may be freed here.
int init_state_texte(TXT* stxt)
{
    if (get_nofo_courant() != NOFO_EDITEUR) {
        stxt->trait = istate[IS_TRAIT];
        stxt->couleur = istate[IS_COULEUR];
        stxt->groupe = istate[IS_GROUPE];
        stxt->couche = istate[IS_COUCHE];
        stxt->niveau = istate[IS_MATERIAU];
    }
    const bool ligne = stxt->type_texte == TXT_SIMPLE || stxt->type_texte == TXT_VOCAB;
    stxt->nplan = istate[IS_PLAN_ACTIF];
    stxt->altitude = rstate[RS_ALTITUDE];
    stxt->alt_forcee = bstate[BS_ALTITUDE];
    stxt->hautc = rstate[RS_HAUTEUR_CAR_TEXTE];
    stxt->ratiot = rstate[RS_RAPPORT_CAR_TEXTE];
    // The panel holds degrees and the text radians: 90 becomes piC / 2. transfert_state_texte does
    // the reverse.
    stxt->anglet = rstate[RS_TEXTE_REEL_194] * piC / 180;
    snprintf(stxt->nom_font, sizeof stxt->nom_font, "%s", sstate[85]);
    stxt->inclint = rstate[RS_INCLINAISON_TEXTE] * piC / 180;
    // The panel counts frame types from 1 and the text from 0.
    stxt->typ_cadre = istate[IS_CADRE_TEXTE] - 1;
    stxt->text_rempli = bstate[BS_TEXTE_REMPLI];
    stxt->interligne = rstate[RS_INTERLIGNE];
    stxt->justif = istate[IS_JUSTIFICATION_TEXTE];
    // Only a TXT_VOCAB text with the panel flag on gets a frame length; 0 stands for none, and
    // transfert_state_texte_vocab finds the flag again from it.
    stxt->long_cadre = stxt->type_texte == TXT_VOCAB && bstate[BS_CADRE_LONG_TEXTE] ? rstate[RS_LONG_CADRE_TEXTE] : 0;
    stxt->mod_attache = ligne ? istate[IS_ATTACHE_TEXTE_LIGNE] : istate[IS_ATTACHE_TEXTE_AUTRE];
    // Without a change of the panel text, the block already in stxt is kept and only the
    // attributes above are refreshed.
    if (!bstate[BS_TEXTE_23_CHANGE])
        return 0;
    libere_texte(stxt);
    if (ligne) {
        const size_t n = strnlen(sstate[23], LONG_SSTATE - 1);
        if (n > 0) {
            char* t = static_cast<char*>(mallocC(static_cast<unsigned int>(n + 1)));
            if (t) {
                memcpy(t, sstate[23], n);
                t[n] = 0;
                stxt->texte = t;
                // The length counts the end zero: "ABC" gives 4.
                stxt->len_texte = static_cast<int>(n + 1);
            }
        }
    } else {
        char adrs[LONG_SSTATE], nomfic[LONG_SSTATE];
        recup_fichier_tmp(adrs, nomfic);
        char* t = nullptr;
        const int n = transforme_fichier_chaine(adrs, nomfic, &t);
        // The block made by transforme_fichier_chaine now belongs to stxt. With an empty or
        // unreadable file the text stays null with length 0.
        if (n > 0 && t) {
            stxt->texte = t;
            stxt->len_texte = n;
        }
    }
    bstate[BS_TEXTE_23_CHANGE] = 0;
    return 0;
}

int transfert_state_texte_simple(TXT* stxt)
{
    istate[IS_ATTACHE_TEXTE_LIGNE] = stxt->mod_attache;
    copie_item(sstate[23], stxt->len_texte ? stxt->texte : "");
    return 0;
}

int transfert_state_texte_vocab(TXT* stxt)
{
    transfert_state_texte_simple(stxt);
    rstate[RS_LONG_CADRE_TEXTE] = stxt->long_cadre;
    bstate[BS_CADRE_LONG_TEXTE] = stxt->long_cadre > 0 ? 1 : 0;
    return 0;
}

// The text itself goes through the editing file and not through item 23, which holds a single
// line.
int transfert_state_texte_bloc(TXT* stxt)
{
    rstate[RS_INTERLIGNE] = stxt->interligne;
    istate[IS_JUSTIFICATION_TEXTE] = stxt->justif;
    istate[IS_ATTACHE_TEXTE_AUTRE] = stxt->mod_attache;
    char adrs[LONG_SSTATE], nomfic[LONG_SSTATE];
    recup_fichier_tmp(adrs, nomfic);
    if (stxt->len_texte && stxt->texte) {
        transforme_chaine_fichier(adrs, nomfic, stxt->texte);
    } else if (FILE* f = ouvre_edi(adrs, nomfic, true)) {
        // No text: an empty file.
        ftext_close(f);
    }
    return 0;
}

int transfert_state_texte(TXT* stxt)
{
    istate[IS_TRAIT] = stxt->trait;
    istate[IS_COULEUR] = stxt->couleur;
    istate[IS_GROUPE] = stxt->groupe;
    istate[IS_COUCHE] = stxt->couche;
    istate[IS_MATERIAU] = stxt->niveau;
    istate[IS_PLAN_ACTIF] = stxt->nplan;
    rstate[RS_ALTITUDE] = stxt->altitude;
    bstate[BS_ALTITUDE] = stxt->alt_forcee;
    // The font goes to item 14 as well as to item 85 below; init_state_texte reads back only item
    // 85.
    copie_item(sstate[14], stxt->nom_font);
    rstate[RS_HAUTEUR_CAR_TEXTE] = stxt->hautc;
    rstate[RS_RAPPORT_CAR_TEXTE] = stxt->ratiot;
    rstate[RS_TEXTE_REEL_194] = stxt->anglet * 180 / piC;
    if (stxt->type_texte == TXT_SIMPLE)
        transfert_state_texte_simple(stxt);
    else if (stxt->type_texte == TXT_VOCAB)
        transfert_state_texte_vocab(stxt);
    else
        transfert_state_texte_bloc(stxt);
    copie_item(sstate[85], stxt->nom_font);
    rstate[RS_INCLINAISON_TEXTE] = stxt->inclint * 180 / piC;
    istate[IS_CADRE_TEXTE] = stxt->typ_cadre + 1;
    bstate[BS_TEXTE_REMPLI] = stxt->text_rempli;
    return 0;
}

// txt must have been through initialise_texte or hold valid fields, as init_state_texte reads its
// type and may free its text.
int maj_state_texte(TEXTE* txt)
{
    txt->nplan_e = istate[IS_PLAN_ACTIF];
    init_state_texte(&txt->stxt);
    return 0;
}

int initialise_elt_texte(ELT_TEXTE* elt)
{
    // No kind chosen yet: lire_elt_texte answers -30003 for this value.
    elt->typdef = -1;
    elt->nplan = -1;
    init_triplet(&elt->trip);
    for (double& v : elt->ptproj)
        v = 0;
    return 0;
}

int initialise_texte(int nofo, int indelt, TEXTE* txt)
{
    TXT* s = &txt->stxt;
    s->type_texte = TXT_SIMPLE;
    s->typdef = TXT_TYPDEF_LIGNE;
    s->nofo_exec = TXT_NOFO_EXEC;
    // Must come before init_state_texte, which would otherwise hand whatever these fields contain
    // to freeC. A former block of the caller is not released here.
    s->texte = nullptr;
    s->len_texte = 0;
    init_state_texte(s);
    s->nb_triplet = 1;
    init_triplet(&s->t0);
    s->balt = 0;
    encode_modalt(0, 1, &s->balt);
    s->tab_bit = nullptr;
    s->nb_bit = 0;
    s->tab_reel = nullptr;
    s->nb_reel = 0;
    s->tab_pnt = nullptr;
    s->nb_pnt = 0;
    txt->numques = 102;
    txt->iq = txt->inter = txt->sortie = txt->ier = 0;
    txt->nplan_f = txt->noelt = txt->f1 = -1;
    txt->nplan_e = istate[IS_PLAN_ACTIF];
    txt->indelt = indelt;
    txt->nofo = nofo;
    initialise_elt_texte(&txt->elt);
    return 0;
}

// Gives the size of the block, end zero included, and the caller then owns it. If the file cannot
// be opened or memory runs out, the result is 0 and *texte is not touched, so the caller should
// preset it to null.
int transforme_fichier_chaine(char* adrs, char* nomfic, char** texte)
{
    FILE* f = ouvre_edi(adrs, nomfic, false);
    if (!f)
        return 0;
    char* bloc = nullptr;
    int total = 0;
    std::string ligne;
    LectureEdi l{f};
    while (lit_ligne_edi(l, ligne)) {
        if (!ajoute_ligne(&bloc, &total, ligne)) {
            if (bloc)
                freeC(bloc, static_cast<unsigned int>(total));
            fclose(f);
            return 0;
        }
    }
    fclose(f);
    // The separator after the last line becomes the end zero: the lines "ab" and "c" give a, b,
    // separator, c, zero, and a total of 5. An empty file leaves a null block.
    if (total > 0)
        bloc[total - 1] = 0;
    *texte = bloc;
    return total;
}

int transforme_chaine_fichier(char* adrs, char* nomfic, char* texte)
{
    const std::string copie(texte ? texte : "");
    FILE* f = ouvre_edi(adrs, nomfic, true);
    if (!f)
        return 0;
    size_t debut = 0;
    for (;;) {
        const size_t fin = copie.find(static_cast<char>(TXT_SEPARATEUR), debut);
        // Length up to the next separator, or to the end for the last piece. With "ab", separator,
        // "c", the first turn has debut 0 and n 2, the second debut 3 and n 1.
        const size_t n = (fin == std::string::npos ? copie.size() : fin) - debut;
        ecrit_piece(f, copie.data() + debut, n);
        if (fin == std::string::npos)
            break;
        debut = fin + 1;
    }
    ftext_close(f);
    return 0;
}
