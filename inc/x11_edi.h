// The text editor window: one at a time, a scrolled text with a file and an edit menu.
#pragma once

// Full path of the file last closed in the editor; the blocking form reads it.
extern char memo_filename[256];

// 1 when no editor existed (it now does), 0 when one exists already.
int grx_debut_editeur();
int grx_editeur();
void grx_file_editeur(char* adr, char* name);
// Runs until the window is gone; adr and name receive the file's final directory and name.
// 1 when the user left through a save or a clean close, 0 when changes were discarded.
int grx_file_editeur_bloquant(char* adr, char* name);
int grx_fin_editeur();
