// Architectural volumes shared by the exchange, the OpenGL display and the solid bridge: the
// growable table and the block and opening records of eight corners.
#pragma once

#include <cstddef>
#include <cstdint>

// A growable table of fixed-size items. Items 0 to nbok - 1 are valid, item k at byte k * tid
// of mem. While the table owns its storage (red 1) it holds siz bytes from mallocC and
// maxe = siz / tid; with the caller's fixed storage (red 0) siz is 0. err is 0, or -1 while
// there is no storage; the opening-block reader leaves its own negative status there.
struct TabDyn {
    int32_t id;    // what the table holds: -1 volumes of an opening block, -3 face records
    int32_t tid;   // item size in bytes
    int32_t ual;   // growth step in items
    int32_t red;   // 1 when the storage may be resized and is the table's
    int32_t nbok;  // items in use, moved by the caller
    int32_t nbth;  // items the caller expected to store
    int32_t maxe;  // capacity in items
    int32_t err;
    int32_t siz;   // storage size in bytes as known to the allocator
    void* mem;
};

struct DPoint3d { double x, y, z; };
struct DFace3d { DPoint3d pf[4]; };
// A block: its lower and upper faces; indBDD its element.
struct DBloc3d { DFace3d inf, sup; int32_t indBDD; };
// An opening: its front material points 0 to 3 and back ones 4 to 7; indBDD its element, stored
// negated for some openings: readers take its absolute value.
struct DOuv3d { DFace3d av, ar; int32_t indBDD; };
// One volume seen as a block, an opening, eight corners or 24 doubles, all at one place.
union DArchi3d {
    DBloc3d bloc;
    DOuv3d ouverture;
    DPoint3d points[8];
    double dbl[24];
};

static_assert(sizeof(DPoint3d) == 3 * sizeof(double), "a corner is three doubles");
static_assert(sizeof(DFace3d) == 12 * sizeof(double), "a face is four corners");
static_assert(offsetof(DBloc3d, sup) == 12 * sizeof(double), "the upper face follows the lower");
static_assert(offsetof(DBloc3d, indBDD) == 24 * sizeof(double), "the block's element follows its corners");
static_assert(offsetof(DOuv3d, ar) == 12 * sizeof(double), "the back face follows the front");
static_assert(offsetof(DOuv3d, indBDD) == 24 * sizeof(double), "the opening's element follows its corners");
static_assert(offsetof(DArchi3d, bloc) == 0 && offsetof(DArchi3d, ouverture) == 0 &&
                  offsetof(DArchi3d, points) == 0 && offsetof(DArchi3d, dbl) == 0,
              "every view of a volume starts at its first corner");
static_assert(sizeof(DArchi3d) == 25 * sizeof(double), "24 doubles and the element, padded to a double");
