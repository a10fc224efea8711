/*
 * A static table of captions builds the tree, and PositionOf turns a clicked item back into
 * indices into that same table.
 */
#include "desk/task_tree.h"

#include <QTreeWidget>

namespace lingchuan {

const std::vector<TaskTreeNode>& TaskTreeNodes() {
    // The order here fixes the indices: "交易记录" is entry 7 and "我的合约" entry 8, matching
    // kTreeRecords and kTreeMyContracts.
    static const std::vector<TaskTreeNode> nodes = {
        {"定价交易", {"定价买入", "定价卖出", "止盈止损"}},
        {"定时交易", {"定时买入", "定时卖出"}},
        {"穿越交易", {"穿越买入", "穿越卖出"}},
        {"波段交易", {"低位买入", "冲高卖出"}},
        {"分步交易", {"分步买入", "分步卖出"}},
        {"跟踪交易", {"跟踪买入", "跟踪卖出"}},
        {"条件预警", {"预警买入", "预警卖出"}},
        {"交易记录", {}},
        {"我的合约", {}},
    };
    return nodes;
}

void FillTaskTree(QTreeWidget* tree) {
    for (const auto& node : TaskTreeNodes()) {
        auto* top = new QTreeWidgetItem(tree, QStringList{QString::fromUtf8(node.caption)});
        for (const char* child : node.children) new QTreeWidgetItem(top, QStringList{QString::fromUtf8(child)});
    }
}

TreePosition PositionOf(const QTreeWidgetItem* item) {
    if (item == nullptr) return {};
    const QTreeWidgetItem* parent = item->parent();
    // For example, the top node "交易记录" gives {7, -1} and "定时卖出" gives {1, 1}. The const_cast is
    // there because Qt's index lookups take non-const items.
    if (parent == nullptr) return {item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)), -1};
    return {parent->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(parent)),
            parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))};
}

}  // namespace lingchuan
