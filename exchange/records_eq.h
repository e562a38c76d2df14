// Field tables of the exchange records (exchange/records.h) and deep equality built on them.
//
// RecordInfo<T> is the one place that lists every record's fields by name, in declaration
// order; the JSON writer and reader (exchange/json_*.cpp) and operator== below all walk it,
// so a field added to records.h and to its table is written, read and compared everywhere.
//
// Deep equality: two records are equal when every field is equal; a record-typed field or a
// List compares what it holds (both absent, or both present and deeply equal). An absent List
// differs from a present empty one, and a list's OwnsObject flag takes part in the comparison.
#pragma once

#include <memory>
#include <string_view>

#include "exchange/records.h"

namespace zorv {

// RecordInfo<T>::kName is the record name (the JSON "type" is "uStrukturaAPS." + kName);
// RecordInfo<T>::Fields(f) calls f(name, &T::field) once per field, in declaration order.
template <class T>
struct RecordInfo;

// Expands to one call of the visitor with the field's name spelled from the macro argument and a
// pointer to member, so a JSON key always equals the C++ field name. Each Fields body relies on
// its visitor parameter being named f.
#define ZORV_RECORD_FIELD(T, field) f(std::string_view(#field), &T::field);

// GrupaZalezna is a record pointer to TGrupa, whose Zasoby list holds TZasob again, so walkers
// recurse through this pair and stop only where a pointer or list is absent.
template <>
struct RecordInfo<TZasob> {
    static constexpr std::string_view kName = "TZasob";
    // Fields is a template on the visitor so callers can pass a generic lambda; the member
    // pointer's type differs per field, so the lambda body is instantiated once for each field
    // type and overloads pick the handling.
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZasob, Id)
        ZORV_RECORD_FIELD(TZasob, Czas)
        ZORV_RECORD_FIELD(TZasob, CzasTpz)
        ZORV_RECORD_FIELD(TZasob, GrupaZalezna)
        ZORV_RECORD_FIELD(TZasob, BuforPrzed)
        ZORV_RECORD_FIELD(TZasob, BuforPo)
    }
};

template <>
struct RecordInfo<TGrupa> {
    static constexpr std::string_view kName = "TGrupa";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TGrupa, Id)
        ZORV_RECORD_FIELD(TGrupa, Min)
        ZORV_RECORD_FIELD(TGrupa, Max)
        ZORV_RECORD_FIELD(TGrupa, Zamienne)
        ZORV_RECORD_FIELD(TGrupa, WydajnoscAuto)
        ZORV_RECORD_FIELD(TGrupa, Zasoby)
    }
};

// GrupyZasobow sits between plain fields, so the JSON writer emits it in this middle position, and
// omits it entirely when absent.
template <>
struct RecordInfo<TOperacja> {
    static constexpr std::string_view kName = "TOperacja";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TOperacja, Id)
        ZORV_RECORD_FIELD(TOperacja, DataStartMin)
        ZORV_RECORD_FIELD(TOperacja, DataStartMax)
        ZORV_RECORD_FIELD(TOperacja, DataStopMax)
        ZORV_RECORD_FIELD(TOperacja, Podzielnosc)
        ZORV_RECORD_FIELD(TOperacja, GrupyZasobow)
        ZORV_RECORD_FIELD(TOperacja, Krytyczna)
        ZORV_RECORD_FIELD(TOperacja, PunktKontrolny)
        ZORV_RECORD_FIELD(TOperacja, Id_GrupaWiodaca)
    }
};

template <>
struct RecordInfo<TZlecenie> {
    static constexpr std::string_view kName = "TZlecenie";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZlecenie, Id)
        ZORV_RECORD_FIELD(TZlecenie, Strategia)
        ZORV_RECORD_FIELD(TZlecenie, DataStopMax)
        ZORV_RECORD_FIELD(TZlecenie, Priorytet)
        ZORV_RECORD_FIELD(TZlecenie, OperacjeDoPlanowania)
    }
};

template <>
struct RecordInfo<TZasobZaplanowany> {
    static constexpr std::string_view kName = "TZasobZaplanowany";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZasobZaplanowany, Id)
        ZORV_RECORD_FIELD(TZasobZaplanowany, DataStart)
        ZORV_RECORD_FIELD(TZasobZaplanowany, DataStop)
    }
};

template <>
struct RecordInfo<TOperacjaZaplanowana> {
    static constexpr std::string_view kName = "TOperacjaZaplanowana";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TOperacjaZaplanowana, Id)
        ZORV_RECORD_FIELD(TOperacjaZaplanowana, ZasobyZaplanowane)
    }
};

template <>
struct RecordInfo<TRelacja> {
    static constexpr std::string_view kName = "TRelacja";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TRelacja, OperacjaNad)
        ZORV_RECORD_FIELD(TRelacja, OperacjaPod)
        ZORV_RECORD_FIELD(TRelacja, Procent)
        ZORV_RECORD_FIELD(TRelacja, Opoznienie)
        ZORV_RECORD_FIELD(TRelacja, Typ)
    }
};

template <>
struct RecordInfo<TZasobCzasWolny> {
    static constexpr std::string_view kName = "TZasobCzasWolny";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZasobCzasWolny, Wydajnosc)
        ZORV_RECORD_FIELD(TZasobCzasWolny, CzasOd)
        ZORV_RECORD_FIELD(TZasobCzasWolny, CzasDo)
    }
};

template <>
struct RecordInfo<TZasobKal> {
    static constexpr std::string_view kName = "TZasobKal";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZasobKal, Id)
        ZORV_RECORD_FIELD(TZasobKal, Pojemnosc)
        ZORV_RECORD_FIELD(TZasobKal, ZasobCzasyWolne)
    }
};

template <>
struct RecordInfo<TDaneWejsciowe> {
    static constexpr std::string_view kName = "TDaneWejsciowe";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TDaneWejsciowe, DataStop)
        ZORV_RECORD_FIELD(TDaneWejsciowe, ZleceniaDoPlan)
        ZORV_RECORD_FIELD(TDaneWejsciowe, OperacjeZaplanowane)
        ZORV_RECORD_FIELD(TDaneWejsciowe, Relacje)
        ZORV_RECORD_FIELD(TDaneWejsciowe, Kalendarz)
    }
};

// All twelve fields are scalars, so this record has no nesting: the writer gives booleans as true
// or false and the count as a decimal number.
template <>
struct RecordInfo<TParametryHarmonogramu> {
    static constexpr std::string_view kName = "TParametryHarmonogramu";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TParametryHarmonogramu, WgListy)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, WgListyOdKonca)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, MinPriorytetu)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, MaxPriorytetu)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, EDD)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, LDD)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, LPT)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, SPT)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, RegGupty)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, RegPalmera)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, Losowe)
        ZORV_RECORD_FIELD(TParametryHarmonogramu, LiczbaIteracjiLos)
    }
};

// Every field is a Currency, written through CurrencyToString and compared with Currency's own
// operator==.
template <>
struct RecordInfo<TKryteriaOcen> {
    static constexpr std::string_view kName = "TKryteriaOcen";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TKryteriaOcen, Cmax)
        ZORV_RECORD_FIELD(TKryteriaOcen, Csr)
        ZORV_RECORD_FIELD(TKryteriaOcen, Fmax)
        ZORV_RECORD_FIELD(TKryteriaOcen, Fsr)
        ZORV_RECORD_FIELD(TKryteriaOcen, Lmax)
        ZORV_RECORD_FIELD(TKryteriaOcen, Lsr)
        ZORV_RECORD_FIELD(TKryteriaOcen, Tmax)
        ZORV_RECORD_FIELD(TKryteriaOcen, Tsr)
        ZORV_RECORD_FIELD(TKryteriaOcen, Emax)
        ZORV_RECORD_FIELD(TKryteriaOcen, Esr)
        ZORV_RECORD_FIELD(TKryteriaOcen, U)
    }
};

template <>
struct RecordInfo<TZasobWy> {
    static constexpr std::string_view kName = "TZasobWy";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TZasobWy, Id)
        ZORV_RECORD_FIELD(TZasobWy, IdGrupy)
        ZORV_RECORD_FIELD(TZasobWy, DataStart)
        ZORV_RECORD_FIELD(TZasobWy, DataStop)
        ZORV_RECORD_FIELD(TZasobWy, TjZuzyty)
        ZORV_RECORD_FIELD(TZasobWy, TpzZuzyty)
        ZORV_RECORD_FIELD(TZasobWy, Poprawnosc)
        ZORV_RECORD_FIELD(TZasobWy, Uwagi)
    }
};

template <>
struct RecordInfo<TOperacjaWy> {
    static constexpr std::string_view kName = "TOperacjaWy";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TOperacjaWy, Id)
        ZORV_RECORD_FIELD(TOperacjaWy, Zasoby)
        ZORV_RECORD_FIELD(TOperacjaWy, Poprawnosc)
        ZORV_RECORD_FIELD(TOperacjaWy, Uwagi)
    }
};

// Integer and Currency fields alternate; this order is the order of keys in the written object.
template <>
struct RecordInfo<TWskazniki> {
    static constexpr std::string_view kName = "TWskazniki";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TWskazniki, Cmax)
        ZORV_RECORD_FIELD(TWskazniki, Csr)
        ZORV_RECORD_FIELD(TWskazniki, Fmax)
        ZORV_RECORD_FIELD(TWskazniki, Fsr)
        ZORV_RECORD_FIELD(TWskazniki, Fsum)
        ZORV_RECORD_FIELD(TWskazniki, Lmax)
        ZORV_RECORD_FIELD(TWskazniki, Lsr)
        ZORV_RECORD_FIELD(TWskazniki, Tmax)
        ZORV_RECORD_FIELD(TWskazniki, Tsr)
        ZORV_RECORD_FIELD(TWskazniki, Tsum)
        ZORV_RECORD_FIELD(TWskazniki, Emax)
        ZORV_RECORD_FIELD(TWskazniki, Esr)
        ZORV_RECORD_FIELD(TWskazniki, U)
    }
};

// Wskazniki is a single record pointer, written as null when absent, whereas an absent List such
// as Operacje has no key at all.
template <>
struct RecordInfo<THarmonogram> {
    static constexpr std::string_view kName = "THarmonogram";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(THarmonogram, Nazwa)
        ZORV_RECORD_FIELD(THarmonogram, Operacje)
        ZORV_RECORD_FIELD(THarmonogram, Poprawnosc)
        ZORV_RECORD_FIELD(THarmonogram, Czesciowy)
        ZORV_RECORD_FIELD(THarmonogram, Uwagi)
        ZORV_RECORD_FIELD(THarmonogram, Wskazniki)
    }
};

// The root of the output document; its one field is the list of schedules.
template <>
struct RecordInfo<TDaneWyjsciowe> {
    static constexpr std::string_view kName = "TDaneWyjsciowe";
    template <class F>
    static constexpr void Fields(F&& f) {
        ZORV_RECORD_FIELD(TDaneWyjsciowe, Harmonogramy)
    }
};

#undef ZORV_RECORD_FIELD

// The seventeen record types, for code that must go through all of them (f.operator()<T>()).
template <class F>
constexpr void ForEachRecordType(F&& f) {
    // f must have a call operator template with no parameters; it is called once per type, in this
    // order: the input types, then parameters and criteria, then the output types. Each of the
    // seventeen has a RecordInfo table above.
    f.template operator()<TDaneWejsciowe>();
    f.template operator()<TZlecenie>();
    f.template operator()<TOperacja>();
    f.template operator()<TGrupa>();
    f.template operator()<TZasob>();
    f.template operator()<TOperacjaZaplanowana>();
    f.template operator()<TZasobZaplanowany>();
    f.template operator()<TRelacja>();
    f.template operator()<TZasobKal>();
    f.template operator()<TZasobCzasWolny>();
    f.template operator()<TParametryHarmonogramu>();
    f.template operator()<TKryteriaOcen>();
    f.template operator()<TDaneWyjsciowe>();
    f.template operator()<THarmonogram>();
    f.template operator()<TOperacjaWy>();
    f.template operator()<TZasobWy>();
    f.template operator()<TWskazniki>();
}

// A type with a field table: one of the seventeen records.
template <class T>
concept ExchangeRecord = requires { RecordInfo<T>::kName; };

// Both operators are declared before the helpers because FieldEq calls them and they call FieldEq
// back; the declarations make the mutual recursion visible at FieldEq's definition.
template <ExchangeRecord T>
bool operator==(const T& a, const T& b);
template <class T>
bool operator==(const TSTObjectList<T>& a, const TSTObjectList<T>& b);

namespace records_eq_detail {

// Plain fields (int32_t, bool, std::string, Currency) use their own ==. For unique_ptr fields the
// overload below is more specialized and is chosen instead.
template <class V>
bool FieldEq(const V& a, const V& b) {
    return a == b;
}

// Record-typed fields and Lists: both absent, or both present and deeply equal.
template <class R>
bool FieldEq(const std::unique_ptr<R>& a, const std::unique_ptr<R>& b) {
    // If either side is absent, they are equal only when both are: null against null gives true,
    // null against present gives false, which is why an absent List differs from a present empty
    // one.
    if (!a || !b) return !a && !b;
    // Dereferencing yields either a record, compared by the ExchangeRecord operator, or a
    // TSTObjectList, compared by the list operator.
    return *a == *b;
}

}  // namespace records_eq_detail

// Deep equality of two records (every field, recursively).
template <ExchangeRecord T>
bool operator==(const T& a, const T& b) {
    // Stays true through the walk until the first differing field.
    bool eq = true;
    RecordInfo<T>::Fields([&](std::string_view, auto member) {
        // After a mismatch the visitor still runs for the remaining fields but compares nothing,
        // so later fields add no work and the first false stands.
        if (eq) eq = records_eq_detail::FieldEq(a.*member, b.*member);
    });
    return eq;
}

// Deep equality of two list envelopes: same OwnsObject, same number of items, items equal
// pairwise in list order.
template <class T>
bool operator==(const TSTObjectList<T>& a, const TSTObjectList<T>& b) {
    // Flag and count are checked first, so items are compared only when the counts match; two
    // empty lists with the same flag are equal.
    if (a.OwnsObject != b.OwnsObject || a.Items.size() != b.Items.size()) return false;
    // Items are unique_ptr, so a null item equals only a null item at the same position.
    for (size_t i = 0; i < a.Items.size(); ++i)
        if (!records_eq_detail::FieldEq(a.Items[i], b.Items[i])) return false;
    return true;
}

// Deep equality of two possibly absent trees (both absent counts as equal).
template <class T>
bool DeepEq(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
    // Roots held by pointer follow the same rule as a record-typed field.
    return records_eq_detail::FieldEq(a, b);
}

}  // namespace zorv
