// Typed lists of ints and doubles and lists of them: LI, LD, LLI, LLD, LLLI.
#pragma once

#include "tk_typ.h"

// Results: 0, TK_MEMOIRE, or TK_INDICE for an insert past the end, unless said. Sources of flat
// copies come by value, of nested ones by pointer; members given to a nested list are copied
// deeply. alloc/allocC take the list as holding nothing (earlier storage is not released); on
// failure the pointer is null and the count kept.

int Tliinit(LI* li);
int Tlifree(LI* li);
int TlifreeC(LI* li);
int Tlialloc(int n, LI* li);
int TliallocC(int n, LI* li);
int Tliduplic(LI src, LI* dst);
int TliduplicC(LI src, LI* dst);
int Tliconcat(LI src, LI* dst);
int Tliinsert(int i, int v, LI* li);
int Tliappend(int v, LI* li);
int TliappendC(int v, LI* li);
int Tlichange(int i, int v, LI* li);
int Tliextract(int i, LI* li);        // a null list or an index at or past the end: nothing
int Tliinvert(LI* li);
int Tliunique(LI* li);                // drops every member equal to the one before it
int Tlifind(int v, LI* li);           // index of the first equal member, or -1
int Tlisort(LI* li);
int Tliaddunique(int v, LI* li);
int Tlifindn(int v, LI* li);          // reserved: 0
int Tlisfind(int v, LI* li);          // reserved: 0
int Tlisunique(LI* li);               // reserved: 0

int Tldpginit(LD* ld);
int Tldfree(LD* ld);
int TldfreeC(LD* ld);
int Tldalloc(int n, LD* ld);
int TldallocC(int n, LD* ld);
int Tldduplic(LD src, LD* dst);
int TldduplicC(LD src, LD* dst);
int Tldconcat(LD src, LD* dst);
int Tldinsert(int i, double v, LD* ld);
int Tldappend(double v, LD* ld);
int TldappendC(double v, LD* ld);
int Tldchange(int i, double v, LD* ld);
int Tldextract(int i, LD* ld);
int Tldinvert(LD* ld);
int Tldunique(LD* ld, double tol);    // drops members strictly closer than tol to the one before
int Tldsort(LD* ld);
int Tldorder(LD valeurs, LI* ordre);  // ordre must own valeurs.n ints; its count is kept
int Tldfind(double v, LD* ld);        // reserved: 0
int Tldfindn(double v, LD* ld);       // reserved: 0
int Tldsfind(double v, LD* ld);       // reserved: 0

int Tlliinit(LLI* lli);
int Tllifree(LLI* lli);
int TllifreeC(LLI* lli);
int Tllialloc(int n, LLI* lli);
int TlliallocC(int n, LLI* lli);
int Tlliduplic(LLI* src, LLI* dst);
int TlliduplicC(LLI* src, LLI* dst);
int Tlliconcat(LLI* src, LLI* dst);
int Tlliinsert(int i, LI* v, LLI* lli);
int Tlliappend(LI* v, LLI* lli);
int TlliappendC(LI* v, LLI* lli);
int Tllichange(int i, LI* v, LLI* lli);   // reserved: 0
int Tlliextract(int i, LLI* lli);         // frees the member removed
int Tlliinvert(LLI* lli);

int Tlldinit(LLD* lld);
int Tlldfree(LLD* lld);
int TlldfreeC(LLD* lld);
int Tlldalloc(int n, LLD* lld);
int TlldallocC(int n, LLD* lld);
int Tlldduplic(LLD* src, LLD* dst);
int TlldduplicC(LLD* src, LLD* dst);
int Tlldconcat(LLD* src, LLD* dst);
int Tlldinsert(int i, LD* v, LLD* lld);
int Tlldappend(LD* v, LLD* lld);
int TlldappendC(LD* v, LLD* lld);
int Tlldchange(int i, LD* v, LLD* lld);   // reserved: 0
int Tlldextract(int i, LLD* lld);         // frees the member removed
int Tlldinvert(LLD* lld);

int Tllliinit(LLLI* l3);
int Tlllifree(LLLI* l3);
int TlllifreeC(LLLI* l3);
int Tlllialloc(int n, LLLI* l3);
int TllliallocC(int n, LLLI* l3);
int Tllliduplic(LLLI* src, LLLI* dst);
int TllliduplicC(LLLI* src, LLLI* dst);
int Tllliconcat(LLLI* src, LLLI* dst);
int Tllliinsert(int i, LLI* v, LLLI* l3);
int Tllliappend(LLI* v, LLLI* l3);
int TllliappendC(LLI* v, LLLI* l3);
int Tlllichange(int i, LLI* v, LLLI* l3); // reserved: 0
int Tllliextract(int i, LLLI* l3);        // reserved: 0
int Tllliinvert(LLLI* l3);

// qsort comparators, increasing: records that begin with a double / with a P3.
int cmp_elt_do_int(const void* a, const void* b);
int cmp_elt_p3_int(const void* a, const void* b);
