#pragma once
// What the task tree's buy and sale nodes open: the strategy kind whose
// dialog takes a new task. A node is told by its top node's index and its
// own index among its siblings (0 the buy node, 1 the sale node, 2
// "止盈止损"). No node opens a new task of kind 12, 22, 60, 61, 100 or 101.
namespace lingchuan {

// The kind of the node's dialog; 0 for a position that is no such node
// (the top nodes themselves, "交易记录" and "我的合约" included).
int NewTaskKindOfNode(int top, int child);

}  // namespace lingchuan
