/*
 * Keeps the entries in a vector and two hash maps from case-folded text and case-folded name to an
 * index. Add indexes only the new entry, so a later equal text or name overwrites the map value
 * and lookups find the last one. Delete and SetText rebuild both maps from the vector, because
 * indices shift or an older duplicate must be found again. The free helpers are thin wrappers over
 * IndexOf and IndexOfName, and ShuffleStrings draws from one process-wide generator that is
 * reseeded from the clock on each call.
 */
#include "core/text/hashed_list.h"

#include <random>
#include <utility>

#include "core/text/clock.h"

namespace lingchuan {
namespace {

// Returns "" when there is no "=", and otherwise everything before the first one: "Key=v=w" gives
// "Key".
std::string_view NamePart(std::string_view text) {
    const auto eq = text.find('=');
    return eq == std::string_view::npos ? std::string_view() : text.substr(0, eq);
}

// A function-local static shared by every caller with no lock. It keeps its default seed until
// Reseed runs.
std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

// Seeds from the clock at every shuffle, so two runs deal the list differently.
void Reseed() {
    // Mixes the tick count with the time of day in milliseconds. For example, second 5 and msec
    // 120 give 5120, which is XORed with TickMs().
    const LocalTime now = GetClock().Now();
    Generator().seed(static_cast<std::mt19937::result_type>(GetClock().TickMs() ^
                                                            (now.second * 1000 + now.msec)));
}

}  // namespace

// Only bytes 'A' to 'Z' change, so the bytes of multi-byte characters pass through untouched.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

void HashedStringList::Index(std::size_t index) {
    const std::string& text = entries_[index].text;
    // Plain assignment lets a later index replace an earlier one. A text with "=" is also indexed
    // by name, and "=x" is filed under the empty name.
    byText_[FoldCase(text)] = index;
    if (text.find('=') != std::string::npos) byName_[FoldCase(NamePart(text))] = index;
}

// Called after any change that can move indices or drop a key, so each call costs a pass over
// every entry.
void HashedStringList::Reindex() {
    byText_.clear();
    byName_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) Index(i);
}

void HashedStringList::Add(std::string text, std::shared_ptr<void> object) {
    entries_.push_back(Entry{std::move(text), std::move(object)});
    Index(entries_.size() - 1);
}

void HashedStringList::Delete(std::size_t index) {
    // The index must be below Count(). Every later entry moves down one place, and an earlier
    // duplicate becomes the one found again.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Reindex();
}

void HashedStringList::Clear() {
    entries_.clear();
    byText_.clear();
    byName_.clear();
}

void HashedStringList::SetText(std::size_t index, std::string text) {
    entries_[index].text = std::move(text);
    // A rebuild, because the old text's key may still point here or may need to fall back to an
    // earlier duplicate.
    Reindex();
}

void HashedStringList::SetObject(std::size_t index, std::shared_ptr<void> object) {
    // Objects are not indexed, so no rebuild is needed.
    entries_[index].object = std::move(object);
}

int HashedStringList::IndexOf(std::string_view text) const {
    const auto it = byText_.find(FoldCase(text));
    return it == byText_.end() ? -1 : static_cast<int>(it->second);
}

int HashedStringList::IndexOfName(std::string_view name) const {
    const auto it = byName_.find(FoldCase(name));
    return it == byName_.end() ? -1 : static_cast<int>(it->second);
}

std::string HashedStringList::Name(std::size_t index) const {
    return std::string(NamePart(entries_[index].text));
}

// Everything after the first "=", so "a=b=c" gives "b=c".
std::string HashedStringList::Value(std::size_t index) const {
    const std::string& text = entries_[index].text;
    const auto eq = text.find('=');
    return eq == std::string::npos ? std::string() : text.substr(eq + 1);
}

bool ListHasName(const HashedStringList& list, std::string_view name) { return list.IndexOfName(name) >= 0; }

void RemoveString(HashedStringList& list, std::string_view text) {
    const int index = list.IndexOf(text);
    if (index >= 0) list.Delete(static_cast<std::size_t>(index));
}

std::shared_ptr<void> ObjectOf(const HashedStringList& list, std::string_view text) {
    const int index = list.IndexOf(text);
    return index < 0 ? nullptr : list.Object(static_cast<std::size_t>(index));
}

std::string ValueOf(const HashedStringList& list, std::string_view name) {
    const int index = list.IndexOfName(name);
    return index < 0 ? std::string() : list.Value(static_cast<std::size_t>(index));
}

void ShuffleStrings(std::vector<std::string>& list) {
    if (list.empty()) return;
    Reseed();
    // The range covers the whole list on every step. A list of one element swaps it with itself.
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    for (std::size_t i = 0; i < list.size(); ++i) std::swap(list[i], list[pick(Generator())]);
}

}  // namespace lingchuan
