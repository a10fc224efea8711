#pragma once
// Splitting and searching texts. Positions are 1-based byte positions, -1
// meaning "not found". Split decoded (UTF-8) text: the separators are ASCII.
#include <string>
#include <string_view>
#include <vector>

namespace lingchuan {

// The pieces between separators: every separator closes a piece (empty pieces
// between adjacent separators are kept) and the rest after the last separator
// is the last piece when it is not empty; the empty text gives no pieces.
std::vector<std::string> SplitString(std::string_view text, char separator);
// The same pieces as views into `text`.
std::vector<std::string_view> SplitStringViews(std::string_view text, char separator);

// The lines of a text whose lines end with CR LF; the text after the last
// CR LF is the last line when there is any; the empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);

// Position of the first occurrence of `part` at or after `start`; -1 when
// there is none or it cannot fit.
int PosFrom(std::string_view text, std::string_view part, int start);

// Position of the last occurrence of `part` that ends at least `offset`
// characters before the end of the text; -1 when there is none.
int LastPos(std::string_view text, std::string_view part, int offset);

// True when the text holds a control character (below U+0020, or DEL): a
// name or value with one could forge lines or keys in a file or on screen.
bool HasControlCharacter(std::string_view text);
// The text with each control character written as "\x" and two hex digits
// (ESC as "\x1b"), for naming outside text in the log or on screen.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace lingchuan
