// The chooser the tests script, in place of the dialog (the test program is linked with
// --wrap on select_multiple_fic, and on the dialog itself for the single choice, whose call to
// select_multiple_fic stays inside its own file).
#include "fi_choix.h"

SCRIPT_CHOIX_FICHIER script_choix_fichier;

namespace {

int repond(int mode, const char* texte, const STRUCT_FICHIER& defaut, const STRUCT_SFILTRE& filtres,
           STRUCT_FICHIER* resultat, int* err)
{
    SCRIPT_CHOIX_FICHIER& s = script_choix_fichier;
    ++s.appels;
    s.mode = mode;
    s.texte = texte ? texte : "";
    s.adrs_offert = defaut.adrs.str ? defaut.adrs.str : "";
    s.nom_offert = defaut.nb_fics > 0 && defaut.fics[0].str ? defaut.fics[0].str : "";
    s.filtres.clear();
    for (int i = 0; i < filtres.nb_filtres; ++i)
        s.filtres.emplace_back(filtres.filtres_ext[i].str ? filtres.filtres_ext[i].str : "");
    if (err)
        *err = 0;
    if (s.reponse == 1 && resultat) {
        string_realloc(&resultat->adrs, s.adrs.c_str(), -1);
        for (const std::string& f : s.fics)
            ajout_sfichier(const_cast<char*>(f.c_str()), resultat);
    }
    return s.reponse;
}

}  // namespace

extern "C" int __wrap__Z19select_multiple_ficiiPc14STRUCT_FICHIER14STRUCT_SFILTREPS0_Pi(int mode, int, char* texte,
                                                                            STRUCT_FICHIER defaut,
                                                                            STRUCT_SFILTRE filtres,
                                                                            STRUCT_FICHIER* resultat, int* err)
{
    return repond(mode, texte, defaut, filtres, resultat, err);
}

extern "C" int __wrap__Z18select_fichier_x1112STRUCT_CATAL14STRUCT_FICHIER14STRUCT_SFILTREPS0_Pi(
    STRUCT_CATAL catalogue, STRUCT_FICHIER defaut, STRUCT_SFILTRE filtres, STRUCT_FICHIER* resultat, int* err)
{
    return repond(catalogue.type_operation, catalogue.adr_icon.str, defaut, filtres, resultat, err);
}
