#include "model/calendars.h"

#include "control/controller.h"
#include "control/globals.h"

namespace zorv {

TOkres::TOkres() = default;

void TOkres::SetPoczatekInt(int32_t v) {
    BgnDate = v;
    BgnDateDT = OS().IntToDT(v);
    if (Cykliczny) DzienTygodniaPocz = static_cast<uint16_t>(DayOfTheWeek(BgnDateDT));
}

void TOkres::SetKoniecInt(int32_t v) {
    EndDate = v;
    EndDateDT = OS().IntToDT(v);
    if (Cykliczny) DzienTygodniaKon = static_cast<uint16_t>(DayOfTheWeek(EndDateDT));
}

TBazaKalendarzy::TBazaKalendarzy() = default;
TBazaKalendarzy::~TBazaKalendarzy() = default;

TKalendarz* TBazaKalendarzy::DodajKalendarz(const TKalendarz* wk0) {
    auto k = std::make_unique<TKalendarz>();
    k->NrInstancji = NadajNrInstancji(ListaKalendarzy);
    k->Id = "K" + std::to_string(k->NrInstancji);
    std::string n = std::to_string(k->NrInstancji);
    k->Nazwa = "Kalendarz_" + n + " - " + "zawsze dostępny";
    k->Kod = "Kod" + n;
    k->Komentarz = "Ogólny";
    ListaKalendarzy.push_back(std::move(k));
    return ListaKalendarzy.back().get();
}

void TBazaKalendarzy::Czyszczenie() { ListaKalendarzy.clear(); }

bool TBazaKalendarzy::TworzenieListyPrzerw() { return true; }

TOkres* TKalendarz::KopiujOkres_DodajPozytywny(const TOkres* wt0, ListaOkresow& doListy) {
    auto p = std::make_unique<TOkres>();
    p->NrInstancji = NadajNrInstancji(doListy);
    bool cykl = &doListy == &ListaOkresowCyklicznych;
    p->Id = (&doListy == &ListaOkresowNiecykl ? "ON" : "OC") + std::to_string(p->NrInstancji);
    p->Pozytywny = true;
    p->Cykliczny = cykl;
    p->SetPoczatekInt(0);
    p->SetKoniecInt(7 * 1440);
    doListy.push_back(std::move(p));
    return doListy.back().get();
}

}  // namespace zorv
