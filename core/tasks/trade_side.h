#pragma once
// One side of a buy/sale pair of task kinds. Everything that differs between
// the buy kind and the sale kind of a pair is gathered here, so each pair is
// one rule run with the side it belongs to.
#include <string_view>

#include "core/tasks/task_record.h"
#include "core/text/price_compare.h"

namespace lingchuan {

enum class OrderSide { kBuy, kSale };

// The CTP direction flag of an order: "0" buy, "1" sale.
constexpr char DirectionFlag(OrderSide side) { return side == OrderSide::kBuy ? '0' : '1'; }

struct TradeSide {
    OrderSide order;
    float TQelData::*level;      // the trigger or start level: buyPrice or salePrice
    float TQelData::*giveBack;   // how far the price may come back: popback or fallback
    Heading favourable;          // where a better fill lies: down for a buy, up for a sale
    std::string_view favourableDirection;  // that heading as a task direction text

    // The limit price for a base price: the float difference is added to a
    // buy and taken from a sale.
    constexpr float OrderPrice(float base, float floatPrice) const {
        return order == OrderSide::kBuy ? base + floatPrice : base - floatPrice;
    }
};

inline constexpr TradeSide kBuySide{OrderSide::kBuy, &TQelData::buyPrice, &TQelData::popback,
                                    Heading::Down(), "向下"};
inline constexpr TradeSide kSaleSide{OrderSide::kSale, &TQelData::salePrice, &TQelData::fallback,
                                     Heading::Up(), "向上"};

}  // namespace lingchuan
