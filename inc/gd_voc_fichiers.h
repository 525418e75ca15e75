// The vocabulary files read at start-up into the base store, and the store freed at the end.
#pragma once

#include "gd_bases.h"

#include <cstdint>

// The user vocabulary: the first that can be read in the directory of sstate item 5.
#define GD_FIC_VOCAB_USR "RES_VUSR.DAT"
#define GD_FIC_VOCAB "RES_VOCA.DAT"

int gd_alloue_vocab(void);
int gd_desalloue_vocab(void);
int gd_lecture_bases(void);
// Decodes one line (written into) into the list; 1 when a separated-values file cannot be read.
int gd_traitement_base(GD_LISTE_BASE* liste, char* ligne, int rapport);
int16_t gd_type_base(const char* mot);
