// Scripted answers of the point, value, pick and direction inputs of the base-solid and slice
// monitors, while the solid script is set (ai_script.h): one answer per call, a cancel when
// they run out. The prompts asked and the messages shown are noted.
#pragma once

#include <deque>
#include <functional>
#include <vector>

namespace aitest {

// A point or value input: typed values (none: a pick at x, y of window fen); panneau, when set,
// is what the user changes in the panels while the prompt waits.
struct Entree {
    int code = 0;
    std::vector<double> valeurs;
    int fen = 0;
    double x = 0, y = 0;
    std::function<void()> panneau;
};

// An element pick.
struct Pique {
    int code = 0;
    int elt = -1, plan = 0;
};

// A direction: typed (kind 2) or an element's (kind 5, its modifier).
struct Direction {
    int code = 0;
    int genre = 2, elt = -1, mod = 0;
    double v[3] = {0, 0, 0};
};

// A yes-or-no question: the code the question gives and its answer (1 yes).
struct Question {
    int code = 0;
    int reponse = 0;
};

struct ScriptObj {
    std::deque<Entree> entrees;
    std::deque<Question> questions;
    std::vector<int> questions_posees;  // message x 100 + group of every question asked
    int traits_normales = 0;            // normals drawn (kind -12 in a colour)
    int traits_effaces = 0;             // and erased (colour 0)
    std::deque<Pique> piques;
    std::vector<int> masques;    // the pick mask (bufi item 2) of every pick asked
    std::deque<Direction> directions;
    std::vector<int> invites;    // prompt message x 100 + group of every point or value input
    std::vector<int> messages;   // messages shown through dispe
};

inline ScriptObj& script_obj()
{
    static ScriptObj s;
    return s;
}

inline Entree tapees(std::vector<double> v)
{
    Entree e;
    e.valeurs = std::move(v);
    return e;
}
inline Entree reponse_entree(int code)
{
    Entree e;
    e.code = code;
    return e;
}

}  // namespace aitest
