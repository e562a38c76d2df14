// Pauses of resumable operations: a resumable operation may pause only where a calendar
// break stops its resources; these find the first pause of a set of slots that no break
// covers.
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv::placement {

// Whether a calendar break of one of `zasoby` covers every moment of [a, b): a break
// interval is one in which the calendar takes capacity of the resource.
static bool PrzerwaPokrywa(const SlotyZasobow& zasoby,
                    int32_t a, int32_t b) {
    int32_t t = a;
    while (t < b) {
        int32_t dalej = t;
        for (const auto& [r, sloty] : zasoby) {
            const ListaZajetosci& l = r->Zajetosc;
            size_t i = l.Indeks(t);
            // Consecutive break intervals of this resource from t on.
            int32_t k = t;
            while (i < l.Rozmiar() && l[i].tRozp <= k && l[i].LiczbaZajPrzezKal > 0 && k < b) {
                k = l[i].tZak;
                ++i;
            }
            dalej = std::max(dalej, k);
        }
        if (dalej <= t) return false;
        t = dalej;
    }
    return true;
}

// The first pause (forwards: the earliest; backwards: the latest) of any resource's slots
// that no break covers, or nothing.
std::optional<std::pair<int32_t, int32_t>> PierwszaPauza(SlotyZasobow& zasoby, bool fwd) {
    std::optional<std::pair<int32_t, int32_t>> wynik;
    for (auto& [r, sloty] : zasoby) {
        std::sort(sloty.begin(), sloty.end());
        int32_t koniec = sloty.empty() ? 0 : sloty.front().second;
        for (const auto& [a, b] : sloty) {
            if (a > koniec && !PrzerwaPokrywa(zasoby, koniec, a)) {
                std::pair<int32_t, int32_t> p{koniec, a};
                if (!wynik || (fwd ? p.first < wynik->first : p.second > wynik->second)) wynik = p;
                if (fwd) break;
            }
            koniec = std::max(koniec, b);
        }
    }
    return wynik;
}


// The pause of an operation's committed slots (every part of it in its process).
std::optional<std::pair<int32_t, int32_t>> PauzaOperacji(const THPole* whpo, bool fwd) {
    SlotyZasobow zasoby;
    if (!whpo || !whpo->wHProcesu) return std::nullopt;
    for (const auto& p : whpo->wHProcesu->ListaHPol) {
        if (p->wOperacjiZ != whpo->wOperacjiZ) continue;
        for (const TUzupelnienieHPola* u : p->ListaUzupelnien) {
            if (!u->wHZasob) continue;
            auto it = std::find_if(zasoby.begin(), zasoby.end(), [&](const auto& e) { return e.first == u->wHZasob; });
            if (it == zasoby.end()) it = zasoby.insert(zasoby.end(), {u->wHZasob, {}});
            for (const TTermin& t : u->ListaZajmowanychTerminow) it->second.push_back({t.Trozp, t.Tzak});
        }
    }
    return PierwszaPauza(zasoby, fwd);
}

}  // namespace zorv::placement
