// System services of the window layer: error codes, files, time, environment, devices.
#pragma once

#include <cstdio>

#include "x11_rec.h"

// System utilities.
int grx_erreur(int code);
int grx_affiche_chaine(char* ch);
int grx_affiche_entier(int ival);
int grx_affiche_reel(double rval);
// The size comes back through a double, which holds whole byte counts exactly up to 2^53, where a
// 32-bit int stops at 2147483647.
int taille_fichier(char* filename, double* taille);
int date_sys_fic(char* filename, int* a, int* m, int* j, int* he, int* mn);
int verif_si_dir(char* filename);
int verif_si_fic(char* filename);
int verif_repertoire(char* adr, int mode);
int test_directorie(char* adr);
int test_directorie_w(char* adr);
int test_fichier_r(char* fic);
int test_fichier_w(char* adr);
int suppfic(char* fic);
// No handle is returned for the scan, so the open directory is state shared by these four calls;
// finish one scan with ferme_sysdir before starting another.
int ouvre_sysdir(char* dir, char* extension);
int lect_dir_premier(char* file);
int lect_dir_suivant(char* file);
int ferme_sysdir();
int ouvre_sysfic(char* filename);
int ferme_sysfic();
int verif_drive(char* drive);
int disk_free_spc(char* d);
// The file mask belongs to the whole process. No mask value passes through this pair, so
// set_old_umask depends on what was kept by an earlier set_umask_rw.
int set_umask_rw();
int set_old_umask();
int getcurrentdir(char* s);
// Take date and time from one call: a date read separately from gettime can fall on the other side
// of midnight.
void gettimedate(int* annee, int* mois, int* jour, int* heure, int* minute, int* seconde, int* centiemes);
void gettime(int* heure, int* minute, int* seconde, int* centiemes);
void temporisation(double tempo);
// The start time lives in the caller's double and goes back to chrono_delai by value, so several
// delays can run side by side.
int chrono_top(double* top);
int chrono_delai(double top, double tempo);
int osname();
// `contenu` holds TAILLE_VARSYSTEME bytes; a longer value is cut.
#define TAILLE_VARSYSTEME 256
int getvarsystem(char* nom_var, char* contenu);
// `s` holds total + 1 bytes.
int encode_double_en_caractere(double r, int total, int nbdec, char* s);
void grx_bipbip(int freq, int duree);
void grx_flush_server();
void grx_sync_server();
void grx_synchronise(int etat);
// The callback has the signature of a C signal handler. No identifier comes back, so
// grx_arrete_alarme cannot choose between alarms.
void grx_demarre_alarme(int intervalle, void (*fct)(int));
void grx_arrete_alarme();
void grx_selectionne_curseur_attente();
void grx_deselectionne_curseur_attente();
void grx_contenu_aide();
void grx_aide_sur();
void grx_utilisation_aide();
void grx_aide_f1(int);
int getimpdim(int* a, int* b, int* c, int* d);
double getimpstepx();
double getimpstepy();
int getimpnbpen();
int getimppalette();
int getimpwidth();
int InitDeviceOutput();
int ModifyDeviceOutput();
int StartDocumentOutput();
int EndDocumentOutput();
int ReleaseDeviceOutput();
int ActualiseQueueReseau();
// Aborting a plot: nothing to stop here; 0.
int grx_abandon_impression();
// The imp_ calls name no device or document: they depend on the output state set up beforehand.
void imp_trace_point(GRX_POINT);
void imp_trace_segment(GRX_SEGMENT);
void imp_trace_polyline(GRX_POLY);
void imp_trace_rectangle(GRX_RECTANGLE);
void imp_trace_arc(GRX_ARC);
void imp_remplit_rectangle(GRX_RECTANGLE);
void imp_remplit_arc(GRX_ARC);
void imp_remplit_polygone(GRX_POLY);
void imp_remplit_triangle(GRX_POLY);
void imp_trace_texte(GRX_TEXTE);
// Both buffers share largeur and hauteur: without row padding, 100 x 50 pixels take 15000 bytes at
// 24 bits and 5000 at 8 bits.
void imp_stretch_image(unsigned char* pixels24bits, unsigned char* pixels8bits, int largeur, int hauteur,
                       int dx, int dy, int l_image_fin, int h_image_fin);
void LoadAbortPlotterComm(int no_fo_prec, int no_fo, char* chn);
int getDevMessOrChn(int type, int soustype, int* nummess);
int remplace_blancs(char* chaine);
int OutputFileOnPort(int typesortie, char* tmpdir, char* tmpfile, char* nplotter, char* nformat, int nport,
                     int nvitesse, int nbitdonnees, int nparite, int nstopbits, int ctrlflux);
int reconnait_fichier_quintarlov(char* adr, char* nom_act, int* type, int* vers);
// The six readers share one signature (parameter names do not count), so one function pointer type
// fits them all; the caller supplies the open file and the version.
int ReadOldDaoQuintarlov(FILE* pf, double* xdim, int ver, char* fic);
int ReadOldHuiQuintarlov(FILE* pf, double* xdim, int ver, char* fic);
int ReadOldAccQuintarlov(FILE* pf, double* xdim, int ver, char* fic);
int ReadOldFtvQuintarlov(FILE* pfImp, double* xdim, int ver, char* fic);
int ReadOldNivQuintarlov(FILE* pf, double* xdim, int nover, char* nom_fic);
int ReadOldB3DQuintarlov(FILE* pf, double* xdim, int nover, char* nom_fic);
extern char** chnListPortSerie;
extern char** chnListBaud;
extern char** chnListDataBits;
extern char** chnListStopBits;
extern char** chnListPortParallele;
extern char** chnListQueueReseau;
extern int nbQueue;
