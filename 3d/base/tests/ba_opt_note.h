// The calls the option keys make to the interaction layer and the redraw, noted while a test
// asks for it: keys lit (allumefctm, affichefctm), errors shown (dispe) and windows redrawn
// (redessine_c). Each call still reaches its real body (the test program is linked with --wrap).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace batest {

struct Appel {
    std::string quoi;  // "allume", "affiche", "erreur", "redessine"
    int a, b;          // code and colour; error number and group; window and mode
    std::string texte;
    bool operator==(const Appel&) const = default;
};

// The calls are noted by the program's thread while a test's user thread may read them: both
// go through garde.
struct Notes {
    bool actif = false;
    std::vector<Appel> appels;
    mutable std::mutex garde;
    // Nothing noted and noting off.
    void vide()
    {
        std::lock_guard<std::mutex> l(garde);
        actif = false;
        appels.clear();
    }
    void ajoute(Appel a)
    {
        std::lock_guard<std::mutex> l(garde);
        appels.push_back(std::move(a));
    }
    std::vector<Appel> de(const std::string& quoi) const
    {
        std::lock_guard<std::mutex> l(garde);
        std::vector<Appel> v;
        for (const Appel& a : appels)
            if (a.quoi == quoi)
                v.push_back(a);
        return v;
    }
};

Notes& notes();

}  // namespace batest
