// The vocabulary of the catalogues (type families, catalogue files and titles, disc-name
// prefixes, default icons), the lock file "acces.tmp" of a catalogue directory, and the record
// register through which callers pass the fields of one entry.
#pragma once

#include <cstdint>

#include "ba_str.h"
#include "fi_cat.h"

int recup_type_comm(int type_spec);
int appart_type_comm(int type_commun, int type_spec);
// 0, or 1 with an empty text for a code no catalogue takes; the caller's buffer holds 80 bytes.
int recup_nom_cat(int type_spec, char* nom_cat);
int recup_nom_prod(int type_spec, char* nom_prod);
int type_repertoire(int type_fic);
int get_icone_defaut(int type_fic, char* nom_icone);
int format_new(char* nom_log, int indice, int itype, int flag_compress, char* nom_disc);
int strpos(char* s1, char* s2, int n);
int corrige_nocyc(int* nocyc);

// 1 when taken, 0 when another writer holds it or it cannot be made.
int prend_acces_cat(void);
int libere_acces_cat(void);

int raz_registre(void);
int transfert_buf_registre(enr_dir* buf);
int transfert_registre_buf(enr_dir* buf);
// 0, or 1 for an index out of range (nothing changed).
int put_registre_long(int no, int32_t valeur);
int get_registre_long(int no, int32_t* valeur);
int put_registre_double(int no, double valeur);
int get_registre_double(int no, double* valeur);
int put_registre_ch40(int no, const char* valeur);
int get_registre_ch40(int no, char* valeur);

int pr_init_liste_chaine(int taille, LISTE_CHAINE* liste);
int pr_ajoute_liste_chaine(char* texte, LISTE_CHAINE* liste);
int fi_catalogue_fichier_general(char* rep, char* ext, LISTE_CHAINE* lfile);
