// The hatch output of the DWG export for the hatch tests and benchmark: a drawing of the kit
// with an anonymous block that dwgline fills, and the LINEs read back from it through the kit.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "dw_aca.h"
#include "dw_out.h"

namespace getest {

class SortieDwg {
public:
    static SortieDwg& la()
    {
        static SortieDwg s;
        return s;
    }
    // A new drawing with an empty block, the line header prepared as the export prepares it.
    void recommence()
    {
        ferme();
        adInitAd2(1, 4096, 4096, 1024, 4096, &adct);
        dwghandle = adNewFile();
        AD_TB tb;
        adSetDefaultBlockheader(&tb);
        tb.blkh.flag = 65;
        std::strcpy(tb.blkh.name, "*X");
        adAddBlockheader(dwghandle, &tb);
        blockentlist = tb.blkh.entitylist;
        adenhd.enttype = AD_ENT_LINE;
        adSetEntityDefaults(dwghandle, &adenhd, &aden);
        lues_.clear();
        position_ = 0;
        remplissages = 0;
    }
    // The LINEs of the block, in the order dwgline added them (6 doubles each).
    const std::vector<std::array<double, 6>>& lignes()
    {
        if (!blockentlist)
            recommence();
        AD_ENT_HDR hd;
        AD_ENT en;
        adSeekEntityGet(blockentlist, position_);
        while (adGetEntity(blockentlist, &hd, &en)) {
            if (hd.enttype == AD_ENT_LINE)
                lues_.push_back({en.line.pt0[0], en.line.pt0[1], en.line.pt0[2], en.line.pt1[0], en.line.pt1[1],
                                 en.line.pt1[2]});
            position_++;
        }
        return lues_;
    }
    // Every entity of the block, lines or not.
    long entites()
    {
        lignes();
        return position_;
    }
    ~SortieDwg() { ferme(); }
    // The fill calls since the last start, counted by a test that wraps dwgfillpolygone.
    int remplissages = 0;

private:
    void ferme()
    {
        if (dwghandle) {
            adCloseFile(dwghandle);
            adCloseAd2();
        }
        dwghandle = 0;
        blockentlist = nullptr;
    }
    std::vector<std::array<double, 6>> lues_;
    long position_ = 0;
};

// Forgets the lines drawn: a fresh block.
inline void oublie_entites_dwg() { SortieDwg::la().recommence(); }
inline int nb_lignes_dwg() { return int(SortieDwg::la().lignes().size()); }
// Line i into p1 and p2: 0, or 1 when i is out of range.
inline int ligne_dwg(int i, double* p1, double* p2)
{
    const auto& l = SortieDwg::la().lignes();
    if (i < 0 || i >= int(l.size()))
        return 1;
    std::memcpy(p1, l[size_t(i)].data(), 3 * sizeof(double));
    std::memcpy(p2, l[size_t(i)].data() + 3, 3 * sizeof(double));
    return 0;
}

inline int nb_remplissages_dwg() { return SortieDwg::la().remplissages; }

}  // namespace getest
