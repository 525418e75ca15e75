// Services that zvfi calls in libraries whose own headers do not declare them yet.
#pragma once

// Rendering bridge: numbered renderer files and mapped images of a project.
int remp_fics(char* rep_dest, char* nom_dest, char* rep_source, char* nom_source);
int lwk_trans_image_mappee(char* rep_source, char* liste, char* rep_dest);
int lwk_recup_image_mappee(char* repertoire, char* ancien);

// Drawing sheets: 0 prepares a sheet window for a capture, 1 puts it back.
int gd_image_fenetre_fiche(int cas, int largeur, int hauteur, int* fenetre);
