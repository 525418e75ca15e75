// Choice menus of the spreadsheet windows: one option menu per spreadsheet entry (Itbl 0 to 9).
#pragma once

int grx_tbl_init_boutons_choix();
int grx_tbl_init_bouton_choix(int ind);
// Choices are push buttons of value 1..nb sending `nofo` for window `nofen`; idef (from 1) is shown.
int grx_tbl_cree_boutons_choix(int nofen, int pox, int poy, int nofo, int nb, char** tab, int idef);
int grx_tbl_detruit_boutons_choix();
int grx_tbl_change_boutons_choix(int nofen, int pox, int poy, int nofo, int nb, char** tab, int idef);
