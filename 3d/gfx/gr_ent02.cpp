// Point, value and text entry routines: a prompt, the picker, one request to the engine, the
// answer copied out, and a function chosen meanwhile run at once by the interruption filter.
#include "gr_ent.h"
#include "gx_int.h"

#include "ba_clc.h"
#include "bd_unx.h"
#include "io_fer.h"
#include "zvx11.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

// Asks the user for a point, values, text or a key and hands the answer back through the caller's
// pointers. The public routines differ in the request mask, the picker record and the filter;
// une_passe makes a single request to digitalise, and saisie repeats it while the filter returns
// 0. The ent3 and ent4 routines make one pass without functions and return the window number,
// whereas the other input routines return 0 or the code of a function left to the caller.
// entreefic stands apart: it polls until a file can be opened.
GX_INTERNE void digitalise(ENTREE* e);

namespace {

typedef int (*Filtre)(int, int);

// How a routine sets the picker: the full record, the short form, or not at all.
struct Mire {
    // Leaves both pointers null, so pose_mire changes nothing and the engine works with the
    // mactuel left by earlier code. A null record given to either of the other constructors has
    // the same effect.
    Mire() = default;
    Mire(const PARAM_MIRE* m) : complete(m) {}
    Mire(const PARAM_MIRE_REDUIT* m) : reduite(m) {}
    // Both pointers are borrowed: the caller's record must stay valid during the whole input,
    // since saisie reads it again on each pass.
    const PARAM_MIRE* complete = nullptr;
    const PARAM_MIRE_REDUIT* reduite = nullptr;
};

void pose_mire(const Mire& m)
{
    if (m.complete) {
        mactuel = *m.complete;
    } else if (m.reduite) {
        // The short form replaces four values; the other fields of mactuel keep what the previous
        // request left there.
        mactuel.t = m.reduite->t;
        mactuel.fen = m.reduite->fen;
        mactuel.e1[0] = m.reduite->x;
        mactuel.e1[1] = m.reduite->y;
    }
}

void invite(int message, int groupe, const char* texte)
{
    // A text wins over the message number even when it is empty; only a null one falls back to
    // dispm.
    if (texte)
        outmsg(0, 0, texte, 0);
    else
        dispm(message, groupe);
}

// One pass: a fresh request, the prompt, the picker, the engine; sortie copies the answer out.
template <class Sortie>
int une_passe(int message, int groupe, const char* texte, int demande, const Mire& m, Sortie sortie)
{
    ENTREE e;
    // The record is built afresh for each pass, so that no count, key or text of an earlier answer
    // can be taken for a new one.
    memset(&e, 0, sizeof e);
    e.nofo_panel = -1;
    e.demande = demande;
    e.separateur = static_cast<unsigned char>(clc_carac_separation());
    invite(message, groupe, texte);
    // Done on each pass because mactuel is global: pose_question, for one, overwrites it if a
    // function run by the filter asks something.
    pose_mire(m);
    digitalise(&e);
    // Runs whatever no_fo holds, so the caller's variables are written even when a function was
    // chosen instead of an answer.
    sortie(e);
    return e.no_fo;
}

// Asks again while the filter ran the chosen function at once.
template <class Sortie>
int saisie(int message, int groupe, int demande, const Mire& m, Filtre filtre, int* fenetre, Sortie sortie)
{
    for (;;) {
        // The window is stored first because the filter below needs it to know where to run the
        // function.
        int code = une_passe(message, groupe, nullptr, demande, m, [&](const ENTREE& e) {
            *fenetre = e.nofen;
            sortie(e);
        });
        // Without a filter, as in enthd, a function code goes straight back to the caller.
        if (code == 0 || !filtre)
            return code;
        // A code the filter does not handle comes back unchanged and ends the input; one it runs
        // yields the result of agu_exec_fonction, and 0 there means ask again. A code that is only
        // a colour function therefore loops under interruption but is returned under interrupcoul.
        code = filtre(code, *fenetre);
        if (code != 0)
            return code;
    }
}

// DEM_FONCTION is in each mask given to saisie, whose filter step works on function codes. The
// ent3 and ent4 routines leave it out and drop the code.
const int POINT = DEM_POINT | DEM_FONCTION;
const int POINT_VALEURS = DEM_POINT | DEM_VALEURS | DEM_FONCTION;
const int POINT_TEXTE = DEM_POINT | DEM_TEXTE | DEM_FONCTION;

auto point(double* xu, double* yu)
{
    // The pointers are captured by value because the closure outlives this call; references to the
    // parameters would dangle. Neither pointer may be null.
    return [=](const ENTREE& e) {
        *xu = e.xut;
        *yu = e.yut;
    };
}

// Cuts the answer to LONG_CHAINE_ENTREE - 1 characters and ends it with a zero, so the caller's
// buffer needs room for LONG_CHAINE_ENTREE bytes.
void copie_texte(char* texte, const ENTREE& e) { snprintf(texte, LONG_CHAINE_ENTREE, "%s", e.chaine); }

// Key of entrot's answer, 0 for a key that asks again.
int touche_rotation(int carac)
{
    // The results 1 to 19, 61 and 66 stay clear of the digits, returned as their own codes 48 to
    // 57, and of '.', 46, so each result names one key. For example 27 gives 1, '-' gives 4 and
    // '5' gives 53. A new entry must keep this and avoid 0.
    static const struct {
        int carac, touche;
    } table[] = {{27, 1},      {13, 2},      {' ', 3},     {'-', 4},     {'+', 5},     {6, 6},
                 {0xFF52, 7},  {0xFF54, 8},  {0xFF53, 9},  {0xFF51, 10}, {0xFF50, 11}, {0xFF57, 12},
                 {0xFF56, 13}, {0xFF55, 14}, {0xFFFF, 15}, {0xFF63, 16}, {'*', 17},    {'/', 18},
                 {9, 19},      {0xFFBE, 61}, {0xFFC3, 66}, {'.', '.'}};
    if (carac >= '0' && carac <= '9')
        return carac;
    for (const auto& t : table)
        if (t.carac == carac)
            return t.touche;
    return 0;
}

}  // namespace

int entreed(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu)
{
    Mire m(mire);
    return saisie(message, groupe, POINT, m, interruption, fenetre, point(xu, yu));
}

int entid(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu)
{
    Mire m(mire);
    return saisie(message, groupe, POINT, m, interruption, fenetre, point(xu, yu));
}

// Runs no function itself: any code chosen during the input is returned for the caller to handle.
int enthd(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu)
{
    Mire m(mire);
    return saisie(message, groupe, POINT, m, nullptr, fenetre, point(xu, yu));
}

// Colour functions come back to the caller, while state and window functions run at once.
int entcd(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu)
{
    Mire m(mire);
    return saisie(message, groupe, POINT, m, interrupcoul, fenetre, point(xu, yu));
}

// Window functions come back to the caller, while state and colour functions run at once.
int entfend(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu)
{
    Mire m(mire);
    return saisie(message, groupe, POINT, m, interrupfen, fenetre, point(xu, yu));
}

// Only the first value is handed over; nombre still receives the engine's full count.
int entreedvn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeur,
              int* nombre)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_VALEURS, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        *valeur = e.tval[0];
        *nombre = e.nb_val;
    });
}

int entidvn(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu,
            double* valeur, int* nombre)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_VALEURS, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        *valeur = e.tval[0];
        *nombre = e.nb_val;
    });
}

int entreedvnm(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeurs,
               int* nombre)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_VALEURS, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        // Copies the whole of tval, not just nb_val entries, so valeurs must be as large as that
        // array.
        memcpy(valeurs, e.tval, sizeof e.tval);
        *nombre = e.nb_val;
    });
}

int entreedvnmt(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu,
                double* valeurs, int* nombre, int* a, int* b)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_VALEURS | DEM_TABLEUR, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        memcpy(valeurs, e.tval, sizeof e.tval);
        *nombre = e.nb_val;
        *a = *b = -1;
        // Only a RET_TABLEUR answer fills a and b; with any other they stay at -1, set on each
        // pass so that no earlier pair survives.
        if (e.retour == RET_TABLEUR) {
            *a = e.carac;
            *b = e.bouton;
        }
    });
}

// Gives no count: valeur receives tval[0] even when the call returns a function code, so the
// caller must test the result first.
int entreevn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* valeur)
{
    Mire m(mire);
    return saisie(message, groupe, DEM_VALEURS | DEM_FONCTION, m, interruption, fenetre,
                  [&](const ENTREE& e) { *valeur = e.tval[0]; });
}

int entivn(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* valeur)
{
    Mire m(mire);
    return saisie(message, groupe, DEM_VALEURS | DEM_FONCTION, m, interruption, fenetre,
                  [&](const ENTREE& e) { *valeur = e.tval[0]; });
}

int entreedc(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, char* texte,
             int* nombre)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_TEXTE, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        copie_texte(texte, e);
        *nombre = e.nb_val;
    });
}

int entidc(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, double* xu, double* yu, char* texte,
           int* nombre)
{
    Mire m(mire);
    return saisie(message, groupe, POINT_TEXTE, m, interruption, fenetre, [&](const ENTREE& e) {
        point(xu, yu)(e);
        copie_texte(texte, e);
        *nombre = e.nb_val;
    });
}

int entreec(int message, int groupe, PARAM_MIRE* mire, int* fenetre, char* texte)
{
    Mire m(mire);
    // The shape is saved before the change and put back after saisie, whose every return leads
    // here, whether a text or a function ended the input. entic leaves the cursor alone.
    int forme = grx_recup_curseur_graphique();
    change_curseur_graphique(11);
    int code = saisie(message, groupe, DEM_TEXTE | DEM_FONCTION, m, interruption, fenetre,
                      [&](const ENTREE& e) { copie_texte(texte, e); });
    change_curseur_graphique(forme);
    return code;
}

int entic(int message, int groupe, PARAM_MIRE_REDUIT* mire, int* fenetre, char* texte)
{
    Mire m(mire);
    return saisie(message, groupe, DEM_TEXTE | DEM_FONCTION, m, interruption, fenetre,
                  [&](const ENTREE& e) { copie_texte(texte, e); });
}

// Has its own loop instead of saisie because a key without meaning must repeat the request without
// reaching the filter. The message window's input state is initialised before the first pass and
// again on the way out.
int entrot(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, int* touche, double*,
           int* panel)
{
    Mire m(mire);
    init_saisie_fen_message();
    int code = 0;
    for (;;) {
        bool mauvaise = false;
        code = une_passe(message, groupe, nullptr, DEM_POINT | DEM_TOUCHE | DEM_FONCTION, m, [&](const ENTREE& e) {
            *fenetre = e.nofen;
            point(xu, yu)(e);
            *touche = 0;
            *panel = 0;
            // A validated panel gives its three values in nb_val, not a key.
            if (recup_panel_validation() != -1) {
                *panel = 3;
            } else if (e.nb_val != 0) {
                *touche = touche_rotation(e.carac);
                // For instance 'a' is neither a digit nor in the table, so it gives 0 and the
                // request is made again.
                mauvaise = *touche == 0;
            }
        });
        // Tested before the code, so an unknown key repeats the request whatever no_fo holds.
        if (mauvaise)
            continue;
        if (code == 0)
            break;
        code = interruption(code, *fenetre);
        if (code != 0)
            break;
    }
    init_saisie_fen_message();
    return code;
}

// Returns the window number, not a function code; the result of une_passe is ignored and the
// picker stays as it was.
int ent3d(int message, int groupe, double* xu, double* yu)
{
    int fenetre = -1;
    une_passe(message, groupe, nullptr, DEM_POINT, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        point(xu, yu)(e);
    });
    return fenetre;
}

int ent3dvn(int message, int groupe, double* xu, double* yu, double* valeur, int* nombre)
{
    int fenetre = -1;
    une_passe(message, groupe, nullptr, DEM_POINT | DEM_VALEURS, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        point(xu, yu)(e);
        *valeur = e.tval[0];
        *nombre = e.nb_val;
    });
    return fenetre;
}

int ent3dc(int message, int groupe, double* xu, double* yu, char* texte, int* nombre)
{
    int fenetre = -1;
    une_passe(message, groupe, nullptr, DEM_POINT | DEM_TEXTE, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        point(xu, yu)(e);
        copie_texte(texte, e);
        *nombre = e.nb_val;
    });
    return fenetre;
}

int ent3c(int message, int groupe, char* texte)
{
    int fenetre = -1;
    une_passe(message, groupe, nullptr, DEM_TEXTE, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        copie_texte(texte, e);
    });
    return fenetre;
}

int ent4c(const char* texte_invite, char* texte)
{
    int fenetre = -1;
    // A null prompt becomes an empty text, since invite would otherwise display message 0 of group
    // 0.
    une_passe(0, 0, texte_invite ? texte_invite : "", DEM_TEXTE, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        copie_texte(texte, e);
    });
    return fenetre;
}

int ent4vn(const char* texte_invite, double* valeur)
{
    int fenetre = -1;
    une_passe(0, 0, texte_invite ? texte_invite : "", DEM_VALEURS, Mire(), [&](const ENTREE& e) {
        fenetre = e.nofen;
        *valeur = e.tval[0];
    });
    return fenetre;
}

// Returns 0 once the file opens for reading, or NOFO_ANNULE on the break key. There is no time
// limit, so a file that never appears holds the caller until that key is pressed.
int entreefic(int message, int groupe, const char* repertoire, const char* nom)
{
    using namespace std::chrono_literals;
    dispm(message, groupe);
    for (;;) {
        if (brkkbd() == 1)
            return NOFO_ANNULE;
        FILE* f = nullptr;
        // The file is opened only as a test and closed at once; the caller has to open it again to
        // read it.
        if (ftext_open(&f, repertoire, nom, MODE_FIC_R) == 0 && f) {
            ftext_close(f);
            return 0;
        }
        // About 100 ms between tries, the break key looked at every 10 ms meanwhile.
        for (int i = 0; i < 10; i++) {
            std::this_thread::sleep_for(10ms);
            if (brkkbd() == 1)
                return NOFO_ANNULE;
        }
    }
}
