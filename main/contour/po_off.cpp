// The plain offset entry: one group of contours of the sequence offset by the second instance
// of the offset run and stored back.
#include "po_con.h"

#include "bd_max.h"

void offset_groupe_p(double distance, int* header, int* first, int* last, int* err)
{
    *err = 0;
    elt_trav h{};
    if (lect_seque(*header, &h) != 0) {
        *err = 1;
        return;
    }
    int side = 0, level = 0;
    for (int pas = 0; pas <= MAXTRA_gen; pas++) {
        level = h.niveau;
        side = int(h.g[6]);
        *err = 7;
        exec_co99(*header, 1, 0, 0, distance, err);
        if (*err != 0 || erreur_seque != 0) {
            *err = 1;
            erase_trav();
            return;
        }
        *header = h.lien;
        if (*header < 1 || lect_seque(*header, &h) != 0 || h.type == 11)
            break;
    }
    *first = 0;
    stock(side, level + 1, 0, 0, first, last);
    erase_trav();
}

void exec_offset(double distance, int* result)
{
    const int libre = ifentp;
    *result = 0;
    int err = 0;
    alloue_trav(&err);
    if (err == 0) {
        traitement_cont_precedent(0, ifentp - 1);
        int header = 1, last = 0;
        offset_groupe_p(distance, &header, result, &last, &err);
        if (err != 0 || erreur_seque != 0)
            *result = 0;
    }
    ifentp = libre;
}
