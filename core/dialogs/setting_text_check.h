#pragma once
// The check of a text typed into a settings box before it goes into
// "system.ini", whose format has no escaping: a ";" would end the entry
// (and could smuggle in a key), and a character GBK cannot hold cannot be
// written.
#include <string_view>

#include "core/tasks/input_checks.h"

namespace lingchuan {

// Fails with label + "不能包含“;”！" or label + "含有无法保存的字符！".
FieldCheck CheckSettingText(std::string_view text, std::string_view label);

}  // namespace lingchuan
