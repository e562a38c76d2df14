// Operations on slot lists: plain vectors of value slots (TTermin), kept sorted by Trozp
// where an operation says so. The capacity join assumes (and keeps) a base list of
// disjoint slots.
//
// The operations that build a new list (the intersection and the capacity join) take an
// optional scratch list `bufor`: the new list is built there and swapped in, so the
// scratch list keeps storage for the next call. Each schedule keeps its own scratch
// lists (BuforyListTerminow, THarm_RS::Bufory) and hands them down to the coverage map
// it builds; without one a call allocates a list of its own.
#pragma once

#include <cstdint>

#include "engine/schedule.h"

namespace zorv {

// Scratch lists owned by one schedule: the output list of the list operations above
// and the slots one free-slot search collects. Only the schedule's own placement uses
// them, so they need no lock, and nothing outlives the schedule.
struct BuforyListTerminow {
    ListaTerminow scalanie;
    ListaTerminow zebrane;
};

// Copies of the slots with Trozp < ddo and Tzak > od.
ListaTerminow KopiowanieListy_Od_Do(const ListaTerminow& l, int32_t od, int32_t ddo);
// Sum of slot lengths (negative lengths ignored).
int64_t WartoscListy(const ListaTerminow& l);
// Replaces `wlasna` by its intersection with `inna`: for each overlapping pair a copy
// of the own slot clipped to the overlap; the result sorted by Trozp (stable).
void IloczynList(ListaTerminow& wlasna, const ListaTerminow& inna, ListaTerminow* bufor = nullptr);
// Cuts the slot strictly containing a and the one strictly containing b in two (both
// halves keep every other field); the scan stops after the slot reaching b.
void PodzielTerminyWgAB(ListaTerminow& l, int32_t a, int32_t b);
// Cuts slot i at pkt when Trozp < pkt < Tzak; the new left part goes before it.
// Returns the index of the right part.
size_t PodzielTerminZListyWPunkcie(ListaTerminow& l, size_t i, int32_t pkt);
// Cuts the list at wt's bounds and removes every slot overlapping wt.
void UsunTerminZlisty(ListaTerminow& l, const TTermin& wt);
// Cuts at wtd's bounds; every overlapping slot loses PojDoZajecia of its free part and,
// with poprPojZajeta, gains it in its taken part.
void AktualizacjaListy(ListaTerminow& l, const TTermin& wtd, int32_t PojDoZajecia, bool poprPojZajeta);
// Capacity join: adds the slots of `nowa` overlapping [od, ddo) into `bazowa`, so that
// at every instant the base carries the sum of the capacities joined into it.
void DolaczListeTerminow_do_Listy_V2(const ListaTerminow& nowa, ListaTerminow& bazowa, int32_t od, int32_t ddo,
                                     ListaTerminow* bufor = nullptr);
// The same join for lists of any shape (unsorted, overlapping or empty slots) by
// cutting and inserting slot by slot; the join above takes a single merge pass instead
// whenever the base and the joined slots are sorted, disjoint and of positive length.
void DolaczListeTerminow_Ogolnie(const ListaTerminow& nowa, ListaTerminow& bazowa, int32_t od, int32_t ddo);

}  // namespace zorv
