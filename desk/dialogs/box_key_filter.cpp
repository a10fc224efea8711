#include "desk/dialogs/box_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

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
    const auto* press = static_cast<QKeyEvent*>(event);
    char32_t key = 0;
    if (press->key() == Qt::Key_Backspace) {
        key = kBackspaceKey;
    } else {
        const QList<uint> characters = press->text().toUcs4();
        if (characters.isEmpty()) return false;
        key = characters.front();
        // Control characters come with shortcuts (Ctrl+C, ...), not typing.
        if (key < 0x20 || key == 0x7F) return false;
        if (press->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    }
    const bool passes = rule_(box_->text().toStdString(), key, box_->hasSelectedText());
    return !passes;  // true drops the key
}

}  // namespace lingchuan
