// The scripted file chooser of the tests.
#include "ba_choix_test.h"

#include <cstdio>
#include <cstring>

#include "ba_dem.h"

namespace batest {

// Tests fill the one static script through script_choix(), and the wrapper below consults it
// whenever select_un_fic is called. It lives as long as the program, so a test that sets actif
// leaves it on for later tests unless it resets it.
ScriptChoix& script_choix()
{
    static ScriptChoix s;
    return s;
}

}  // namespace batest

// select_un_fic(int, char*, char*, char*, char*, int*), by its linker name.
extern "C" int __real__Z13select_un_ficiPcS_S_S_Pi(int, char*, char*, char*, char*, int*);

extern "C" int __wrap__Z13select_un_ficiPcS_S_S_Pi(int mode, char* icones, char* repertoire, char* extension,
                                                   char* nom, int* erreur)
{
    batest::ScriptChoix& s = batest::script_choix();
    if (!s.actif)
        return __real__Z13select_un_ficiPcS_S_S_Pi(mode, icones, repertoire, extension, nom, erreur);
    char ligne[64];
    std::snprintf(ligne, sizeof ligne, "select_un_fic %d %s", mode, extension);
    journal_demarrage(ligne);
    *erreur = 0;
    // With another answer, neither text buffer is written. Longer strings are cut to 79 characters
    // plus the terminator.
    if (s.reponse == 1) {
        if (!s.repertoire.empty())
            std::snprintf(repertoire, 80, "%s", s.repertoire.c_str());
        std::snprintf(nom, 80, "%s", s.nom.c_str());
    }
    return s.reponse;
}
