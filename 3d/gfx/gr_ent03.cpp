// Questions with answer buttons, the interruption filters that run state, colour and window
// functions during an input, and the switch of middle-button double clicks.
#include "gr_ent.h"
#include "gx_int.h"

#include "io_fic.h"
#include "io_fer.h"
#include "zvx11.h"

#include <cstdio>
#include <cstring>

GX_INTERNE void digitalise(ENTREE* e);

namespace {

int Td_Clic = 0;

const int SEPARATEUR_QUESTION = '-';
// The separator of a question composed of a text and its answers, so that the text may hold a
// '-' of its own (a file's path).
const int SEPARATEUR_COMPOSE = '\x1f';
const int LONG_QUESTION = 80;
// The prompt while a question waits.
const int MESS_QUESTION = 1404;

struct Question {
    int nofo_panel = -1;
    int demande = 0;
    const PARAM_MIRE* mire = nullptr;  // picker variants
    bool curseur = true;               // cursor shape 5 while the question waits
    int separateur = SEPARATEUR_QUESTION;
};

// The question loop: shown until answered, asked again after a function run at once.
int pose_question(const Question& q, const char* texte, int* fenetre, int* reponse, double* xu = nullptr,
                  double* yu = nullptr, int* drapeau = nullptr)
{
    int forme = grx_recup_curseur_graphique();
    // Once answered, the message line says again what it said before the question.
    char avant[sizeof memo_mess], pendant[sizeof memo_mess];
    snprintf(avant, sizeof avant, "%s", memo_mess);
    dispm(MESS_QUESTION, 0);
    snprintf(pendant, sizeof pendant, "%s", memo_mess);
    if (q.curseur)
        change_curseur_graphique(5);
    int code = 0;
    for (;;) {
        ENTREE e;
        memset(&e, 0, sizeof e);
        e.nofo_panel = q.nofo_panel;
        e.demande = q.demande;
        e.separateur = q.separateur;
        snprintf(e.chaine, sizeof e.chaine, "%s", texte);
        if (q.mire) {
            mactuel = *q.mire;
            *drapeau = 0;
        } else {
            mactuel.t = 0;
        }
        digitalise(&e);
        code = e.no_fo;
        *fenetre = e.nofen;
        *reponse = e.no_reponse;
        if (q.mire) {
            *xu = e.xut;
            *yu = e.yut;
            // Answered by a button of an auxiliary window, not by a click in a graphic window.
            if (*reponse > 0 && *fenetre < 0)
                *drapeau = 1;
        }
        if (code == 0)
            break;
        code = interruption(code, *fenetre);
        if (code != 0)
            break;
    }
    if (q.curseur)
        change_curseur_graphique(forme);
    if (strcmp(memo_mess, pendant) == 0)
        change_message(avant);
    return code;
}

int question_message(const Question& q, int message, int groupe, int* fenetre, int* reponse)
{
    char texte[LONG_CHAINE_ENTREE];
    litmess(message, groupe, texte);
    return pose_question(q, texte, fenetre, reponse);
}

// Runs the code at once when executer says so; else gives it back unchanged.
template <class Executer> int filtre(int code, int fenetre, Executer executer)
{
    if (executer(code))
        return agu_exec_fonction(code, fenetre);
    return code;
}

bool fonction_etat(int code) { return fonc_etat_c(code) || (istate[IS_MODE_FENETRE_UNIQUE] == 1 && fonc_etat_gdao_c(code)); }

}  // namespace

int question(int message, int groupe, int* fenetre, int* reponse)
{
    Question q;
    q.demande = DEM_QUESTION | DEM_FONCTION;
    return question_message(q, message, groupe, fenetre, reponse);
}

int question_mess(int message, int groupe, int* fenetre, int* reponse)
{
    Question q;
    q.demande = DEM_FONCTION | DEM_QUESTION_ICONE;
    return question_message(q, message, groupe, fenetre, reponse);
}

int question_panel(int code_panel, int message, int groupe, int* fenetre, int* reponse)
{
    Question q;
    q.nofo_panel = code_panel;
    q.demande = DEM_QUESTION | DEM_FONCTION;
    return question_message(q, message, groupe, fenetre, reponse);
}

int question_mess_panel(int code_panel, int message, int groupe, int* fenetre, int* reponse)
{
    Question q;
    q.nofo_panel = code_panel;
    q.demande = DEM_FONCTION | DEM_QUESTION_ICONE;
    return question_message(q, message, groupe, fenetre, reponse);
}

int question_mess_str(const char* texte, const char* reponses, int* fenetre, int* reponse)
{
    // Composed in a buffer of its own, the question cut so that it and the answers make 80
    // characters; the answers' separators become one the question cannot hold, so that a '-'
    // of the question stays in it.
    const char* t = texte ? texte : "";
    const char* r = reponses ? reponses : "";
    int lt = static_cast<int>(strlen(t)), lr = static_cast<int>(strlen(r));
    if (lt + lr > LONG_QUESTION && lr < LONG_QUESTION)
        lt = LONG_QUESTION - lr;
    char compose[LONG_CHAINE_ENTREE];
    if (lt > LONG_CHAINE_ENTREE - 1)
        lt = LONG_CHAINE_ENTREE - 1;
    memcpy(compose, t, static_cast<size_t>(lt));
    compose[lt] = 0;
    for (char* p = compose; *p; p++)
        if (*p == SEPARATEUR_COMPOSE)
            *p = ' ';
    snprintf(compose + lt, sizeof compose - static_cast<size_t>(lt), "%s", r);
    for (char* p = compose + lt; *p; p++)
        if (*p == SEPARATEUR_QUESTION)
            *p = static_cast<char>(SEPARATEUR_COMPOSE);
    Question q;
    q.demande = DEM_FONCTION | DEM_QUESTION_ICONE;
    q.separateur = SEPARATEUR_COMPOSE;
    return pose_question(q, compose, fenetre, reponse);
}

namespace {

int question_mire(int demande, int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu,
                  int* reponse, int* drapeau)
{
    Question q;
    q.demande = demande;
    q.mire = mire;
    q.curseur = false;
    char texte[LONG_CHAINE_ENTREE];
    litmess(message, groupe, texte);
    return pose_question(q, texte, fenetre, reponse, xu, yu, drapeau);
}

}  // namespace

int quesmire(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, int* reponse,
             int* drapeau)
{
    return question_mire(DEM_POINT | DEM_QUESTION | DEM_FONCTION, message, groupe, mire, fenetre, xu, yu, reponse,
                         drapeau);
}

int quesmire_mess(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, int* reponse,
                  int* drapeau)
{
    return question_mire(DEM_POINT | DEM_FONCTION | DEM_QUESTION_ICONE, message, groupe, mire, fenetre, xu, yu,
                         reponse, drapeau);
}

int quest3(int message, int groupe, int* reponse)
{
    ENTREE e;
    memset(&e, 0, sizeof e);
    e.nofo_panel = -1;
    e.demande = DEM_QUESTION;
    e.separateur = SEPARATEUR_QUESTION;
    litmess(message, groupe, e.chaine);
    digitalise(&e);
    *reponse = e.no_reponse;
    return e.nofen;
}

int interruption(int code, int fenetre)
{
    return filtre(code, fenetre, [](int c) { return fonction_etat(c) || fonc_coul_c(c) || fonc_fen_c(c); });
}

int interrupcoul(int code, int fenetre)
{
    return filtre(code, fenetre, [](int c) { return fonc_etat_c(c) || fonc_fen_c(c); });
}

int interrupfen(int code, int fenetre)
{
    return filtre(code, fenetre, [](int c) { return fonc_etat_c(c) || fonc_coul_c(c); });
}

int attend_double_clic(void) { return Td_Clic = 1, 0; }
int annule_double_clic(void) { return Td_Clic = 0, 0; }
int test_double_clic(void) { return Td_Clic != 0 ? 1 : 0; }
