// Question boxes: a row of answer buttons under a question, and the answer of a key or a click.
#include "io_fer.h"
#include "gx_int.h"

#include "ba_str.h"
#include "bd_unx.h"
#include "io_fic.h"
#include "gr_ent.h"
#include "zvx11.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Bit of genres that gives the question a row of its own beside an icon; without it the question
// is the first button of the answer row.
const int BIT_ICONE = 0x40;

// Answers of the open box, 0 when none is open. It is also the last index in Bou_rep, whose entry
// 0 is the question, so loops over the buttons run from 0 to this value inclusive.
int Nb_rep_global = 0;
char Memo_question[80];
char (*Reponses)[80] = nullptr;
GRX_BOUTON* Bou_rep = nullptr;
int No_bou_icone = -1;
int Nopan_question = -1;
int No_fen_quest = FEN_NON_OUVERTE;
// Kept from one box to the next; -1 in either coordinate asks for centring when a box is opened.
int Pos_quest_x = -1, Pos_quest_y = -1;
unsigned taille_bou = 0, taille_rep = 0;

void libere_reponses()
{
    if (Reponses)
        grx_free(reinterpret_cast<char*>(Reponses), taille_rep);
    Reponses = nullptr;
}

void libere_boutons()
{
    if (Bou_rep)
        grx_free(reinterpret_cast<char*>(Bou_rep), taille_bou);
    Bou_rep = nullptr;
}

void majuscules(char* t)
{
    for (; *t; t++)
        *t = static_cast<char>(toupper(static_cast<unsigned char>(*t)));
}

// Trimmed; a "?" after the first character becomes a blank and the piece is trimmed again.
void nettoie(char* piece)
{
    str_trim(piece, piece);
    // An empty piece is searched from its terminator, not past it. "Quit ?" becomes "Quit", while
    // a lone "?" survives; only the first mark found is replaced.
    char* q = strchr(piece + (piece[0] ? 1 : 0), '?');
    if (q) {
        *q = ' ';
        str_trim(piece, piece);
    }
}

void copie80(char* dst, const char* src) { snprintf(dst, 80, "%s", src); }

// Titles and widths are settled first, then the panel or window that receives the box, then the
// buttons. Bou_rep gets dernier + premier entries, which covers indexes 0 to dernier with the
// premier of 1 that ouvre_question passes.
void ouvre_fenetre_question(int code, int genres, const char* question, int premier, char reponses[][80], int dernier)
{
    int cw = grx_recup_lar_carac_alpha(), ch = grx_recup_hau_carac_alpha(), sw = grx_recup_lar_sup_alpha();
    No_bou_icone = -1;
    taille_bou = static_cast<unsigned>(sizeof(GRX_BOUTON) * (dernier + premier));
    Bou_rep = reinterpret_cast<GRX_BOUTON*>(grx_malloc(taille_bou));
    if (!Bou_rep)
        return;
    // Set only once the buttons are allocated: affiche_question reads a count still at 0 as a
    // failed opening and frees its answers.
    Nb_rep_global = dernier;
    for (int i = 0; i < dernier + premier; i++)
        grx_init_bouton(&Bou_rep[i]);
    copie80(Bou_rep[0].titre, question);
    int H = static_cast<int>(ch * 1.5);
    bool icone = (genres & BIT_ICONE) != 0;
    int k = 0;
    if (icone) {
        H += ch + 32;
        k = premier;
    }
    int lq = static_cast<int>(strlen(question));
    int m = k ? 6 : lq;
    for (int i = premier; i <= dernier; i++) {
        copie80(Bou_rep[i].titre, reponses[i - premier]);
        m = std::max(m, static_cast<int>(strlen(Bou_rep[i].titre)));
    }
    int n = dernier + premier - k;
    // With cw 8, sw 4, an icon, a 20-character question and two answers of up to 6 characters, 2 *
    // 6 < 20, so the question sets the width: 52 + 164 = 216.
    int W = 4 * cw + 20 + (n * m < lq ? lq * cw + sw : n * (m * cw + sw));
    if (Pos_quest_x == -1 || Pos_quest_y == -1) {
        Pos_quest_x = grx_get_pos_appli_x() + (grx_get_nbr_xpel_crt() - W) / 2;
        Pos_quest_y = grx_get_pos_appli_y() + (grx_get_nbr_ypel_crt() - H) / 2;
    }
    int x = Pos_quest_x, y = Pos_quest_y;
    int sys = -1, y_question = 0, y_reponses = 0;
    Nopan_question = code != -1 ? affiche_panel_question_nofo(icone ? 1 : 2, code) : -1;
    if (Nopan_question >= 0) {
        // Shown in the panel of that function: its window, the rows along its bottom.
        No_fen_quest = Tab_pan[Nopan_question].nofen;
        sys = No_fen_quest;
        int pw = 0, ph = 0;
        grx_recup_taille_fenetre(sys, &pw, &ph);
        // The centring and the gaps below must follow the panel's real width, not the one computed
        // for a separate window.
        W = pw;
        y_reponses = ph - static_cast<int>(ch * 1.5);
        y_question = icone ? ph - static_cast<int>(ch * 2.75) : 0;
        if (Nopan_question >= recup_panel_fcan())
            forme_canonique();
    } else {
        char titre[256];
        int longueur = 0;
        if (f_me_lire(0, 1317, titre, &longueur) != 0)
            titre[0] = 0;
        No_fen_quest = open_fenetre_negative(x, x + W, y, y + H, 4, 28, -1, 12, titre, "", 5);
        if (No_fen_quest == FEN_NON_OUVERTE) {
            libere_boutons();
            Nb_rep_global = 0;
            return;
        }
        sys = get_nofen_systeme(No_fen_quest);
        y_question = (ch + 32) / 2 - ch / 2;
        // With ch 16 the answers start at 52 under an icon row of 48, or at 4 without one, within
        // the heights of 72 and 24 computed above.
        y_reponses = (ch + 32) * k + ch / 4;
    }
    if (icone) {
        GRX_BOUTON b;
        grx_init_bouton(&b);
        b.type = 16;
        b.attrib = 0x11;
        b.x = cw;
        // Centres the 32-pixel icon on the question's text line: with ch 16 and y_question 16 it
        // starts at 8, and both centres fall at 24.
        b.y = (ch - 32) / 2 + y_question;
        b.largeur = 20;
        b.hauteur = 32;
        b.fen_mere = sys;
        char rep[256];
        grx_recup_repertoire_icones(rep);
        compose_adresse_fichier(rep, "G0.BMP", b.icone);
        if (grx_cree_bouton(&b) == 0)
            No_bou_icone = b.nobou;
        GRX_BOUTON& q = Bou_rep[0];
        q.type = 16;
        q.attrib = 0x11;
        q.largeur = lq * cw + sw;
        // The question is centred, then moved right by the 20 pixels of the icon's width.
        q.x = (W - q.largeur) / 2 + 20;
        q.y = y_question;
        q.hauteur = ch;
        q.fen_mere = sys;
        q.no_fo = 1;
        grx_cree_bouton(&q);
    }
    if (icone && Nopan_question < 0) {
        GRX_BOUTON g;
        grx_init_bouton(&g);
        g.type = 0x300;
        g.attrib = 0x200;
        g.x = 0;
        g.y = (ch + 32) * k;
        g.largeur = x + W;
        g.fen_mere = sys;
        grx_cree_gadget(&g);
    }
    m = m + 1;
    int B = m * cw + sw;
    // Equal gaps before, between and after the buttons. In the example of width 216, two buttons
    // of 7 * 8 + 4 = 60 leave 96 for three gaps of 32.
    int G = (W - B * (dernier - k + 1)) / (dernier - k + 2);
    int xb = G;
    for (int i = k; i <= dernier; i++) {
        GRX_BOUTON& b = Bou_rep[i];
        b.type = 1;
        b.attrib = 0x11;
        b.x = xb;
        b.y = y_reponses;
        b.largeur = B;
        b.hauteur = ch;
        b.fen_mere = sys;
        // The code a click reports is the index plus one: 1 for the question, 2 for the first
        // answer. recherche_no_reponse_carac returns the same numbering for keys.
        b.no_fo = i + 1;
        grx_cree_bouton(&b);
        xb += B + G;
    }
}

}  // namespace

void ouvre_question(int code, int genres, const char* question, char reponses[][80], int nombre)
{
    char copie[80];
    copie80(copie, question);
    ouvre_fenetre_question(code, genres, copie, 1, reponses, nombre);
}

// The text is the question followed by its answers: "Save ?|Yes|No" cut at '|' gives the question
// "Save" and two answers, with codes 2 and 3. Nothing happens while another box is open, or when
// the text has no separator.
void affiche_question(int code, int genres, const char* texte, int separateur)
{
    if (Nb_rep_global != 0 || !texte)
        return;
    int n = 0;
    for (const char* p = texte; *p; p++)
        n += (*p == separateur);
    if (n == 0)
        return;
    taille_rep = static_cast<unsigned>(80 * n);
    Reponses = reinterpret_cast<char (*)[80]>(grx_malloc(taille_rep));
    if (!Reponses)
        return;
    // Each piece is cut in its own 80-character slot; the caller's text is left alone.
    const char* debut = texte;
    for (int i = 0; i <= n; i++) {
        const char* fin = strchr(debut, separateur);
        if (!fin)
            fin = debut + strlen(debut);
        char* piece = i == 0 ? Memo_question : Reponses[i - 1];
        snprintf(piece, 80, "%.*s", static_cast<int>(std::min<long>(fin - debut, 79)), debut);
        nettoie(piece);
        // On the last piece the pointer stays on the terminator instead of stepping beyond the
        // text.
        debut = *fin ? fin + 1 : fin;
    }
    ouvre_question(code, genres, Memo_question, Reponses, n);
    if (Nb_rep_global == 0)
        libere_reponses();
}

// Enter gives 1 even when no box is open. Otherwise the question's initial wins over the answers,
// and an initial shared by two answers gives -1: with "Yes" and "No", 'n' gives 3; with "No" and
// "None" it gives -1.
int recherche_no_reponse_carac(int touche)
{
    if (touche == 13)
        return 1;
    if (touche >= 'a' && touche <= 'z')
        touche = touche - 'a' + 'A';
    if (Nb_rep_global == 0 || !Bou_rep)
        return -1;
    // The buttons hold the question (entry 0) and the answers (entries 1 ..).
    majuscules(Bou_rep[0].titre);
    if (Bou_rep[0].titre[0] == touche)
        return 1;
    int trouve = -1, nombre = 0;
    for (int i = 1; i <= Nb_rep_global; i++) {
        majuscules(Bou_rep[i].titre);
        if (Bou_rep[i].titre[0] == touche) {
            nombre++;
            trouve = i + 1;
        }
    }
    return nombre == 1 ? trouve : -1;
}

int recherche_no_reponse_digit(int fenetre, int code)
{
    if (Nb_rep_global == 0)
        return -1;
    // No_fen_quest holds the panel's window number as it is, but for a separate window the number
    // from open_fenetre_negative, so only then is the argument converted before comparing.
    if (Nopan_question < 0)
        fenetre = get_nofen_zor(fenetre);
    if (fenetre != No_fen_quest)
        return -1;
    for (int i = 0; i <= Nb_rep_global; i++)
        if (Bou_rep[i].nobou >= 0 && Bou_rep[i].no_fo == code)
            return code;
    return -1;
}

void efface_question(int)
{
    if (Nb_rep_global == 0)
        return;
    // The buttons are destroyed before libere_boutons, because their numbers are stored in the
    // array it frees.
    for (int i = 0; i <= Nb_rep_global; i++)
        if (Bou_rep[i].nobou >= 0)
            grx_detruit_bouton(Bou_rep[i].nobou);
    libere_boutons();
    libere_reponses();
    if (No_bou_icone >= 0)
        grx_detruit_bouton(No_bou_icone);
    No_bou_icone = -1;
    // A panel that showed the question stays; the question's own window goes.
    if (Nopan_question < 0)
        close_fenetre(No_fen_quest);
    Nopan_question = -1;
    No_fen_quest = FEN_NON_OUVERTE;
    Nb_rep_global = 0;
}

int test_question_panel(void) { return Nopan_question >= 0 ? 1 : 0; }

// Takes effect at the next opening; a box already shown does not move. Passing -1 brings centring
// back.
int affecte_position_fenetre_question(int x, int y)
{
    Pos_quest_x = x;
    Pos_quest_y = y;
    return 0;
}

int recup_position_fenetre_question(int* x, int* y)
{
    *x = Pos_quest_x;
    *y = Pos_quest_y;
    return 0;
}
