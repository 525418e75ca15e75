// The user of the tests: questions and messages of the programming interface answered from a
// script and recorded. These definitions take the place of the interface's own in this program.
#include "agc_bdd.h"
#include "agc_dia.h"
#include "fi_test.h"

namespace fitest {

Utilisateur& utilisateur()
{
    static Utilisateur u;
    return u;
}

}  // namespace fitest

int agt_entree(int genre, AGT_ENTREE* e)
{
    auto& u = fitest::utilisateur();
    init_entrees(e);
    u.questions.emplace_back(genre, bufi[0]);
    bufi[0] = 0;
    if (u.pendant_question)
        u.pendant_question();
    e->ires = 2;
    if (!u.reponses.empty()) {
        e->ires = u.reponses.front();
        u.reponses.pop_front();
    }
    return 0;
}

int agt_erreur(int numero)
{
    fitest::utilisateur().messages.push_back(numero);
    return 0;
}
