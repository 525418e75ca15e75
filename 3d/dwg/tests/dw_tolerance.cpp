// The scripted tolerance panel: question_panel wrapped at link time.
#include "dw_tolerance.h"

#include "ba_sta.h"

// The linker matches the mangled name, so a changed parameter list must be re-encoded in both
// symbols.
extern "C" int __real__Z14question_paneliiiPiS_(int code_panel, int message, int groupe, int* fenetre, int* reponse);

namespace dwtest {

ReponseTolerance& tolerance()
{
    // Outlives each test, so appels keeps counting until the fixture's SetUp assigns a fresh
    // value.
    static ReponseTolerance r;
    return r;
}

}  // namespace dwtest

extern "C" int __wrap__Z14question_paneliiiPiS_(int code_panel, int message, int groupe, int* fenetre,
                                                 int* reponse)
{
    if (code_panel != 50296)
        return __real__Z14question_paneliiiPiS_(code_panel, message, groupe, fenetre, reponse);
    dwtest::ReponseTolerance& t = dwtest::tolerance();
    t.appels++;
    // Read before the overwrite below: with 0.1 shown and valeur 0.5, propose keeps 0.1.
    t.propose = rstate[RS_CACHE_AFFICHAGE_REGLAGE];
    if (t.change)
        rstate[RS_CACHE_AFFICHAGE_REGLAGE] = t.valeur;
    *fenetre = 0;
    *reponse = t.reponse;
    return t.code;
}
