#pragma once
// A string list with a hash index over its entries and over their names
// (the part before the first "="). Lookups ignore ASCII letter case, and when
// several entries are equal or share a name, a lookup finds the one that
// stands last. Each entry may carry an attached object.
//
// Const lookups only read, so a list that is no longer changed may be read
// from several threads.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lingchuan {

class HashedStringList {
public:
    struct Entry {
        std::string text;
        std::shared_ptr<void> object;
    };

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::string& operator[](std::size_t index) const { return entries_[index].text; }
    const std::vector<Entry>& Entries() const { return entries_; }

    void Add(std::string text, std::shared_ptr<void> object = {});
    void Delete(std::size_t index);
    void Clear();
    // Replaces the text of an entry; its object stays.
    void SetText(std::size_t index, std::string text);
    void SetObject(std::size_t index, std::shared_ptr<void> object);
    const std::shared_ptr<void>& Object(std::size_t index) const { return entries_[index].object; }

    // Index of the last entry equal to `text` (ignoring case), or -1.
    int IndexOf(std::string_view text) const;
    // Index of the last entry of the form name "=" value with that name, or -1.
    int IndexOfName(std::string_view name) const;

    // The part of an entry before its first "=" ("" when it has none), and
    // the part after it ("" when it has none).
    std::string Name(std::size_t index) const;
    std::string Value(std::size_t index) const;

private:
    void Index(std::size_t index);
    void Reindex();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byText_;  // folded text -> last index
    std::unordered_map<std::string, std::size_t> byName_;  // folded name -> last index
};

// ASCII letters folded to lower case; other bytes unchanged.
std::string FoldCase(std::string_view text);

// True when an entry name "=" value has that name.
bool ListHasName(const HashedStringList& list, std::string_view name);
// Deletes the entry equal to `text` (the last one); nothing when there is none.
void RemoveString(HashedStringList& list, std::string_view text);
// The object attached to the entry equal to `text`; null when there is none.
std::shared_ptr<void> ObjectOf(const HashedStringList& list, std::string_view text);
// The value part of the entry with that name; "" when there is none.
std::string ValueOf(const HashedStringList& list, std::string_view name);

// The attached object as its real type (the caller knows what it attached).
template <class T>
std::shared_ptr<T> ObjectOfAs(const HashedStringList& list, std::string_view text) {
    return std::static_pointer_cast<T>(ObjectOf(list, text));
}

// Reorders the strings at random: each position in turn is swapped with a
// random position. Main thread only (one generator for the process).
void ShuffleStrings(std::vector<std::string>& list);

}  // namespace lingchuan
