// Fuzz harness of the criteria document: the fixed plant and parameters (several rules, so
// the weights choose among several schedules), KryteriaHarmJSON with every text, then a
// generation (Generuj_AS).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "zorv_Lib.h"

using namespace zorv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Reset();
    ParametryHarmJSON(Document("params.json").c_str());
    DaneWejscioweJSON(Document("plant.json").c_str());
    KryteriaHarmJSON(text.c_str());
    GenerateAndCheck(false);
    return 0;
}
