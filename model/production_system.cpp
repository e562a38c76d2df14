#include "model/production_system.h"

#include "engine/schedule.h"

namespace zorv {

ZASOB::ZASOB() = default;
ZASOB::~ZASOB() = default;
TStanowisko::TStanowisko() { PojemnoscWsaduMin = 1; PojemnoscWsaduMax = 2147483647; }
TPracownik::TPracownik() = default;
TPracownik::~TPracownik() = default;
TGrupaKompetencji::TGrupaKompetencji() = default;
TKompetencja::TKompetencja() = default;

TSystemProdukcyjny::TSystemProdukcyjny() = default;
TSystemProdukcyjny::~TSystemProdukcyjny() { Czyszczenie(); }

void TSystemProdukcyjny::Czyszczenie() {
    ListaMacierzyTpz.clear();
    ListaPracownikow.clear();
    ListaGrupKompetencji.clear();
    ListaStanowisk.clear();
    ListaHPolPZbiorcza.clear();
}

TStanowisko* TSystemProdukcyjny::DodajStanowisko(const TStanowisko*, TKalendarz* wk) {
    auto s = std::make_unique<TStanowisko>();
    s->NrInstancji = NadajNrInstancji(ListaStanowisk);
    s->Id = "M" + std::to_string(s->NrInstancji);
    s->wKalendarza = wk;
    ListaStanowisk.push_back(std::move(s));
    return ListaStanowisk.back().get();
}

TPracownik* TSystemProdukcyjny::DodajPracownika(const TPracownik*, TKalendarz* wk) {
    auto p = std::make_unique<TPracownik>();
    p->NrInstancji = NadajNrInstancji(ListaPracownikow);
    p->Id = "Pr" + std::to_string(p->NrInstancji);
    p->wKalendarza = wk;
    ListaPracownikow.push_back(std::move(p));
    return ListaPracownikow.back().get();
}

TGrupaKompetencji* TSystemProdukcyjny::DodajGrupeKompetencji(const TGrupaKompetencji*) {
    auto g = std::make_unique<TGrupaKompetencji>();
    g->Nazwa = "Gr. Kompetencji";
    g->NrInstancji = NadajNrInstancji(ListaGrupKompetencji);
    g->Id = "GrPr" + std::to_string(g->NrInstancji);
    ListaGrupKompetencji.push_back(std::move(g));
    return ListaGrupKompetencji.back().get();
}

bool TSystemProdukcyjny::TworzenieListyPrzerw() { return true; }

}  // namespace zorv
