// About, help, piece characteristics and the working unit: commands (function code, element) ->
// next function code, always 0.
#pragma once

int a_propos(int nofo, int elt);
int contenu_aide(int nofo, int elt);
int aide_sur(int nofo, int elt);
int utilisation_aide(int nofo, int elt);
int caracteristique_piece(int nofo, int elt);
int unite_travail(int nofo, int elt);
// The version number of a date text "dd-mm-yy": month * 100 + year ("04-02-97" gives 297); 0.
int decode_date_version(const char* date, int* version);
