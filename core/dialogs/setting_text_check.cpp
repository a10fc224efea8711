/*
 * Tests for ';' before trying the GBK conversion, so a text with both problems reports the ';'
 * message.
 */
#include "core/dialogs/setting_text_check.h"

#include <string>

#include "core/text/gbk.h"

namespace lingchuan {

FieldCheck CheckSettingText(std::string_view text, std::string_view label) {
    if (text.find(';') != std::string_view::npos) return {false, std::string(label) + "不能包含“;”！"};
    if (!TryToGbk(text)) return {false, std::string(label) + "含有无法保存的字符！"};
    return {};
}

}  // namespace lingchuan
