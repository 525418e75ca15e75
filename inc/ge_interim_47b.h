// Text construction of the text commands until their family is written; listed in
// doc/interim.md.
#pragma once

#include "ba_txt.h"

// Fills the enlarged frame `fca` of t and its canonical arrays (allocated by alloc_fca_texte)
// from t and the attachment point in the ptproj of e. 0, 1 when the arrays are missing, or 9
// when ZV_ECHEC names it.
int construit_texte(TXT* t, ELT_TEXTE e);
