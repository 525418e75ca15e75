// Renaming of the part and exchange files of an older version after their catalogue entries.
#pragma once

#include <cstdio>

// Command 1050 (part files, kind 301) or 1051 (exchange files, kind 302); writes a log and shows
// it in the editor; 0.
int renomme_fichier_zorvancv3(int nofo, int fen);
// 0 when the directory's "ELEM.CAT" opens; otherwise reports 506, 169 or 507 and gives the code.
int presence_catalogue(char* adrs);
int traitement(char* adrs, int typefic, FILE* fbilan);
int renomme_zorvanc(char* adrs, int typefic, FILE* fbilan, int* nbfic);
int renomme_fic(char* adrs, char* fic, char* pattern_g, int typefic, FILE* fbilan, int* nbfic);
// Replaces ":", "/", "\", ".", "*", "?", ">", "<", "|" by "_" in place.
int elimine_caracteres_spec(char* nom_log);
