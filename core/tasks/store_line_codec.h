#pragma once
// One line of a task store file, in both directions. Each strategy kind has
// one layout: its fields in line order and how each converts. The reader and
// the writer both walk that one layout, so they cannot disagree.
//
// Lines here are UTF-8 text without a line end; the store file converts them
// to and from GBK. Fields are separated by "," with no quoting; prices are
// written with FormatPrice of the task's own code.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tasks/task_record.h"

namespace lingchuan {

struct StoreField {
    enum class Type {
        Int,             // decimal, strict
        Price,           // FormatPrice of the task's code; read strictly
        BlankablePrice,  // the same, but a blank or missing piece reads as 0
        Text,            // as it is
        Conditions,      // FormatConditions / ParseConditions
        Items,           // the entries joined by the layout's item separator
    };
    Type type;
    const char* name;
    int TQelData::*intMember = nullptr;
    float TQelData::*floatMember = nullptr;
    std::string TQelData::*textMember = nullptr;
};

struct StoreLayout {
    int kind;
    std::span<const StoreField> fields;
    char itemSeparator = '|';  // kind 12 "|", kind 22 ":"
    bool indexTask = false;    // kinds 100 and 101: the reader sets indexFlag
};

// The layout of a kind; null for a code that is not one of the 23 kinds.
const StoreLayout* FindStoreLayout(int kind);
// All 23 layouts, in kind order.
std::span<const StoreLayout> StoreLayouts();

// The line of a task; "" for a kind without a layout.
std::string FormatStoreLine(const TQelData& task);

struct ParsedStoreLine {
    TQelDataPtr task;     // null when the line cannot be read
    std::string problem;  // why not, or what the reader had to leave out
    bool dropsData = false;  // read, but a save will not write all of the line again
};
// A new task from a line. Never raises: an unreadable line (a kind that is no
// integer or not one of the 23, too few fields, a number piece that is no
// number, a damaged condition) gives a null task and the reason. A line that
// reads but that a save would not write back whole (extra fields, pieces
// after a condition's value, an empty id) gives the task with `dropsData`.
// Items fields keep every entry, empty ones at the end too, so a line read
// and written again keeps its separators.
ParsedStoreLine ParseStoreLine(std::string_view line);

// Conditions as item ":" op ":" value (two decimals), joined by ";".
std::string FormatConditions(const std::vector<TCondition>& conditions);
// The reverse; the empty text gives no conditions. Raises ConversionError for
// a condition without three parts or with a value that is no number. Pieces
// after a condition's value are not read; `leftOut`, when given, counts them.
std::vector<TCondition> ParseConditions(std::string_view text, int* leftOut = nullptr);
// Texts joined by "|".
std::string JoinItems(const std::vector<std::string>& items, char separator = '|');

}  // namespace lingchuan
