// File names, file helpers by directory and name, temporary names and the directory table
// "VEKDIR.DAT". Every output buffer is the caller's; unless said otherwise a name or path
// buffer holds TAILLE_NOM_FIC bytes.
#pragma once

#include <cstdio>

#include "ba_str.h"

#define TAILLE_NOM_FIC 256
// Names read from the directory table: logical names and physical paths are cut to these.
#define VEKDIR_LONG_LOGIQUE 39
#define VEKDIR_LONG_PHYSIQUE 59
// A table line, after trimming, holds at most this many characters.
#define VEKDIR_TAILLE_LIGNE 256

// Directory kinds (the sstate item holding the directory) that the table names by keyword;
// VEKDIR_SANS_GENRE for the areas of no kind the modeller asks for.
#define VEKDIR_SANS_GENRE 999

int scopy(const char* source, int premier, int dernier, char* destination, int decalage);
int compose_nom(const char* unite, const char* repertoire, const char* fichier, char* sortie);
// 0, or 1 unit holding "/", 2 directory holding ":", 3 file holding "/" or ":" or empty.
int decomp_fic(const char* unite_defaut, const char* rep_defaut, const char* nom, char* unite,
               char* repertoire, char* fichier);
int decomp_dir(const char* unite_defaut, const char* rep_defaut, const char* nom, char* unite,
               char* repertoire);
int nom_fic_ok(const char* nom, char* sortie);
int getdirprog(const char* programme, char* sortie);
int recupmain_dir_prog(const char* chemin, char* repertoire, char* programme);
int str_ajust_adresse(char* chemin);

// Kinds of temporary names: 1 ".LS", 2 ".HC", 3 ".PL", 4 ".INT", 5 ".SRF", 6 ".QK", 7 ".ALT",
// 8 ".sat", any other ".TMP".
int nomfic_temporaire(const char* repertoire, int numero, int genre, char* sortie);
// Finds a free name and creates it, empty and private, so that no one else takes it: 0, 1 when
// the work directory is missing, 2 when no name is free (or none can be created there).
int nomfic_tmp(const char* repertoire, char* sortie, int genre);

int get_typebdd(int* types);
int get_nb_caracteristique(int* dernier_element, int* dernier_profil, int* derniere_trajectoire);
int get_version_catal(const char* nom, char* sortie);
int help_version_prg(void);
int get_bdd_modif(void);

// Directory table. `ligne` buffers hold VEKDIR_TAILLE_LIGNE bytes, logical names 40 bytes,
// physical paths TAILLE_NOM_FIC bytes.
int lire_fic_vekdir(FILE* fic, char* ligne);
int get_status_vekdir(FILE* fic, int* table, int* saisie_libre);
int get_nom_vekdir(char* repertoire, char* nom);
int get_input_vekdir(int* table, int* saisie_libre);
int test_flag_section(FILE* fic, char* ligne, int genre, int* dans_zone);
int extrait_noms(const char* ligne, int genre, char* logique, char* physique);
int traite_var_env(const char* texte, char* sortie);
int traite_slash_multiple(char* chemin);
int ote_dernier_slash(char* chemin);
int get_nom_dir_phy(const char* logique, int genre, char* physique);
int get_nom_dir_phy_force(const char* logique, int genre, char* physique);
int get_nom_dir_phy_general(const char* logique, int genre, int force, char* physique);
int get_nom_dir_log(const char* physique, int genre, char* logique);
int get_premier_phy(int genre, char* physique);
int test_dir_lp(char* physique, int genre, const char* logique);
int verif_dir_lp(const char* saisie, int genre, char* logique, char* physique);

// Files by directory and name. Modes of fopen_zor: 1 write, 2 read, 3 read and update,
// 4 append and update, 5 write and update.
int compose_adr_fic(const char* repertoire, const char* nom, tabchar* sortie);
int test_dir_zor(const char* repertoire, int mode);
int test_fic_zor(const char* repertoire, const char* nom, int mode);
FILE* fopen_zor(const char* repertoire, const char* nom, int mode);
int suppfic_zor(const char* repertoire, const char* nom);
int test_unite_zor(const char* unite);
int traite_separ_multiple(char separateur, char* sortie, const char* texte);
int nettoye_adrs(tabchar* adresse, char separateur);
