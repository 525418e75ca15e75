// Catalogue services the renaming needs, until the catalogue files are written (another family
// of this library): the current catalogue and the lookup of an entry by its disc name.
#pragma once

// Makes catalogue nom of ad current and checks that it opens with a readable header; 0, -1
// (no name, unreadable directory or file) or -2 (header unreadable).
int ouvre_dir(char* ad, char* nom);
int ferme_dir(void);
// The logical name and type of the entry whose disc name is nom_disc (trimmed, upper-cased);
// an index outside 2 to 999 gives type 0 and 0; -1 when the record cannot be read.
int recupnom(char* ad, char* nom_disc, char* nom_log, int* itype);
