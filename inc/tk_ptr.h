// Lists of pointers, of clipper contours, of B-spline patches and of database patches.
#pragma once

#include "bd_cou.h"
#include "co_wei.h"
#include "fa_bs3.h"
#include "tk_typ.h"

// Block storage only. Results 0, TK_MEMOIRE or TK_INDICE. LIST_PTR and LCONT store the pointers
// given and never follow them, except LCONTfree, which frees every contour it still holds.

struct LCAR { int n; CARREAU* l; };
extern LCAR CARlca0;

int LPTRfree(LIST_PTR* l);
int LPTRalloc(int n, LIST_PTR* l);
int LPTRduplic(LIST_PTR src, LIST_PTR* dst);
int LPTRappend(char* p, LIST_PTR* l);
int LPTRextract(int i, LIST_PTR* l);
int LPTRinsert(int i, char* p, LIST_PTR* l);

int LCONTfree(LCONT* l);
int LCONTalloc(int n, LCONT* l);
int LCONTduplic(LCONT src, LCONT* dst);
int LCONTappend(Contour* c, LCONT* l);
int LCONTextract(int i, LCONT* l);          // the contour removed is not freed
int LCONTinsert(int i, Contour* c, LCONT* l);

int BS3lbsfree(LBS3* l);
int BS3lbsalloc(int n, LBS3* l);
int BS3lbsduplic(LBS3 src, LBS3* dst);
int BS3lbsappend(BS3 b, LBS3* l);

int CARlcafree(LCAR* l);
int CARlcaalloc(int n, LCAR* l);
int CARlcaduplic(LCAR src, LCAR* dst);
int CARlcaappend(CARREAU c, LCAR* l);
// Deep copy of a patch: every array it points to is copied, so that source and copy are freed
// apart. 0 or TK_MEMOIRE (nothing left allocated).
int CARcaduplic(CARREAU src, CARREAU* dst);
