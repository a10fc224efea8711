#pragma once
// A key filter on an edit box: typed characters that the rule refuses are
// dropped before the box sees them (the dialogs' OnKeyPress filters).
// Backspace counts as a typed key; cursor keys, Delete, Tab, Enter and the
// clipboard shortcuts are not typed characters and pass.
#include <QObject>
#include <functional>
#include <string_view>

#include "core/dialogs/key_filters.h"

class QLineEdit;

namespace lingchuan {

// Whether `key` may go into a box holding `boxText` (a part of it selected
// when `hasSelection`).
using KeyRule = std::function<bool(std::string_view boxText, char32_t key, bool hasSelection)>;

class BoxKeyFilter final : public QObject {
public:
    // Installs itself on `box` (and is owned by it).
    BoxKeyFilter(QLineEdit* box, KeyRule rule);
    // The same with one of the shared filters of key_filters.h.
    BoxKeyFilter(QLineEdit* box, KeyFilter filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    KeyRule rule_;
};

}  // namespace lingchuan
