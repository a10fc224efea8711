#pragma once
// The task tree on the left of the main window: top nodes by trading style,
// each with its buy and sale nodes; the two leaf top nodes choose tab sets.
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace lingchuan {

struct TaskTreeNode {
    const char* caption;
    std::vector<const char*> children;
};

const std::vector<TaskTreeNode>& TaskTreeNodes();

// Index of the top node "交易记录" and of "我的合约".
inline constexpr int kTreeRecords = 7;
inline constexpr int kTreeMyContracts = 8;

// Fills an empty tree with the nodes above.
void FillTaskTree(QTreeWidget* tree);

// Where a node sits: the top node's index and the child's index among its
// siblings, -1 for a top node itself.
struct TreePosition {
    int top = -1;
    int child = -1;
};
TreePosition PositionOf(const QTreeWidgetItem* item);

}  // namespace lingchuan
