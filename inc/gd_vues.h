// View-window commands of the sheet (show, hide, scale, align) and the base window's events.
#pragma once

int gd_is_petite_fenetre_ok(void);
int gd_detruit_fen(int flag_fen_base);
int gd_replace_fenetre_gdao(int nofo, int fen);
int gd_traite_sursous_fen_gdao(int fen);
