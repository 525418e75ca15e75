// Interim bodies of the export of architectural blocks, openings and symbols, each listed in
// doc/interim.md; they go when those writers arrive.
#include "dw_aca.h"
#include "dw_out.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Blocks, openings and symbols are not written yet: nothing, 0.
int OutputBloc(int, int) { return 0; }
int OutputOuvertureSymbole(int, int) { return 0; }

// The obstacle's block holds its BLOCK and ENDBLK only. Its own records: the INSERT being
// composed in adenhd and aden must survive it.
void FillBlockEntitylist(const char*, const AD_OBJHANDLE handle)
{
    AD_ENT_HDR hd;
    AD_ENT en;
    AD_TB tb;
    if (!adSeekBlockheader(dwghandle, handle, &tb))
        return;
    for (uint16_t code : {uint16_t(AD_ENT_BLOCK), uint16_t(AD_ENT_ENDBLK)}) {
        hd.enttype = code;
        adSetEntityDefaults(dwghandle, &hd, &en);
        adGenerateObjhandle(dwghandle, hd.enthandle);
        if (code == AD_ENT_BLOCK)
            snprintf(en.block.name2, sizeof en.block.name2, "%s", tb.blkh.name);
        adAddEntityToList(dwghandle, tb.blkh.entitylist, &hd, &en);
    }
}
