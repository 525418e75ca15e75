// File lists, filter lists and dialog descriptions of the file chooser, and the name helpers.
#pragma once

#include <cstdint>

#include "ba_str.h"

// A directory and file names without directory.
struct STRUCT_FICHIER {
    tabchar adrs;
    tabchar* fics;
    int16_t nb_fics;
};

// Parallel labels and extensions (without the dot) of the file-type filters.
struct STRUCT_SFILTRE {
    tabchar* filtres_msg;
    tabchar* filtres_ext;
    int16_t nb_filtres;
};

// What the file dialog shows: title, message, and whether the file is read (0, 2) or written (1).
struct STRUCT_CATAL {
    tabchar adr_icon;
    tabchar titre;
    tabchar msg;
    int8_t flag_multi;
    int8_t flag_fic_present;
    int16_t type_operation;
};

// Each init_* makes its record empty and each desalloc_* frees it and leaves it empty; 0.
int init_sfichier(STRUCT_FICHIER* liste);
int desalloc_sfichier(STRUCT_FICHIER* liste);
// 0, or 1 when the array cannot grow (count unchanged) or the copy fails.
int ajout_sfichier(char* nom, STRUCT_FICHIER* liste);
int init_sfiltre(STRUCT_SFILTRE* filtres);
int desalloc_sfiltre(STRUCT_SFILTRE* filtres);
int ajout_sfiltre_simple(char* libelle, char* extension, STRUCT_SFILTRE* filtres);
// A filter labelled by the message of its extension (group 0); 0, or 1 when it cannot be added.
int ajout_sfiltre(char* extension, STRUCT_SFILTRE* filtres);
int init_scatal(STRUCT_CATAL* cat);
int desalloc_scatal(STRUCT_CATAL* cat);
// In place: the name ends with "." and the extension (an extension already there is upper-cased).
int verifie_extension(char* extension, char* nom);
// In place: the name's extension cut, then "." and the new one when it is not empty.
int nouvelle_extension(char* extension, char* nom);

// The chooser: 1 when the user accepted a file (the directory, ending with "/", and the name
// then replace the caller's 80-character slots), else 0 with them as they were; *erreur 1 when
// the request could not be built.
int select_un_fic(int mode, char* rep_icones, char* repertoire, char* extension, char* nom, int* erreur);
int select_un_fic_general(int mode, int garde_mire, char* rep_icones, char* repertoire, char* extension, char* nom,
                          int* erreur);
// The dialog's result; several files may be chosen when plusieurs is 1.
int select_multiple_fic(int mode, int plusieurs, char* rep_icones, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre,
                        STRUCT_FICHIER* sfic, int* erreur);
int select_fichier_specif(STRUCT_CATAL scat, STRUCT_FICHIER sfic_def, STRUCT_SFILTRE sfiltre, STRUCT_FICHIER* sfic,
                          int* erreur);
