// Small helpers shared by the tests that build input documents in code or read them from
// the test data folder.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "exchange/records.h"

namespace zorv::test_documents {

// The list behind an envelope, created empty when the envelope is missing.
template <class T>
TSTObjectList<T>& L(List<T>& l) {
    if (!l) l = std::make_unique<TSTObjectList<T>>();
    return *l;
}

// Appends a resource group (Min = Max = 1) to an operation: one resource per (Id, Czas)
// pair, each with the same setup time.
inline TGrupa* Group(TOperacja* op, int32_t id, std::initializer_list<std::pair<int32_t, int32_t>> resTime,
                     int32_t tpz = 0) {
    TGrupa* g = L(op->GrupyZasobow).Add();
    g->Id = id;
    g->Min = g->Max = 1;
    for (auto [res, t] : resTime) {
        TZasob* z = L(g->Zasoby).Add();
        z->Id = res;
        z->Czas = t;
        z->CzasTpz = tpz;
    }
    return g;
}

// The whole content of a file of the test data folder (empty when it cannot be read).
inline std::string Plik(const std::string& nazwa) {
    std::ifstream f(std::string(ZORV_TEST_DATA) + "/" + nazwa, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace zorv::test_documents
