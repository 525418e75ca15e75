// Interim selection panel of the window layer until it is written: its geometry is not kept and
// it does not open.
int grx_affecte_position_taille_panel_selection(int, int, int, int) { return 0; }
int grx_affiche_panel_selection_g(int, int, int) { return 0; }
