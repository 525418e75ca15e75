// The program's input routines of the solid monitors, answered by the tests' script while one is
// set (ai_script.h), else passed to the program's own.
#include "ai_script.h"

#include "agc_dia.h"
#include "ba_mon.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// Finds the next definition of a mangled name after this object's own; calling the routine by its
// plain name would come straight back to the one defined here.
template <class F>
F suivante(const char* nom)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nom));
}

}  // namespace

int agc_alloue_saisie_profil(AGC_SAISIE_PROFIL* s)
{
    aitest::Script& sc = aitest::script();
    if (!sc.actif) {
        static auto f = suivante<int (*)(AGC_SAISIE_PROFIL*)>("_Z24agc_alloue_saisie_profilP17AGC_SAISIE_PROFIL");
        return f ? f(s) : 17;
    }
    journal_demarrage("agc_alloue_saisie_profil");
    ++sc.appels_profil;
    // The profile and vector inputs both draw from this one source, so a script must list its
    // answers in the order the monitor makes the calls.
    const aitest::Reponse r = aitest::prochaine();
    // Cleared before the answer is looked at: a non-zero code or an empty list leaves a null
    // array, which the release routine passes over.
    s->nbprof = 0;
    s->lprof = nullptr;
    if (r.code == 0 && !r.profils.empty()) {
        s->nbprof = int(r.profils.size());
        // Comes from mallocC because the release routine hands it to freeC with a size recomputed
        // from nbprof; with 3 profiles both use 3 * sizeof(AGC_REF_PROFIL), provided nbprof is
        // left unchanged in between.
        s->lprof = static_cast<AGC_REF_PROFIL*>(mallocC(s->nbprof * sizeof(AGC_REF_PROFIL)));
        std::memcpy(s->lprof, r.profils.data(), s->nbprof * sizeof(AGC_REF_PROFIL));
        // A balance rather than a total: the release takes one off, so it returns to its earlier
        // value once the array is given back.
        ++sc.profils_alloues;
    }
    s->fen = 1;
    return r.code;
}

int agc_desalloue_saisie_profil(AGC_SAISIE_PROFIL* s)
{
    aitest::Script& sc = aitest::script();
    if (!sc.actif) {
        static auto f = suivante<int (*)(AGC_SAISIE_PROFIL*)>("_Z27agc_desalloue_saisie_profilP17AGC_SAISIE_PROFIL");
        return f ? f(s) : 0;
    }
    if (s->lprof) {
        freeC(s->lprof, s->nbprof * sizeof(AGC_REF_PROFIL));
        --sc.profils_alloues;
    }
    // With the pointer null, a second release neither frees nor counts again.
    s->lprof = nullptr;
    s->nbprof = 0;
    return 0;
}

int moniteur_vecteur_2extremites_valnum(int imess, int iver, int itaref, int nplan, int* p0, int* m0, int* p2,
                                        int* m2, double vt[3])
{
    aitest::Script& sc = aitest::script();
    if (!sc.actif) {
        static auto f = suivante<int (*)(int, int, int, int, int*, int*, int*, int*, double*)>(
            "_Z35moniteur_vecteur_2extremites_valnumiiiiPiS_S_S_Pd");
        return f ? f(imess, iver, itaref, nplan, p0, m0, p2, m2, vt) : 17;
    }
    journal_demarrage("moniteur_vecteur_2extremites_valnum");
    ++sc.appels_vecteur;
    const aitest::Reponse r = aitest::prochaine();
    *p0 = r.e1, *m0 = r.m1, *p2 = r.e2, *m2 = r.m2;
    // The vector and the four references are written whatever the code, so a refused input also
    // overwrites the caller's values.
    for (int i = 0; i < 3; ++i) vt[i] = r.v[i];
    return r.code;
}

// The errors shown to the user, noted while a script is set.
int agt_erreur(int numero)
{
    aitest::Script& sc = aitest::script();
    if (!sc.actif) {
        static auto f = suivante<int (*)(int)>("_Z10agt_erreuri");
        return f ? f(numero) : 0;
    }
    sc.erreurs.push_back(numero);
    return 0;
}

int agt_error(int code)
{
    aitest::Script& sc = aitest::script();
    if (!sc.actif) {
        static auto f = suivante<int (*)(int)>("_Z9agt_errori");
        return f ? f(code) : 0;
    }
    // Goes into the same list as agt_erreur, which keeps the order of errors across both routines
    // but not which of them was called.
    sc.erreurs.push_back(code);
    return 0;
}
