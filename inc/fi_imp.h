// Import of files by type through the readers of each known format, and export as DXF or DWG.
#pragma once

// Each reader: 1 when the directory is not readable, ierr_def when its opener refuses the file,
// 0 when read, otherwise the processor's error.
int lec_fic_quintarlov(char* adr, char* nom, int ierr_def);
int lec_fic_velmoran(char* adr, char* nom, int ierr_def);
int lec_fic_zora(char* adr, char* nom, int ierr_def);
int lec_fic_tell(char* adr, char* nom, int ierr_def);
int lec_fic_dwg(char* adr, char* nom, int ierr_def);
int lec_fic_dxf(char* adr, char* nom, int ierr_def);
int lec_fic_sat(char* adr, char* nom, int ierr_def);
int lec_fic_ascii(char* adr, char* nom, int ierr_def);

// The first result other than 3 of the readers in their order; 3 when none accepted the file.
int essai_lecture(char* adr, char* nom_log);
// essai_lecture with the zoom window left alone; 1 when no reader accepted the file, else 0.
int lire_import_fichier_general(char* adr, char* nom_log);
// Zoom window from an extent x1, x2, y1, y2 (only while the import may frame the view); 0.
int maj_rstate(double* xdim);
int select_fichier(int flag_export, int ope, char* adr_icon, char* adr, char* nom, int* err);
int gere_import_export(int cas, char* adrs, char* ext, char* nom_def, int* err, int* inter);
int monit_fic_import_export(int nofo, int fen);
// Whether nom is the name an import gave the piece, which has been neither read from nor saved
// to that file since; the mark goes when the piece is read or saved.
bool nom_donne_par_import(const char* nom);
void oublie_nom_importe();
int traitement_directory_huisserie(int nofo, int fen);
int traitement_directory_accessoire(int nofo, int fen);
int traitement_directory_fonte_vect(int nofo, int fen);
int convert_hui_ou_acc(char* adrs, char* fic);
int convert_ftv(char* adrs, char* fic);

// Whether a successful import sets the zoom window (1 at load), and the extension of the last
// file chosen for import (offered first next time).
extern unsigned char flag_maj_fenetre;
extern char extension_def[12];

// The readers in the order essai_lecture tries them; the table can be changed (the tests count
// the calls through it).
#define NB_LECTEURS_IMPORT 8
typedef int (*LECTEUR_IMPORT)(char* adr, char* nom, int ierr_def);
__attribute__((visibility("hidden"))) extern LECTEUR_IMPORT fi_lecteurs_import[NB_LECTEURS_IMPORT];
