/*
 * Maps each skin to a fixed look and a colour policy string to a skin, and loads the skin's style
 * sheet file as UTF-8 text.
 */
#include "desk/skin.h"

#include <QFile>

namespace lingchuan {

const SkinLook& LookOf(Skin skin) {
    static const SkinLook kSteelBlue{"default.skn", QColor(216, 228, 248), "钢青色√", "灰白色", "0"};
    static const SkinLook kGrayWhite{"gray.skn", QColor(248, 238, 252), "钢青色", "灰白色√", "1"};
    return skin == Skin::kGrayWhite ? kGrayWhite : kSteelBlue;
}

Skin SkinForPolicy(std::string_view colorPolicy) {
    return colorPolicy.empty() || colorPolicy == "0" ? Skin::kSteelBlue : Skin::kGrayWhite;
}

QString LoadSkinStyleSheet(const std::filesystem::path& programDir, Skin skin) {
    QFile file(QString::fromStdString((programDir / LookOf(skin).file).string()));
    // A style sheet is small; anything large is not one of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) return {};
    // Reached only for a file of at most 1 MiB (1048576 bytes); a bigger one gives an empty
    // string, just as a missing one does.
    return QString::fromUtf8(file.readAll());
}

}  // namespace lingchuan
