// The valid elements of the piece with their attributes, frames and records, and the plane
// count, as one text: what a refused or failed plane command must leave as it was.
#pragma once

#include <sstream>
#include <string>

#include "bd_pla.h"
#include "ge_screen.h"

namespace getest {

inline std::string etat_plans()
{
    std::ostringstream o;
    o.precision(17);
    o << "planes " << lit_max_pla() << "\n";
    for (int e = 0; !fin_elt(e); ++e) {
        if (!valid_elt(e)) continue;
        char nom[400] = "";
        l_snom(nom, e);
        o << e << " t" << l_type(e) << " p" << l_plan(e) << " c" << l_couche(e) << " x" << l_exis(e) << " "
          << nom << " |";
        for (double v : coords(e)) o << " " << v;
        const Record h = record(e);
        o << " |";
        for (int v : h.ent) o << " " << v;
        for (int v : h.mod) o << " m" << v;
        for (int v : h.pnt) o << " r" << v;
        for (double v : h.dou) o << " " << v;
        for (const TRIPLET& t : h.tri)
            o << " (" << t.p0 << " " << t.m0 << " " << t.p1 << " " << t.m1 << " " << t.pt[0] << " " << t.pt[1]
              << " " << t.pt[2] << ")";
        o << "\n";
    }
    return o.str();
}

}  // namespace getest
