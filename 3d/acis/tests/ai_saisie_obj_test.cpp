// The point, value, pick and direction inputs of the base-solid and slice monitors, answered by
// the solid script while it is set (ai_script_obj.h), else passed to the program's own.
#include "ai_script.h"
#include "ai_script_obj.h"

#include "agc_dia.h"
#include "ba_mon.h"
#include "gr_ent.h"

#include <dlfcn.h>

namespace {

// Looks the symbol up in the objects loaded after this one, so the definitions below can shadow a
// routine and still reach it. The name has to be the mangled one, and F has to match its
// parameters by hand, since the cast checks nothing. A failed lookup gives null, which the callers
// test.
template <class F>
F suivante(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

// Takes the answers in order, each one once. An exhausted queue gives a default T with code 17,
// the same code the input routines return when no next definition is found.
template <class T>
T prochaine(std::deque<T>& d)
{
    if (d.empty()) {
        T r;
        r.code = 17;
        return r;
    }
    T r = d.front();
    d.pop_front();
    return r;
}

}  // namespace

int entreedvnm(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* xu, double* yu, double* valeurs,
               int* nombre)
{
    if (!aitest::script().actif) {
        // Static, so the lookup is done once, on the first call made without a script.
        static auto f = suivante<int (*)(int, int, PARAM_MIRE*, int*, double*, double*, double*, int*)>(
            "_Z10entreedvnmiiP10PARAM_MIREPiPdS2_S2_S1_");
        return f ? f(message, groupe, mire, fenetre, xu, yu, valeurs, nombre) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    // Message and group are packed into one number: message 12, group 3 is noted as 1203. The pair
    // can be read back only while the group stays below 100.
    s.invites.push_back(message * 100 + groupe);
    const aitest::Entree r = prochaine(s.entrees);
    // The answer's own callback, if it has one, runs before any output is written.
    if (r.panneau) r.panneau();
    *nombre = int(r.valeurs.size());
    // The copy stops at NB_VAL_ENTREE values, however many the scripted answer holds.
    for (int i = 0; i < *nombre && i < NB_VAL_ENTREE; ++i) valeurs[i] = r.valeurs[i];
    *fenetre = r.fen, *xu = r.x, *yu = r.y;
    return r.code;
}

int entreevn(int message, int groupe, PARAM_MIRE* mire, int* fenetre, double* valeur)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, PARAM_MIRE*, int*, double*)>("_Z8entreevniiP10PARAM_MIREPiPd");
        return f ? f(message, groupe, mire, fenetre, valeur) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    s.invites.push_back(message * 100 + groupe);
    const aitest::Entree r = prochaine(s.entrees);
    *valeur = r.valeurs.empty() ? 0 : r.valeurs[0];
    *fenetre = r.fen;
    return r.code;
}

int agt_elt_reference(AGT_RECHERCHE* r)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(AGT_RECHERCHE*)>("_Z17agt_elt_referenceP13AGT_RECHERCHE");
        return f ? f(r) : 17;
    }
    // The mask is read from the global bufi at the moment of the call, so what is noted is what
    // the caller had put there beforehand.
    aitest::script_obj().masques.push_back(bufi[2]);
    // Initialising comes first, so that the scripted element and plane written next are what the
    // caller finds.
    init_recherche(r);
    const aitest::Pique p = prochaine(aitest::script_obj().piques);
    r->pos1 = p.elt, r->npl1 = p.plan;
    return p.code;
}

int moniteur_vecteur(int imess, int iver, int mask, int cas, int itaref, int nplan, int* typdef, int* itab, int* modf,
                     double vt[3])
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, int, int, int, int, int*, int*, int*, double*)>(
            "_Z16moniteur_vecteuriiiiiiPiS_S_Pd");
        return f ? f(imess, iver, mask, cas, itaref, nplan, typdef, itab, modf, vt) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    s.invites.push_back(imess * 100 + iver);
    const aitest::Direction d = prochaine(s.directions);
    *typdef = d.genre, *itab = d.elt, *modf = d.mod;
    for (int i = 0; i < 3; ++i) vt[i] = d.v[i];
    return d.code;
}

// Noted without taking an answer from any queue, so a message does not shift the scripted inputs.
int dispe(int numero, int groupe, int genre)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, int)>("_Z5dispeiii");
        return f ? f(numero, groupe, genre) : 0;
    }
    aitest::script_obj().messages.push_back(numero * 100 + groupe);
    return 0;
}

int question(int message, int groupe, int* fenetre, int* reponse)
{
    if (!aitest::script().actif) {
        static auto f = suivante<int (*)(int, int, int*, int*)>("_Z8questioniiPiS_");
        return f ? f(message, groupe, fenetre, reponse) : 17;
    }
    aitest::ScriptObj& s = aitest::script_obj();
    // Kept apart from the invites of the other inputs, and answered from a queue of its own.
    s.questions_posees.push_back(message * 100 + groupe);
    const aitest::Question q = prochaine(s.questions);
    *reponse = q.reponse;
    return q.code;
}

int agt_trace(int genre, int couleur, AGT_TRACER t)
{
    // Unlike the other routines here, this one still forwards the call while a script is set. The
    // conditional picks the counter and the increment applies to it: a non-zero couleur counts in
    // traits_normales, zero in traits_effaces.
    if (aitest::script().actif && genre == -12) (couleur ? aitest::script_obj().traits_normales : aitest::script_obj().traits_effaces)++;
    static auto f = suivante<int (*)(int, int, AGT_TRACER)>("_Z9agt_traceii10AGT_TRACER");
    return f ? f(genre, couleur, t) : 0;
}
