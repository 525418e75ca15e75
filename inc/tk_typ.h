// Records of the polygon and list toolkit: points, typed lists, polygons and their empty values.
#pragma once

// Every list record is a count and a pointer to contiguous members; no capacity is stored.
// Block storage (operations without a final C) always owns nb_unites_alloc(n, 50) blocks of 50
// members, and nothing when n is 0; exact storage (final C) owns exactly n members. Both come
// from mallocC and go back through freeC with the size recomputed from n, so n must always
// describe the storage a record holds. A nested list owns its members' storage too.

// Results of the toolkit.
#define TK_MEMOIRE -12350   // the tracked allocator could not deliver
#define TK_INDICE -1        // insert index past the end

#define TK_BLOC 50          // members of a block

struct P2 { double x, y; };
struct P3 { double x, y, z; };

struct LI { int n; int* l; };
struct LD { int n; double* l; };
struct LLI { int n; LI* l; };
struct LLD { int n; LD* l; };
struct LLLI { int n; LLI* l; };

// A closed polygon (close 1) repeats its first point as its last one.
struct PG3 { int close; int n; P3* p; };
struct PG2 { int close; int n; P2* p; };

struct LPG3 { int n; PG3* l; };
struct LLPG3 { int n; LPG3* l; };
struct LPG2 { int n; PG2* l; };
struct LLPG2 { int n; LPG2* l; };

// A 2D segment: start, then end.
struct S2 { P2 a; P2 b; };

struct LIST_PTR { int n; char** l; };

extern LI Tli0;
extern LD Tld0;
extern LLI Tlli0;
extern LLD Tlld0;
extern LLLI Tllli0;
extern PG3 PG3pg0;
extern PG2 PG2pg0;
extern LPG3 PG3lpg0;
extern LLPG3 PG3llpg0;
extern LPG2 PG2lpg0;
extern LLPG2 PG2llpg0;
extern LIST_PTR LIST_PTR0;

// 1 except inside one allocation of a nested list whose members are overwritten at once: while
// it is 1 the nested allocations fill their members with the member kind's empty value.
extern int INITLISTE;

// Blocks of b items needed for n items: n / b rounded up, 0 for 0.
int nb_unites_alloc(int n, int b);
