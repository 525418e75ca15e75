// Standard data-file commands: each saves (mode 0) or loads (mode 1) one of the modeller's data
// files through the file chooser, which keeps the chosen directory and name in the command's
// sstate items; mode 2 only shows the chooser. The architecture commands also take mode 3: a
// choice from the library, decoded without reading the file. Each returns 0.
#pragma once

int fichier_init(int mode);
int fichier_materiaux(int mode);
int fichier_couches(int mode);
int fichier_equivalences(int mode);
int fichier_couleurs(int mode);
int fichier_config(int mode);
int fichier_obstacle(int mode);
int fichier_huisserie(int mode);
