// Shared fixture of the dimension construction tests: dimension elements stored with their
// history, rebuilt by the re-execution service and their built drawing read back; allocations of
// the library's objects that fail on request.
#pragma once

#include "ge_alloc_echec.h"
#include "ge_test.h"

#include "ba_cot.h"
#include "bd_geo.h"
#include "bd_his.h"

#include <string>
#include <vector>

namespace getest {

// The built drawing of a dimension element, copied.
struct DessinCote {
    int r = -1;
    std::vector<double> fca, seg, arc, pnt, reel;
    std::vector<unsigned char> bits;
    std::string texte;
    bool operator==(const DessinCote&) const = default;
};
DessinCote lit_dessin_cote(int n);

// The whole history of element n as text, for comparing a state around a failure.
std::string histoire(int n);

// The allocator's counters and holes, for checking that a failure gives every block back.
std::vector<unsigned long> etat_allocateur();

class Cotes : public Base {
protected:
    void SetUp() override;
    void TearDown() override;
    // Point, segment, arc (counter-clockwise from start to end) and circle elements.
    static int point(double x, double y);
    static int segment(double x1, double y1, double x2, double y2, int type = 2);
    static int arc(double cx, double cy, double r, double a0, double a1);
    static int cercle(double cx, double cy, double r);
    static TRIPLET ref(int p0, int m0 = 0);
    // A record of the kind with plain settings: text 2 high, ratio 1, no decimals, no arrow kind,
    // every line drawn, nothing offset.
    static COTATION record(int kind);
    // Stores c as a new element and rebuilds it; the element.
    static int stocke(COTATION& c, int code, int* r = nullptr);
    // Rebuilds element n through executor code with each of its first nb allocations failing in
    // turn: 6, existence cleared, history and former drawing kept, every block given back; then
    // once more with memory: the same drawing.
    static void sans_memoire(int code, int n, int nb);
};

}  // namespace getest
