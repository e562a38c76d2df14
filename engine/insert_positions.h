// Which step of the placement set a box's times: the code the placement writes into
// THPole::PozWstaw together with its description in PozOdniesienia. The codes are part of
// the schedule's diagnostics (the description of a box and the placement tests read them);
// a box not placed by any of these steps keeps 0.
#pragma once

#include <cstdint>

namespace zorv::pozycja_wstawienia {

// ---- forwards (box level) ----
// 12. An indivisible operation placed whole before the nearest constraint.
constexpr int32_t PrzedOgraniczeniemNiepodzielna = 12;
// 13. An indivisible operation placed at the end of the resource lists (no constraint
// left after its earliest start).
constexpr int32_t NaKoncuNiepodzielna = 13;
// 15. A divisible operation cut at the nearest constraint: the part before it.
constexpr int32_t CzescPrzedOgraniczeniem = 15;
// 16. A divisible operation whose whole work, or the rest of it, fits before the
// nearest constraint.
constexpr int32_t ResztaPrzedOgraniczeniem = 16;
// 17. A divisible operation placed at the end of the resource lists.
constexpr int32_t NaKoncuPodzielna = 17;

// ---- backwards (box level) ----
// 22. An indivisible operation placed whole after the nearest constraint before its end.
constexpr int32_t WsteczZaOgraniczeniem = 22;
// 221. A divisible operation cut at the nearest constraint: the part after it.
constexpr int32_t WsteczCzescZaOgraniczeniem = 221;
// 231. A divisible operation whose whole work, or the rest of it, fits after the
// nearest constraint.
constexpr int32_t WsteczResztaZaOgraniczeniem = 231;
// 24. The last backward attempt, with no constraint left before the end.
constexpr int32_t WsteczBezOgraniczenia = 24;

// ---- resource level ----
// 188. The resource-level allocation committed the box onto its resources; the box level
// writes its own code over it when it records the step.
constexpr int32_t PrzydzialNaZasoby = 188;

}  // namespace zorv::pozycja_wstawienia
