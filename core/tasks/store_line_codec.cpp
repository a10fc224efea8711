/*
 * Converts tasks to and from the comma-separated lines of the store files. Each task kind has a
 * layout: a table of fields in line order, where each field gives its type and the TQelData member
 * it fills. FormatStoreLine walks the layout and writes each member. ParseStoreLine reads the kind
 * from the first piece, finds that kind's layout and reads each piece into its member. The problem
 * text explains why a line was refused, or what a later save would not write again. Conditions and
 * items fields pack their parts with separators of their own.
 */
#include "core/tasks/store_line_codec.h"

#include <cmath>
#include <optional>

#include "core/tasks/strategy_kinds.h"
#include "core/text/errors.h"
#include "core/text/number_text.h"
#include "core/text/price_text.h"
#include "core/text/text_util.h"

namespace lingchuan {
namespace {

using Type = StoreField::Type;
using T = TQelData;

// Each builder fills only the member pointer that matches its type and leaves the other two null;
// ReadField and WriteField dereference only the pointer that belongs to the field's type.
constexpr StoreField Int(const char* name, int T::*member) { return {Type::Int, name, member, nullptr, nullptr}; }
constexpr StoreField Price(const char* name, float T::*member) { return {Type::Price, name, nullptr, member, nullptr}; }
constexpr StoreField Text(const char* name, std::string T::*member) {
    return {Type::Text, name, nullptr, nullptr, member};
}
// These field entries are shared across the layouts below. In every layout the kind comes first
// and the id second, so ParseStoreLine can find the layout from the first piece.
constexpr StoreField kKind = Int("kind", &T::kind);
constexpr StoreField kId = Text("id", &T::id);
constexpr StoreField kCode = Text("code", &T::code);
constexpr StoreField kName = Text("name", &T::name);
constexpr StoreField kAmount = Int("amount", &T::amount);
constexpr StoreField kStatus = Int("status", &T::status);
constexpr StoreField kFloat = Price("floatPrice", &T::floatPrice);
constexpr StoreField kBuy = Price("buyPrice", &T::buyPrice);
constexpr StoreField kSale = Price("salePrice", &T::salePrice);
constexpr StoreField kOrder = Price("orderPrice", &T::orderPrice);
constexpr StoreField kPopback = Price("popback", &T::popback);
constexpr StoreField kFallback = Price("fallback", &T::fallback);
constexpr StoreField kCrossTime = Int("crossTime", &T::crossTime);
constexpr StoreField kMode = Int("mode", &T::mode);
constexpr StoreField kDirection = Text("direction", &T::direction);
// Items and conditions fields fill the fixed members items and conditions, so they carry no member
// pointer.
constexpr StoreField kItems = {Type::Items, "items"};
constexpr StoreField kConditions = {Type::Conditions, "conditions"};

constexpr StoreField kTrailingBuyFields[] = {kKind, kId, kCode, kName, kAmount, Price("trackPrice", &T::trackPrice),
                                       kPopback, kFloat, kBuy, Price("latestBuyPrice", &T::latestBuyPrice),
                                       kOrder, kStatus};
constexpr StoreField kTrailingSaleFields[] = {
    kKind, kId, kCode, kName, kAmount, Text("salePolicy", &T::salePolicy),
    Text("stopLossPolicy", &T::stopLossPolicy), Price("trackPrice", &T::trackPrice), kFloat,
    Price("zyPrice", &T::zyPrice), Price("latestZyPrice", &T::latestZyPrice), Price("zsPrice", &T::zsPrice),
    Price("latestZsPrice", &T::latestZsPrice), kOrder, kStatus, kCrossTime, kFallback};
// The items entries are joined with the layout's own separator (set in kLayouts) and form a single
// comma piece, so an entry containing a comma would split the line into extra pieces.
constexpr StoreField kIndexWatchFields[] = {kKind, kId, kCode, kName, kFloat, kMode, kFallback,
                                      Price("lowPrice", &T::lowPrice), Price("topPrice", &T::topPrice),
                                      kItems, kStatus};
constexpr StoreField kQuickBuyFields[] = {kKind, kId, kCode, kName, kAmount, kFloat, kBuy, kStatus};
constexpr StoreField kQuickSaleFields[] = {kKind, kId, kCode, kName, kAmount, kFloat, kSale, kStatus};
constexpr StoreField kEmergencyClearFields[] = {kKind, kId, kFloat, kItems, kStatus};
constexpr StoreField kFixedBuyFields[] = {kKind, kId, kCode, kName, kAmount, kFloat, kBuy, kOrder, kStatus};
constexpr StoreField kFixedSaleFields[] = {kKind, kId, kCode, kName, kAmount, kFloat, kSale, kOrder, kStatus};
constexpr StoreField kStopProfitLossFields[] = {kKind, kId, kCode, kName, kAmount, Price("zyPrice", &T::zyPrice),
                                          Price("zsPrice", &T::zsPrice), kFloat, kOrder, kStatus,
                                          Int("closeType", &T::closeType)};
// The float difference of the timed kinds stands last and may be blank.
constexpr StoreField kTimedFields[] = {kKind, kId, kCode, kName, kAmount, Price("lowPrice", &T::lowPrice),
                                 Price("topPrice", &T::topPrice), kOrder, Text("startTime", &T::startTime),
                                 kStatus, {Type::BlankablePrice, "floatPrice", nullptr, &T::floatPrice, nullptr}};
constexpr StoreField kCrossBuyFields[] = {kKind, kId, kCode, kName, kAmount, kDirection, kCrossTime, kFloat, kBuy,
                                    kOrder, Text("startTime", &T::startTime), Text("endTime", &T::endTime),
                                    kStatus};
constexpr StoreField kCrossSaleFields[] = {kKind, kId, kCode, kName, kAmount, kDirection, kCrossTime, kFloat, kSale,
                                     kOrder, Text("startTime", &T::startTime), Text("endTime", &T::endTime),
                                     kStatus};
// The conditions text uses ';' and ':' between its parts, so it stays one comma piece in the
// middle of the line.
constexpr StoreField kConditionBuyFields[] = {kKind, kId, kCode, kName, kAmount, kConditions, kFloat, kBuy, kOrder,
                                        kStatus};
constexpr StoreField kConditionSaleFields[] = {kKind, kId, kCode, kName, kAmount, kConditions, kFloat, kSale, kOrder,
                                         kStatus};
constexpr StoreField kLowBuyFields[] = {kKind, kId, kCode, kName, kAmount, kBuy, kPopback, kFloat, kOrder, kCrossTime,
                                  kMode, kStatus};
constexpr StoreField kHighSaleFields[] = {kKind, kId, kCode, kName, kAmount, kSale, kFallback, kFloat, kOrder,
                                    kCrossTime, kMode, kStatus};
constexpr StoreField kAlertFields[] = {kKind, kId, kCode, kName, kAmount, kFloat, kOrder, kStatus};
constexpr StoreField kSteppedBuyFields[] = {kKind, kId, kCode, kName, kAmount, kBuy,
                                      Price("intervalPrice", &T::intervalPrice),
                                      Int("intervalAmount", &T::intervalAmount), kPopback,
                                      Text("remainPolicy", &T::remainPolicy), kFloat,
                                      Int("doneAmount", &T::doneAmount), Int("stepCount", &T::stepCount),
                                      kDirection, kStatus};
constexpr StoreField kSteppedSaleFields[] = {kKind, kId, kCode, kName, kAmount, kSale,
                                       Price("intervalPrice", &T::intervalPrice),
                                       Int("intervalAmount", &T::intervalAmount), kFallback,
                                       Text("remainPolicy", &T::remainPolicy), kFloat,
                                       Int("doneAmount", &T::doneAmount), Int("stepCount", &T::stepCount),
                                       kDirection, kStatus};
constexpr StoreField kIndexBuyFields[] = {kKind, kId, kCode, kName, kAmount, kDirection, kFloat, kBuy, kOrder,
                                    Text("stockCode", &T::stockCode), kStatus};
constexpr StoreField kIndexSaleFields[] = {kKind, kId, kCode, kName, kAmount, kDirection, kFloat,
                                     Price("fallRate", &T::fallRate), Price("upRate", &T::upRate), kSale, kOrder,
                                     Text("stockCode", &T::stockCode), kStatus};

// FindStoreLayout returns the first entry with a matching kind. The char after the fields is the
// items separator, and the true on the index kinds makes ParseStoreLine set indexFlag. The timed
// buy and timed sale kinds share a single field list.
constexpr StoreLayout kLayouts[] = {
    {kTrailingBuy, kTrailingBuyFields},
    {kTrailingSale, kTrailingSaleFields},
    {kIndexWatch, kIndexWatchFields, '|'},
    {kQuickBuy, kQuickBuyFields},
    {kQuickSale, kQuickSaleFields},
    {kEmergencyClear, kEmergencyClearFields, ':'},
    {kFixedPriceBuy, kFixedBuyFields},
    {kFixedPriceSale, kFixedSaleFields},
    {kStopProfitLoss, kStopProfitLossFields},
    {kTimedBuy, kTimedFields},
    {kTimedSale, kTimedFields},
    {kCrossingBuy, kCrossBuyFields},
    {kCrossingSale, kCrossSaleFields},
    {kConditionBuy, kConditionBuyFields},
    {kConditionSale, kConditionSaleFields},
    {kLowBuy, kLowBuyFields},
    {kHighSale, kHighSaleFields},
    {kAlertBuy, kAlertFields},
    {kAlertSale, kAlertFields},
    {kSteppedBuy, kSteppedBuyFields},
    {kSteppedSale, kSteppedSaleFields},
    {kIndexBuy, kIndexBuyFields, '|', true},
    {kIndexSale, kIndexSaleFields, '|', true},
};

// A stored number piece that is no number, or does not fit a single.
float PriceOf(std::string_view piece, bool blankable) {
    // A blank piece in a blankable field skips the read and keeps 0, so a missing timed float
    // difference reads as 0.
    double value = 0;
    if (!blankable || !IsBlank(piece)) {
        const std::optional<double> read = TryTextToFloat(piece);
        if (!read) {
            if (blankable) StrictTextToFloat(piece);  // raises the platform's conversion message
            throw ConversionError("\"" + std::string(piece) + "\" is no number");
        }
        value = *read;
    }
    // The number is read as a double and narrowed to a single; a result that is infinite or NaN
    // raises the out-of-range error, so every stored price comes back finite.
    const float single = static_cast<float>(value);
    if (!std::isfinite(single)) throw ConversionError("\"" + std::string(piece) + "\" is out of range");
    return single;
}

// The entries of an items field: every separator separates, so empty entries
// at the end survive and JoinItems gives the piece back byte for byte. The
// empty piece holds no entries.
std::vector<std::string> SplitItems(std::string_view piece, char separator) {
    // For example, "a|b|" with '|' gives "a", "b" and "", and "|" gives two empty entries. A list
    // holding one empty entry joins to "", which reads back as no entries at all.
    std::vector<std::string> items;
    if (piece.empty()) return items;
    size_t start = 0;
    for (;;) {
        const size_t end = piece.find(separator, start);
        if (end == std::string_view::npos) {
            items.emplace_back(piece.substr(start));
            return items;
        }
        items.emplace_back(piece.substr(start, end - start));
        start = end + 1;
    }
}

// Reads one piece into its field. What the piece holds beyond what the field
// keeps (pieces after a condition's value) is noted in `leftOut`.
void ReadField(const StoreField& field, const StoreLayout& layout, std::string_view piece, TQelData& task,
               std::vector<std::string>& leftOut) {
    switch (field.type) {
        // Every conversion failure raises ConversionError; ParseStoreLine catches it and prefixes
        // the field name.
        case Type::Int: task.*field.intMember = StrictTextToInt(piece); break;
        case Type::Price: task.*field.floatMember = PriceOf(piece, false); break;
        case Type::BlankablePrice: task.*field.floatMember = PriceOf(piece, true); break;
        case Type::Text: task.*field.textMember = std::string(piece); break;
        case Type::Conditions: {
            // Pieces beyond item, op and value in every condition are summed here; for example,
            // "a:>:1:x" adds one.
            int extra = 0;
            task.conditions = ParseConditions(piece, &extra);
            if (extra > 0) leftOut.push_back(std::to_string(extra) + " condition pieces after a value left out");
            break;
        }
        case Type::Items: task.items = SplitItems(piece, layout.itemSeparator); break;
    }
}

void WriteField(const StoreField& field, const StoreLayout& layout, const TQelData& task, std::string& line) {
    switch (field.type) {
        // A blankable price is written like any other price, never blank, so reading back a line
        // that had a blank value gives "0"-based text at the next save.
        case Type::Int: line += std::to_string(task.*field.intMember); break;
        case Type::Price:
        case Type::BlankablePrice: line += FormatPrice(task.code, task.*field.floatMember); break;
        case Type::Text: line += task.*field.textMember; break;
        case Type::Conditions: line += FormatConditions(task.conditions); break;
        case Type::Items: line += JoinItems(task.items, layout.itemSeparator); break;
    }
}

}  // namespace

// This is a linear search of kLayouts; an unknown kind gives nullptr, which both FormatStoreLine
// and ParseStoreLine treat as a refusal.
const StoreLayout* FindStoreLayout(int kind) {
    for (const StoreLayout& layout : kLayouts)
        if (layout.kind == kind) return &layout;
    return nullptr;
}

// Exposes the whole table as a span, in the order of kLayouts.
std::span<const StoreLayout> StoreLayouts() {
    return kLayouts;
}

// A task of unknown kind yields the empty line; otherwise the fields are joined by commas, with
// none after the last.
std::string FormatStoreLine(const TQelData& task) {
    const StoreLayout* layout = FindStoreLayout(task.kind);
    if (!layout) return {};
    std::string line;
    for (const StoreField& field : layout->fields) {
        if (!line.empty()) line += ',';
        WriteField(field, *layout, task, line);
    }
    return line;
}

ParsedStoreLine ParseStoreLine(std::string_view line) {
    ParsedStoreLine result;
    const std::vector<std::string_view> pieces = SplitStringViews(line, ',');
    if (pieces.empty()) {
        result.problem = "empty line";
        return result;
    }
    int kind = 0;
    try {
        // The kind must be read before anything else, because it selects the layout that gives the
        // meaning and the count of every other piece.
        kind = StrictTextToInt(pieces[0]);
    } catch (const ConversionError&) {
        result.problem = "kind \"" + std::string(pieces[0]) + "\" is no integer";
        return result;
    }
    const StoreLayout* layout = FindStoreLayout(kind);
    if (!layout) {
        result.problem = "unknown kind " + std::to_string(kind);
        return result;
    }
    const size_t needed = layout->fields.size();
    // A blank last piece is dropped by the split; only a blankable field may
    // go missing that way.
    const bool lastMayBeMissing = layout->fields.back().type == Type::BlankablePrice;
    // Example: kTimedFields has 11 fields, so a timed line with 10 pieces passes (its blank float
    // difference was dropped by the split), while a line with 9 pieces is refused.
    if (pieces.size() < needed && !(lastMayBeMissing && pieces.size() == needed - 1)) {
        result.problem = "kind " + std::to_string(kind) + " needs " + std::to_string(needed) + " fields, the line has " +
                         std::to_string(pieces.size());
        return result;
    }
    // The task is built only after the count check, and the first field that fails to convert ends
    // the parse with no task.
    auto task = std::make_shared<TQelData>();
    std::vector<std::string> leftOut;  // what a save of the task would not write again
    for (size_t i = 0; i < needed; ++i) {
        const StoreField& field = layout->fields[i];
        // A piece beyond the split reaches ReadField as an empty view, which only the blankable
        // last field can receive.
        const std::string_view piece = i < pieces.size() ? pieces[i] : std::string_view();
        try {
            ReadField(field, *layout, piece, *task, leftOut);
        } catch (const ConversionError& error) {
            result.problem = std::string("field ") + field.name + ": " + error.what();
            return result;
        }
    }
    if (layout->indexTask) task->indexFlag = 1;
    // Extra pieces are ignored when reading but are reported, since the next save writes only the
    // layout's fields.
    if (pieces.size() > needed) leftOut.push_back(std::to_string(pieces.size() - needed) + " extra fields left out");
    // A save writes no task without an id.
    if (task->id.empty()) leftOut.push_back("empty id, the next save leaves the task out");
    // No refusal reached this point, so problem starts empty and only lists the notes, joined by
    // "; ". The task is still returned, and dropsData tells the caller that saving it again would
    // lose something.
    for (const std::string& note : leftOut) {
        if (!result.problem.empty()) result.problem += "; ";
        result.problem += note;
    }
    result.dropsData = !leftOut.empty();
    result.task = std::move(task);
    return result;
}

// Each condition is written as item, op and value joined by ':', with ';' between conditions. The
// value goes through FormatFixed with two decimals, so a value with more decimals changes when the
// task is saved again.
std::string FormatConditions(const std::vector<TCondition>& conditions) {
    std::string text;
    for (const TCondition& condition : conditions) {
        if (!text.empty()) text += ';';
        text += condition.item + ":" + condition.op + ":" + FormatFixed(condition.value, 2);
    }
    return text;
}

std::vector<TCondition> ParseConditions(std::string_view text, int* leftOut) {
    std::vector<TCondition> conditions;
    if (leftOut) *leftOut = 0;
    // Each ';' piece must split into at least three ':' parts, or the whole condition list is
    // refused with a ConversionError.
    for (const std::string& piece : SplitString(text, ';')) {
        const std::vector<std::string> parts = SplitString(piece, ':');
        if (parts.size() < 3) throw ConversionError("condition \"" + piece + "\" has no item, op and value");
        if (leftOut) *leftOut += static_cast<int>(parts.size()) - 3;
        TCondition condition;
        condition.item = parts[0];
        condition.op = parts[1];
        // The value goes through the non-blankable PriceOf, so an empty or non-numeric value, or
        // one outside single range, raises an error.
        condition.value = PriceOf(parts[2], false);
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

// This is the inverse of SplitItems: every entry, including empty ones, is separated by exactly
// one separator.
std::string JoinItems(const std::vector<std::string>& items, char separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += separator;
        text += items[i];
    }
    return text;
}

}  // namespace lingchuan
