// Interim end of the text editor window until the window is written: nothing to release.
int grx_fin_editeur(void) { return 0; }
