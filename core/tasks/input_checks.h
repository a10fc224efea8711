#pragma once
// The field checks that the strategy dialogs share. Each gives whether the
// field passes and, when it does not, the message the dialog shows (the
// field's label and a fixed text); the dialog then keeps itself open.
#include <string>
#include <string_view>

namespace lingchuan {

struct FieldCheck {
    bool ok = true;
    std::string message;  // what to show when the check fails
    explicit operator bool() const { return ok; }
};

// Fails for an empty value: label + "必须选择！".
FieldCheck CheckSelected(std::string_view value, std::string_view fieldName);
// Fails for an enabled box whose text is empty or blank: label + "必须填写！".
// A disabled box always passes.
FieldCheck CheckRequired(std::string_view text, bool enabled, std::string_view fieldName);
// The lots box: as CheckRequired.
FieldCheck CheckLots(std::string_view text, bool enabled, std::string_view fieldName);

// A price as typed: a leading "-" fails with label + "范围必须在0-100000之间！";
// text that is not plain decimal (digits and one point, an optional "+":
// no exponent, no "inf") fails with the conversion's message ("“1e38”不是
// 有效的数字"); then at most 3 decimals (label + "小数点位数不能超过三位！",
// tested first) and at most 5 digits before the point (label +
// "范围必须在0-100000之间！"). Blanks around the text do not count. The
// empty text passes.
FieldCheck CheckPriceText(std::string_view text, std::string_view fieldName);

// Whether the price lies within the day's limits, with a tolerance of 0.0001
// at both ends. Outside 09:30-15:00 of the clock, or with an unknown lower
// limit ("-.-", blank, or 0 in any spelling), every price passes; an upper
// limit that is unknown or 0 bounds nothing. Raises ConversionError when the
// test applies and a text is no number.
bool PriceInWindow(std::string_view price, std::string_view lowerLimit, std::string_view upperLimit);

// Texts typed into a task (codes, names, directions, condition texts, lots)
// end up in the store files and the lists, whose formats have no escaping:
// a text holding one of their separators ("," ";" ":" "|" "=" CR LF) fails
// with label + "不能包含“,”“;”“:”“|”“=”或换行！", and a text with characters
// the GBK files cannot hold fails with label + "含有无法保存的字符！".
FieldCheck CheckStoreSafeText(std::string_view text, std::string_view fieldName);

}  // namespace lingchuan
