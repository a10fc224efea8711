#pragma once
// Local date and time texts in the forms the CTP structures carry.
#include <chrono>
#include <string>

namespace lingchuan::simfront {

std::string DateText(std::chrono::system_clock::time_point when);        // "20240603"
std::string TimeText(std::chrono::system_clock::time_point when);        // "09:30:01"
std::string TimeTextMillis(std::chrono::system_clock::time_point when);  // "09:30:01.123"

}  // namespace lingchuan::simfront
