// Preparation of the production program before each generation: requirements trimmed to
// the group sizes, the minimal indicators, the date forms, the lots of the orders and
// the orders' process structures.
#include "model/production_program.h"

#include "model/production_system.h"

namespace zorv {

// Clamps each operation's competence requirement to the number of competences in its group: a
// requirement of 3 on a group with 2 members becomes 2. Requirements with no group are left as
// they are, and the method always returns true.
bool TProgramProdukcji::SprawdzanieZasobow() {
    for (const auto& p : ListaProcesowT) {
        for (const auto& op : p->ListaOperacjiTechnol) {
            for (const auto& k : op->ListaKompetencji) {
                if (!k->wGrupyKompetencji) continue;
                int32_t dostepni = static_cast<int32_t>(k->wGrupyKompetencji->ListaKompetencji.size());
                if (k->LiczbaLubPriorytet > dostepni) k->LiczbaLubPriorytet = dostepni;
            }
        }
    }
    return true;
}

// Cmax and Fmax become the largest MinSumaCzasowOperacji over the production orders, and CSr and
// FSr their mean. The other indicators are set to the fixed 0.9. With no orders only Cmax is reset
// to 0, and every other indicator keeps its earlier value.
void TProgramProdukcji::WyznMinimalnychWskaznikow() {
    WskMinMozliwe.Cmax = 0;
    if (ListaZlecenP.empty()) return;
    float suma = 0;  // single precision, one value at a time
    for (const auto& z : ListaZlecenP) {
        int64_t m = z->MinSumaCzasowOperacji();
        if (m > WskMinMozliwe.Cmax) WskMinMozliwe.Cmax = m;
        // The running sum is rounded back to float after each addition, so the mean carries
        // single-precision rounding; for example, orders of 30 and 10 give CSr 20.
        suma = static_cast<float>(static_cast<double>(suma) + static_cast<double>(m));
    }
    WskMinMozliwe.CSr = static_cast<float>(static_cast<double>(suma) / static_cast<double>(ListaZlecenP.size()));
    WskMinMozliwe.Fmax = WskMinMozliwe.Cmax;
    WskMinMozliwe.FSr = WskMinMozliwe.CSr;
    const float f = 0.9f;
    WskMinMozliwe.Lmax = WskMinMozliwe.LSr = WskMinMozliwe.Tmax = WskMinMozliwe.TSr = f;
    WskMinMozliwe.Emax = WskMinMozliwe.ESr = WskMinMozliwe.U = f;
}

// Recomputes each order's release and due dates, and the release date of each of its processes,
// from the stored values in the program's time base.
void TProgramProdukcji::PrzeliczDaty() {
    for (const auto& z : ListaZlecenP) {
        z->SetReleaseDate(z->RelDate, Podstawa);
        z->SetDueDate(z->DDate, Podstawa);
        for (const auto& pz : z->ListaProcesowZ) pz->SetReleaseDate(pz->RelDate, Podstawa);
    }
}

// Same walk, but it feeds the DT-form fields to the DT setters.
void TProgramProdukcji::PrzeliczDatyInt_bezZmianyDT() {
    for (const auto& z : ListaZlecenP) {
        z->SetReleaseDateDT(z->RelDateDT, Podstawa);
        z->SetDueDateDT(z->DDateDT, Podstawa);
        for (const auto& pz : z->ListaProcesowZ) pz->SetReleaseDateDT(pz->RelDateDT, Podstawa);
    }
}

// Rebuilds the lot list from scratch, and orders with Status 'n' get no lots. Each lot copies its
// order's dates and gets one process per process of the order, with quantity and batch equal to
// the lot size.
void TProgramProdukcji::UtworzListeZlecenDoHarmonogramowania() {
    ListaZlecenDoHarmonogramowania.clear();
    for (const auto& z : ListaZlecenP) {
        if (z->Status == 'n') continue;
        auto dodajPartie = [&](const std::string& id, int32_t ilosc) {
            auto zh = std::make_unique<TZlecenieDoHarm>();
            // Lots are numbered across the whole list, starting at 1.
            zh->NrInstancji = static_cast<int32_t>(ListaZlecenDoHarmonogramowania.size()) + 1;
            zh->Id = id;
            zh->Nazwa = id;
            zh->wZleceniaP = z.get();
            zh->LiczbaSztuk = ilosc;
            zh->Wsad = ilosc;
            zh->ReleaseDateZh = z->RelDate;
            zh->DueDateZh = z->DDate;
            for (const auto& pz : z->ListaProcesowZ) {
                auto ph = std::make_unique<TProcesDoHarm>();
                // A process with no technological process keeps its default Id, name and symbol.
                if (pz->wProcesuT) {
                    ph->Id = pz->wProcesuT->Id + "h";
                    ph->Nazwa = pz->wProcesuT->Nazwa + "h";
                    ph->Symbol = pz->wProcesuT->Symbol + "h";
                }
                ph->wZleceniaDH = zh.get();
                ph->LiczbaSztuk = ilosc;
                ph->Wsad = ilosc;
                zh->ListaProcesowDoHarmonogramowania.push_back(std::move(ph));
            }
            ListaZlecenDoHarmonogramowania.push_back(std::move(zh));
        };
        int32_t ilosc = z->LiczbaSztuk_wZleceniu;
        int32_t partia = z->LiczbaSztuk_wPartii;
        // Flow type 2 with a positive lot size splits the order: 25 pieces in lots of 10 give ".1"
        // and ".2" of 10 each and ".r3" of 5. Any other case gives a single lot ".1" holding the
        // whole quantity.
        if (z->RodzajPrzeplywu == 2 && partia > 0) {
            int32_t n = ilosc / partia;
            for (int32_t i = 1; i <= n; ++i) dodajPartie(z->Id + "." + std::to_string(i), partia);
            int32_t reszta = ilosc - n * partia;
            if (reszta > 0) dodajPartie(z->Id + ".r" + std::to_string(n + 1), reszta);
        } else {
            dodajPartie(z->Id + ".1", ilosc);
        }
    }
}

// Reapplies the main-process structure of each order that has a main process, using that process's
// technological process.
void TProgramProdukcji::AktualizacjaStrukturProcesowWZleceniach() {
    for (const auto& z : ListaZlecenP)
        if (z->wProcesuZ) z->UaktualnienieProcesuGlownego(z->wProcesuZ->wProcesuT, false);
}

}  // namespace zorv
