/*
 * Drops characters a rule refuses from one QLineEdit. The filter installs itself on the box and
 * turns each key press into a typed character through TypedKey. It then asks the rule, giving the
 * box's current text and whether text is selected.
 */
#include "desk/dialogs/box_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "desk/dialogs/box_events.h"

namespace lingchuan {

BoxKeyFilter::BoxKeyFilter(QLineEdit* box, KeyRule rule) : QObject(box), box_(box), rule_(std::move(rule)) {
    box->installEventFilter(this);
}

BoxKeyFilter::BoxKeyFilter(QLineEdit* box, KeyFilter filter)
    : BoxKeyFilter(box, [filter](std::string_view boxText, char32_t key, bool hasSelection) {
          return KeyPasses(filter, boxText, key, hasSelection);
      }) {}

bool BoxKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_ || event->type() != QEvent::KeyPress) return false;
    const std::optional<char32_t> key = TypedKey(*static_cast<QKeyEvent*>(event));
    if (!key) return false;
    const bool passes = rule_(box_->text().toStdString(), *key, box_->hasSelectedText());
    // Returning true stops the event, so the box never sees a refused key; keys that type nothing
    // pass untouched.
    return !passes;  // true drops the key
}

}  // namespace lingchuan
