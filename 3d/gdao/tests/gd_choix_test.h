// The chooser of several files answers the files a test or benchmark sets, the dialog otherwise.
// Included by one source file of a program, which links with --wrap of the chooser.
#pragma once

#include "fi_sel.h"

#include <string>
#include <vector>

namespace {
std::vector<std::string>* reponse_choix = nullptr;
std::string repertoire_choix;
}  // namespace

extern "C" int __real__Z19select_multiple_ficiiPc14STRUCT_FICHIER14STRUCT_SFILTREPS0_Pi(int, int, char*,
                                                                                      STRUCT_FICHIER, STRUCT_SFILTRE,
                                                                                      STRUCT_FICHIER*, int*);
extern "C" int __wrap__Z19select_multiple_ficiiPc14STRUCT_FICHIER14STRUCT_SFILTREPS0_Pi(int mode, int plusieurs,
                                                                                      char* texte, STRUCT_FICHIER defaut,
                                                                                      STRUCT_SFILTRE filtres,
                                                                                      STRUCT_FICHIER* resultat, int* err)
{
    if (!reponse_choix)
        return __real__Z19select_multiple_ficiiPc14STRUCT_FICHIER14STRUCT_SFILTREPS0_Pi(mode, plusieurs, texte, defaut,
                                                                                      filtres, resultat, err);
    *err = 0;
    string_alloc(&resultat->adrs, repertoire_choix.c_str(), -1);
    for (std::string& f : *reponse_choix)
        ajout_sfichier(f.data(), resultat);
    return 1;
}
