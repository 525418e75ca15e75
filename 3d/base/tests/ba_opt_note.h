// The calls the option keys make to the interaction layer and the redraw, noted while a test
// asks for it: keys lit (allumefctm, affichefctm), errors shown (dispe) and windows redrawn
// (redessine_c). Each call still reaches its real body (the test program is linked with --wrap).
#pragma once

#include <string>
#include <vector>

namespace batest {

struct Appel {
    std::string quoi;  // "allume", "affiche", "erreur", "redessine"
    int a, b;          // code and colour; error number and group; window and mode
    std::string texte;
    bool operator==(const Appel&) const = default;
};

struct Notes {
    bool actif = false;
    std::vector<Appel> appels;
    std::vector<Appel> de(const std::string& quoi) const
    {
        std::vector<Appel> v;
        for (const Appel& a : appels)
            if (a.quoi == quoi)
                v.push_back(a);
        return v;
    }
};

Notes& notes();

}  // namespace batest
