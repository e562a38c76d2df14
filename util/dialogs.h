// The dialog layer: where the interactive face would show a window, a message box or a
// file dialog, the engine asks this layer. The library is headless, so its layer never
// blocks: the open-file dialog answers "cancelled", the save-file dialog takes the name it
// proposes, questions answer "no" (so an existing file is never replaced), message boxes
// and the information window answer "OK" (1) without showing anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class DialogLayer {
   public:
    virtual ~DialogLayer() = default;
    // Modal information window; returns its modal result.
    virtual int32_t PokazOknoInformacji() { return 1; }
    // Message box with a text and a caption; returns the button pressed.
    virtual int32_t Komunikat(const std::string& tekst, const std::string& tytul) { return 1; }
    // Yes/no question.
    virtual bool Pytanie(const std::string& tekst) { return false; }
    // Open-file dialog: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> WybierzPlikDoOdczytu(const std::string& filtr) { return std::nullopt; }
    // Save-file dialog proposing a name: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> WybierzPlikDoZapisu(const std::string& proponowana) { return proponowana; }
};

// The process-wide dialog layer (headless unless replaced).
DialogLayer& Dialogi();
// Replaces the layer (tests); nullptr restores the headless one.
void UstawDialogi(DialogLayer* warstwa);

}  // namespace zorv
