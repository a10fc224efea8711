#pragma once
// The two skins of the main window ("界面" menu): a Qt style sheet from the
// program folder, the colour of the task tree and the seven grids, and the
// captions of the two menu items (the chosen one carries "√").
#include <QColor>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace lingchuan {

enum class Skin { kSteelBlue, kGrayWhite };

struct SkinLook {
    const char* file;          // in the program folder
    QColor background;         // tree and grids
    const char* steelCaption;  // caption of N8
    const char* grayCaption;   // caption of N9
    const char* colorPolicy;   // the value of "color-policy" that picks it
};

const SkinLook& LookOf(Skin skin);

// "color-policy" empty or "0": steel blue; any other value: grey-white.
Skin SkinForPolicy(std::string_view colorPolicy);

// The skin's style sheet from `programDir`; empty when the file is missing
// or unreadable (the desk then keeps the platform's look).
QString LoadSkinStyleSheet(const std::filesystem::path& programDir, Skin skin);

}  // namespace lingchuan
