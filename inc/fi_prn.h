// The print file: a framed listing written through the shared text file into a free temporary
// file, then sent to a printer through the print program "zorprint".
#pragma once

// Line width of the print file.
#define LARGEUR_IMP 77

// Creates a free temporary ".LS" file of the directory (its name into nom, 80 bytes); 0, 10 when
// no name is free, 1 when the file cannot be created.
int ouvre_fichier_imp(int entete, char* repertoire, char* nom);
// The caller's line is left whole: the cut to 77 characters is made in a copy. 1 written, 0 not.
int ecr_imp(const char* ligne);
int ecr_imp_trait(void);
int ecr_imp_trait2(void);
int ecr_imp_lblanc(void);
int ecr_imp_entete(void);
int ecr_imp_ff(void);
int ferme_fichier_imp(void);
int ajout_ff(char* repertoire, char* nom);
// 0, or 1 when the print program fails.
int print_fic(char* imprimante, char* repertoire, char* nom);
// 0, the printer reader's code, or 250 when printing fails; a file not printed is removed.
int envoie_imp(int imprimante, char* repertoire, char* nom);
