// Scripted answers of the input routines the solid monitors call: while a script is set, the
// profile input and the vector input answer from it, one answer per call, and note their name
// in the start-up journal; otherwise the program's own routines run.
#pragma once

#include "agc_pro.h"
#include "ba_dem.h"
#include "bd_loc.h"

#include <deque>
#include <vector>

namespace aitest {

struct Reponse {
    int code = 0;                      // what the routine answers
    std::vector<AGC_REF_PROFIL> profils;  // the profile input: the profiles picked
    int e1 = -1, m1 = 0, e2 = -1, m2 = 0;  // the vector input: its ends (-1: typed)
    double v[3] = {0, 0, 0};
};

struct Script {
    bool actif = false;
    std::deque<Reponse> reponses;
    int profils_alloues = 0;  // profile lists handed out and not freed
    int appels_profil = 0, appels_vecteur = 0;
    std::vector<int> erreurs;  // the error messages shown, system errors negative
    // The questions asked by message: (what the routine answers, the answer's number), and
    // the messages asked (message x 100 + group).
    std::deque<std::pair<int, int>> questions;
    std::vector<int> questions_posees;
};

inline Script& script()
{
    static Script s;
    return s;
}

// The next answer, or a cancel when the script has run out.
inline Reponse prochaine()
{
    Script& s = script();
    if (s.reponses.empty()) {
        Reponse r;
        r.code = 17;
        return r;
    }
    Reponse r = s.reponses.front();
    s.reponses.pop_front();
    return r;
}

// A question's scripted answer, or a cancel when none is left.
inline int question_scriptee(int message, int groupe, int* reponse)
{
    Script& s = script();
    s.questions_posees.push_back(message * 100 + groupe);
    if (s.questions.empty()) return 17;
    const auto [code, numero] = s.questions.front();
    s.questions.pop_front();
    *reponse = numero;
    return code;
}

inline Reponse profils(std::vector<AGC_REF_PROFIL> p)
{
    Reponse r;
    r.profils = std::move(p);
    return r;
}
inline Reponse tape(double x, double y, double z)
{
    Reponse r;
    r.v[0] = x, r.v[1] = y, r.v[2] = z;
    return r;
}
inline Reponse points(int e1, int m1, int e2, int m2, double x, double y, double z)
{
    Reponse r = tape(x, y, z);
    r.e1 = e1, r.m1 = m1, r.e2 = e2, r.m2 = m2;
    return r;
}
inline Reponse code(int c)
{
    Reponse r;
    r.code = c;
    return r;
}

}  // namespace aitest
