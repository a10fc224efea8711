#pragma once
// The line format of simfront's files: one record a line, fields separated by
// blanks, "#" starts a comment, blank lines are skipped. Numbers are read
// independently of the locale.
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan::simfront {

struct TextLine {
    int number = 0;  // 1-based, for messages
    std::vector<std::string_view> fields;
};

// The views point into `text`.
std::vector<TextLine> SplitTextLines(std::string_view text);

// Throw SimFrontError naming the file, the line and the field when the text is no number.
double ParseDouble(std::string_view text, const std::string &where, const char *what);
int ParseInt(std::string_view text, const std::string &where, const char *what);

std::string Where(const std::string &file, int line);

// The whole file; SimFrontError when it cannot be read.
std::string ReadWholeFile(const std::string &path);

}  // namespace lingchuan::simfront
