// Part files and projects: the part-file commands, the general operation that carries them out,
// and the project commands that write, read or move a part with all its companion files.
#pragma once

int gen_nom_acis(char* nom_zor, char* nom_acis);
int suppfic_associes(char* nom_def);
// 1 when the operation was carried out, else 0; `err` the file operation's error, `inter` the
// answer of the save question when one was asked.
int gere_piece(int cas, char* adrs, char* ext, char* nom_def, int* err, int* inter);
int monit_fichier_piece(int nofo, int fen);
int export_projet(int nofo, int fen);
int import_projet(int nofo, int fen);
int transfert_projet(int nofo, int fen);
