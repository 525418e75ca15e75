// The multiple-file chooser as the tests answer it: the link puts this in the library's place, so
// the commands get what a test scripts and the last request can be checked.
#pragma once

#include <string>
#include <vector>

#include "fi_sel.h"

struct SCRIPT_CHOIX_FICHIER {
    int reponse = 0;                  // result of the chooser (1 confirmed)
    std::string adrs;                 // directory chosen
    std::vector<std::string> fics;    // files chosen (may be empty)
    // Last request: mode, text, offered directory and name, filter extensions.
    int mode = -1;
    std::string texte, adrs_offert, nom_offert;
    std::vector<std::string> filtres;
    int appels = 0;
};
extern SCRIPT_CHOIX_FICHIER script_choix_fichier;
