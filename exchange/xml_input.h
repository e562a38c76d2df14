// The host's XML exchange file, read into plain records: time zero, the workstations with
// their free time, the orders with their operations and resource groups, the operations
// already planned and the relations. Only the elements named below are read; anything else
// in the document is ignored. Nothing of the model is built here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorv {

struct TDaneXML {
    struct CzasWolny {
        int32_t Od = 0, Do = 0;
    };
    // A Zasob of Kalendarz: a workstation.
    struct Zasob {
        std::string Id;
        std::string Rodzaj;
        int32_t Pojemnosc = 0;
        std::optional<int32_t> Wydajnosc;
        std::vector<CzasWolny> Wolne;  // in document order
    };
    // A Zasob of a Grupa: a workstation, with its nominal time in the first group.
    struct ZasobGrupy {
        std::string Id;
        std::optional<int32_t> Czas;
    };
    struct Grupa {
        std::string Id;
        std::vector<ZasobGrupy> Zasoby;
    };
    struct Operacja {
        int32_t Id = 0;
        std::vector<Grupa> Grupy;  // the first lists the alternative workstations
    };
    struct Zlecenie {
        std::string Id;
        std::string Strategia;
        std::optional<int32_t> DataStartMin, DataStopMax;  // absent when empty
        std::vector<Operacja> Operacje;
    };
    struct Zaplanowana {
        int32_t Id = 0;
        std::optional<std::string> Zasob;  // workstation; none: the unknown one
        int32_t DataStart = 0, DataStop = 0;
    };
    struct Relacja {
        int32_t Nad = 0, Pod = 0, Procent = 0;  // successor, predecessor, percent
    };

    std::string DataStart;  // time zero as the file writes it
    bool MaKalendarz = false;
    std::vector<Zasob> Zasoby;
    bool MaZlecenia = false;
    std::vector<Zlecenie> Zlecenia;
    std::vector<Zaplanowana> Zaplanowane;
    std::vector<Relacja> Relacje;
};

// What went wrong reading the file: where (the element's path, e.g.
// "Kalendarz/Zasob[ID=M1]/Pojemnosc") and what.
struct BladXML {
    std::string Miejsce;
    std::string Opis;
    std::string Tekst() const { return Miejsce.empty() ? Opis : Miejsce + ": " + Opis; }
};

// Reads the document. The text's encoding follows its byte-order mark or declaration:
// UTF-8 (also without either), UTF-16, UTF-32, ISO-8859-1, and the two Polish code pages
// ISO-8859-2 and windows-1250; a document declared in any other encoding is refused. A document type declaration is refused (no entities beyond the
// five predefined ones and character references are ever expanded). Integers are decimal
// text within 32 bits, blanks around allowed; a value that is not one, a missing required
// element (DataStart; Pojemnosc of a workstation; Czas of a workstation of an operation's
// first group; DataStart and DataStop of a planned operation's Zasob; the three values of a
// relation) or an operation ID that is not an integer is an error. Texts are cut at
// kNajdluzszyTekst bytes.
std::variant<TDaneXML, BladXML> CzytajDaneXML(std::string_view tekst);

inline constexpr size_t kNajdluzszyTekst = 4096;

// A decimal integer within 32 bits, blanks around allowed; nothing for any other text.
std::optional<int32_t> LiczbaCalkowita(std::string_view tekst);

}  // namespace zorv
