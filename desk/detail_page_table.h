#pragma once
// The detail pages under the monitoring grid: one page per task kind, in the
// order of their indexes, each with its value labels (object names, written
// when a task is shown) and the static caption before each.
#include <string>
#include <vector>

namespace lingchuan {

struct DetailField {
    const char* label;    // object name of the value label
    const char* caption;  // static text before it
    bool wide = false;    // a composed text: a line of its own, wrapped
};

struct DetailPageLayout {
    const char* caption;              // tab caption: the kind's name
    std::vector<DetailField> fields;  // in the order they are laid out
    const char* fixedCondition;       // a fixed condition text, or null
};

const std::vector<DetailPageLayout>& DetailPageTable();
std::vector<std::string> DetailPageCaptions();

}  // namespace lingchuan
