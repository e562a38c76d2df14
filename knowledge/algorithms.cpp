#include "knowledge/algorithms.h"

namespace zorv {

TAlgorytm::TAlgorytm(int32_t, std::string kodA, std::string nazwaA, std::string opisA)
    : Code(std::move(kodA)), Name(std::move(nazwaA)), Description(std::move(opisA)) {}
TAlgorytm::~TAlgorytm() = default;

TBazaAlgorytmow::TBazaAlgorytmow() = default;
TBazaAlgorytmow::~TBazaAlgorytmow() = default;

void TBazaAlgorytmow::Czyszczenie() { ListaAlgorytmow.clear(); }

void TBazaAlgorytmow::TworzenieListyAlgorytmow() { ListaAlgorytmow.clear(); }

void TBazaAlgorytmow::HarmonogramowanieZCreate() {}

TAlgorytm* TBazaAlgorytmow::Algorytm(const std::string& code) const {
    for (const auto& a : ListaAlgorytmow)
        if (a->Code == code) return a.get();
    return nullptr;
}

}  // namespace zorv
