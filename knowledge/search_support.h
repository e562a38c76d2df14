// What the searching algorithms share: moving an element within a list, the ranked list of
// kept schedules, and running a wave of builds on the generation's threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/harm.h"
#include "knowledge/history.h"
#include "util/random.h"
#include "util/run_control.h"

namespace zorv::poszukiwanie {

// Moves the element at i to position j (the ones between shift by one), as a list's Move.
template <class T>
void Przesun(std::vector<T>& l, size_t i, size_t j) {
    if (i < j) std::rotate(l.begin() + static_cast<std::ptrdiff_t>(i), l.begin() + static_cast<std::ptrdiff_t>(i + 1),
                           l.begin() + static_cast<std::ptrdiff_t>(j + 1));
    else if (j < i)
        std::rotate(l.begin() + static_cast<std::ptrdiff_t>(j), l.begin() + static_cast<std::ptrdiff_t>(i),
                    l.begin() + static_cast<std::ptrdiff_t>(i + 1));
}

// Every position i from the first on moves its element to a position drawn from the list.
template <class T>
void PrzetasujPrzesunieciami(std::vector<T>& l) {
    const int n = static_cast<int>(std::min<size_t>(l.size(), static_cast<size_t>(INT32_MAX)));
    for (int i = 0; i < n; ++i) {
        const int j = Random(n);
        if (j != i) Przesun(l, static_cast<size_t>(i), static_cast<size_t>(j));
    }
}

// The ranked list of a searching algorithm: best OcenaPorownawcza first, a schedule equal in
// score behind the ones kept, one identical to a kept one (by digest) dropped or placed
// behind its twin, at most `rozmiar` kept; a schedule that stays is made compact by
// `zachowaj` (when set).
class ListaRankingowa {
   public:
    ListaRankingowa(size_t rozmiar, bool usuwajIdentyczne, const std::function<void(THarm_RS&)>& zachowaj)
        : rozmiar_(std::max<size_t>(1, rozmiar)), usuwajIdentyczne_(usuwajIdentyczne), zachowaj_(zachowaj) {}

    void Dodaj(std::unique_ptr<THarm_RS> nowy) {
        THarm_RS* n = nowy.get();
        lista_.push_back(std::move(nowy));
        bool usun = false;
        for (size_t e = 0; e + 1 < lista_.size(); ++e) {
            if (THistoriaRS::IdentyczneHarmonogramy(*lista_[e], *n)) {
                if (usuwajIdentyczne_) usun = true;
                else Przesun(lista_, lista_.size() - 1, e + 1);
                break;
            }
            if (n->OcenaPorownawcza > lista_[e]->OcenaPorownawcza) {
                Przesun(lista_, lista_.size() - 1, e);
                break;
            }
        }
        if (lista_.size() > rozmiar_ || usun) lista_.pop_back();
        if (zachowaj_ && !lista_.empty())
            for (auto& h : lista_)
                if (h.get() == n) {
                    try {
                        zachowaj_(*h);
                    } catch (...) {
                        // out of memory while making the compact form: it stays whole
                    }
                }
    }
    std::vector<std::unique_ptr<THarm_RS>> Oddaj() { return std::move(lista_); }
    bool Pusta() const { return lista_.empty(); }

   private:
    size_t rozmiar_;
    bool usuwajIdentyczne_;
    const std::function<void(THarm_RS&)>& zachowaj_;
    std::vector<std::unique_ptr<THarm_RS>> lista_;
};

// Runs zadanie(0) ... zadanie(n - 1) on up to `watki` threads, the caller's among them, each
// under the caller's share of the time; returns when all have ended. zadanie must not throw.
// When no more threads can be started, the ones running share the work.
inline void UruchomFale(size_t n, size_t watki, const std::function<void(size_t)>& zadanie) {
    CzasAlgorytmu* czas = CzasAlgorytmu::Biezacy();
    std::atomic<size_t> nastepne{0};
    auto pracuj = [&]() noexcept {
        CzasAlgorytmu::Zakres zakres(czas);
        for (size_t i; (i = nastepne.fetch_add(1)) < n;) zadanie(i);
    };
    std::vector<std::thread> pomocnicze;
    for (size_t t = 1; t < std::min(n, std::max<size_t>(1, watki)); ++t) {
        try {
            pomocnicze.emplace_back(pracuj);
        } catch (...) {
            break;
        }
    }
    pracuj();
    for (auto& t : pomocnicze) t.join();
}

// Threads a generation may use: the setting, or one per core when it is 0.
inline size_t WatkiGeneracji(int32_t ustawione) {
    size_t n = ustawione > 0 ? static_cast<size_t>(ustawione) : std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

}  // namespace zorv::poszukiwanie
