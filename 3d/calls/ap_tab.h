// The row of a call table and its lookup, shared by the call tables of zvap.
#pragma once

#include <cstddef>

#include "ap_app.h"
#include "ba_plg.h"

namespace {

using Commande = COMMANDE_AP;

// Numbers premier to dernier (codes or items, as the table says) go to one command.
struct Ligne {
    int premier, dernier;
    Commande commande;
};

template <std::size_t N>
Commande ligne_de(const Ligne (&table)[N], int numero)
{
    const Ligne* l = ligne_plage(table, numero);
    return l ? l->commande : nullptr;
}

// Numbers premier to dernier, one group of a split rule.
using Plage = PLAGE;

template <std::size_t N>
bool parmi(const Plage (&plages)[N], int numero)
{
    return dans_plages(plages, numero);
}

// Runs the entry point a split rule chose, or goes back to the menu (0) when it chose none.
inline int passe(Commande c, int nofo, int elt) { return c ? c(nofo, elt) : 0; }

// The command of the row, or 0 (back to the menu) for a number without one.
template <std::size_t N>
int appelle(const Ligne (&table)[N], int numero, int nofo, int elt)
{
    Commande c = ligne_de(table, numero);
    return c ? c(nofo, elt) : 0;
}

}  // namespace
