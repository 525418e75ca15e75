// A scripted file chooser: the library's calls of select_un_fic reach it (the test program is
// linked with --wrap). While on, each call is noted in the start-up journal as
// "select_un_fic <mode> <extension>" and answered from the script; while off, the call goes to the
// program's own chooser.
#pragma once

#include <string>

namespace batest {

struct ScriptChoix {
    bool actif = false;
    int reponse = 0;          // what the chooser answers; 1 a file was chosen
    std::string repertoire;   // written into the directory item on 1 (kept when empty)
    std::string nom;          // written into the name item on 1
};

ScriptChoix& script_choix();

}  // namespace batest
