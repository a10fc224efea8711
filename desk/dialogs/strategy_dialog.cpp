/*
 * Builds a strategy dialog window from its model's layout table and keeps the window and the model
 * in step. The constructor builds the widgets, registers the window as the model's view and runs
 * Sync once. Each later StateChanged from the model runs Sync again, which copies every control's
 * text, items, check, colour and enabled state into its widget, touching a widget only where the
 * shown value differs. User input goes the other way: ConnectControl wires edits, combos and
 * buttons to the model's SetText, Change, Select and Click, and eventFilter routes key presses and
 * focus losses of the watched edits and combos to the model's key checks and leave handlers.
 * controls_ maps object names to widgets; watched_ maps filtered widgets back to their control
 * names.
 */
#include "desk/dialogs/strategy_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>

#include "desk/dialogs/box_events.h"
#include "desk/dialogs/dialog_widgets.h"

namespace lingchuan {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// kDefault yields an empty sheet, which clears a colour set by an earlier Sync so the label falls
// back to its inherited colour.
const char* ColorSheet(LabelColor color) {
    switch (color) {
        case LabelColor::kRed:
            return "color: red;";
        case LabelColor::kGreen:
            return "color: green;";
        case LabelColor::kBlack:
            return "color: black;";
        case LabelColor::kDefault:
            break;
    }
    return "";
}

// The widest text a box takes by its key filter: a price box the longest
// price a contract allows (six digits and three decimals), a lots box eight
// digits, and so on.
QString WidestText(KeyFilter filter) {
    switch (filter) {
        case KeyFilter::kLots:
        case KeyFilter::kLotsAlways: return QStringLiteral("99999999");
        case KeyFilter::kShort:
        case KeyFilter::kShortAlways: return QStringLiteral("999");
        case KeyFilter::kTime: return QStringLiteral("15:00");
        case KeyFilter::kStockCode: return QStringLiteral("600000");
        case KeyFilter::kOneDigitFloat: return QStringLiteral("8.888");
        case KeyFilter::kOneDigitTwoDecimals: return QStringLiteral("8.88");
        case KeyFilter::kNineDigitsTwoDecimals: return QStringLiteral("888888888.88");
        case KeyFilter::kNone:
        case KeyFilter::kPrice:
        case KeyFilter::kDecimal: break;
    }
    // kNone, kPrice and kDecimal take the price width of ten characters.
    return QStringLiteral("888888.888");
}

// An edit box at least as wide as its widest text, frame and margins
// included, so a layout never squeezes a value out of sight.
void FitWidestText(QLineEdit* edit, KeyFilter filter) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    // Measures the filter's sample text in the box's own font, so a kShort box is sized for "999"
    // and a kPrice box for "888888.888", then adds 8 pixels.
    const int text = edit->fontMetrics().horizontalAdvance(WidestText(filter)) + 2 * 2 + 4;  // side margins, cursor
    const QSize contents(text + margins.left() + margins.right(), edit->sizeHint().height());
    // sizeFromContents adds the style's frame around the contents, which is why lineWidth was
    // taken from the style's frame metric first; the result becomes only a minimum, so layouts may
    // still widen the box.
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width());
}

// A value label is never narrower than its text (nor than 60 pixels, so an
// empty one keeps its place).
void FitLabelText(QLabel* label) { label->setMinimumWidth(std::max(60, label->sizeHint().width())); }

// Sync compares this list with the combo's current items, so the conversion must keep the model's
// item order.
QStringList Items(const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << Q(item);
    return list;
}

}  // namespace

// Build must run first: Sync walks controls_ and uses helpPanel_ and the OK and cancel buttons,
// which Build creates. The closing Sync shows the model's current state without waiting for a
// StateChanged.
StrategyDialog::StrategyDialog(StrategyDialogModel& model, QWidget* parent) : OpeningFocusDialog(parent), model_(model) {
    Build();
    model_.SetView(this);
    Sync();
}

// Unregisters the window so the model, which outlives it, never calls back into a destroyed view.
StrategyDialog::~StrategyDialog() { model_.SetView(nullptr); }

QWidget* StrategyDialog::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

void StrategyDialog::Build() {
    const StrategyDialogLayout& form = model_.form();
    setObjectName(Q(form.className));
    setWindowTitle(Q(form.caption));
    setMinimumWidth(600);
    // A negative formColor means no form colour; otherwise it is printed as six hex digits, e.g.
    // 0xFFFFE0 gives "#ffffe0".
    if (form.formColor >= 0) {
        // The form only, over the skin's dialog colour; its children keep theirs.
        setStyleSheet(QStringLiteral("QDialog#%1 { background-color: #%2; }")
                          .arg(Q(form.className))
                          .arg(form.formColor, 6, 16, QLatin1Char('0')));
    }

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* steps = new QVBoxLayout();
    // The steps column takes three parts of the width and the price box two.
    top->addLayout(steps, 3);
    top->addWidget(BuildPriceBox(), 2);
    root->addLayout(top);

    // The controls under their step headings; controls of one line share a row.
    const int headingCount = static_cast<int>(form.headings.size());
    // Step 0 gathers the controls without a valid step and places them above the first heading;
    // steps 1 to headingCount each follow their heading. Each pass scans all controls, which keeps
    // the table order within a step.
    for (int step = 0; step <= headingCount; ++step) {
        if (step > 0) steps->addWidget(BoldLabel(Q(form.headings[static_cast<size_t>(step - 1)]), this));
        QHBoxLayout* row = nullptr;
        int rowLine = 0;
        for (const DialogControl& control : form.controls) {
            // A step outside 1..headingCount counts as 0; with three headings, a control of step 5
            // lands above the first heading.
            const int controlStep = control.step >= 1 && control.step <= headingCount ? control.step : 0;
            if (controlStep != step) continue;
            if (row == nullptr || control.line == 0 || control.line != rowLine) {
                // The stretch keeps the finished row's controls packed to the left.
                if (row != nullptr) row->addStretch(1);
                row = new QHBoxLayout();
                steps->addLayout(row);
                rowLine = control.line;
            }
            if (!control.label.empty()) row->addWidget(new QLabel(Q(control.label), this));
            // MakeControl also registers the widget in controls_ and connects it to the model.
            QWidget* widget = MakeControl(control);
            row->addWidget(widget);
            if (!control.unit.empty()) row->addWidget(new QLabel(Q(control.unit), this));
        }
        if (row != nullptr) row->addStretch(1);
    }
    steps->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(Q(form.okButton));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(Q(form.cancelButton));
    auto* help = new QPushButton(QStringLiteral("说明"), this);
    help->setObjectName("Button1");
    for (QPushButton* button : {ok, cancel, help}) {
        // Enter belongs to the contract box (it takes the code), never to OK.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons->addWidget(button);
    }
    root->addLayout(buttons);
    // The notes sit below the buttons, and the help panel goes last, below them.
    for (const std::string& note : form.notes) root->addWidget(BoldLabel(Q(note), this));
    okButton_ = ok;
    cancelButton_ = cancel;
    // The buttons never close the window themselves; they only call the model.
    connect(ok, &QPushButton::clicked, this, [this] { model_.Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { model_.Cancel(); });
    connect(help, &QPushButton::clicked, this, [this] { model_.ToggleHelp(); });

    root->addWidget(BuildHelpPanel());
}

QWidget* StrategyDialog::MakeControl(const DialogControl& control) {
    QWidget* widget = nullptr;
    switch (control.type) {
        case ControlType::kEdit: {
            auto* edit = new QLineEdit(this);
            FitWidestText(edit, control.filter);
            widget = edit;
            break;
        }
        case ControlType::kCombo: {
            auto* combo = new QComboBox(this);
            if (control.editable) {
                combo->setEditable(true);
                combo->setCompleter(nullptr);  // free typing, no completion
                // NoInsert keeps typed text out of the item list, so the list holds only what Sync
                // puts there.
                combo->setInsertPolicy(QComboBox::NoInsert);
            }
            // Keeps a combo at least twelve characters wide whatever its items.
            combo->setMinimumContentsLength(12);
            widget = combo;
            break;
        }
        case ControlType::kLabel:
            widget = new QLabel(this);
            // Fitting the empty label gives it the 60-pixel minimum; Sync refits it whenever its
            // text changes.
            FitLabelText(static_cast<QLabel*>(widget));
            break;
        case ControlType::kCheck:
            widget = new QCheckBox(Q(control.buttonText), this);
            break;
        case ControlType::kRadio: {
            auto* radio = new QRadioButton(Q(control.buttonText), this);
            // Radios with the same group string share one QButtonGroup named "group_" plus that
            // string: the first radio creates it as a direct child and later ones find it. A new
            // QButtonGroup is exclusive, so one radio per group can be checked.
            QString groupName = Q("group_" + control.group);
            auto* group = findChild<QButtonGroup*>(groupName, Qt::FindDirectChildrenOnly);
            if (group == nullptr) {
                group = new QButtonGroup(this);
                group->setObjectName(groupName);
            }
            group->addButton(radio);
            widget = radio;
            break;
        }
    }
    widget->setObjectName(Q(control.name));
    // A later control with the same name replaces the earlier widget in controls_.
    controls_[control.name] = widget;
    ConnectControl(control, widget);
    return widget;
}

QWidget* StrategyDialog::BuildPriceBox() {
    auto* box = new QGroupBox(QStringLiteral("合约价格信息"), this);
    box->setObjectName(Q(model_.form().priceBoxName));
    auto* grid = new QGridLayout(box);
    int row = 0;
    // One row per price label, caption in column 0 and value in column 1. The value labels sit in
    // controls_, so Sync fills and colours them like any control the model has a state for.
    for (const PriceLabel& label : PriceBoxLabels()) {
        grid->addWidget(new QLabel(QString::fromUtf8(label.caption), box), row, 0);
        auto* value = new QLabel(box);
        value->setObjectName(label.name);
        // The nonzero minimum width also makes Sync refit the label when its text changes.
        value->setMinimumWidth(70);
        grid->addWidget(value, row, 1);
        controls_[label.name] = value;
        ++row;
    }
    return box;
}

// Sync shows or hides this panel by the model's HelpVisible.
QWidget* StrategyDialog::BuildHelpPanel() {
    helpPanel_ = new QFrame(this);
    helpPanel_->setObjectName("Panel1");
    helpPanel_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(helpPanel_);
    layout->addWidget(BoldLabel(QStringLiteral("说明："), helpPanel_));
    for (const std::string& line : model_.form().helpLines) {
        auto* text = new QLabel(Q(line), helpPanel_);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    return helpPanel_;
}

// textEdited and activated fire only on the user's own changes, never on Sync's setText or
// setCurrentIndex, so Sync's updates never come back into the model. The name is captured by value
// for the lambdas.
void StrategyDialog::ConnectControl(const DialogControl& control, QWidget* widget) {
    const std::string name = control.name;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            model_.SetText(name, text.toStdString());
            model_.Change(name);
        });
        edit->installEventFilter(this);
        // watched_ lets eventFilter find the control name of the filtered widget.
        watched_[edit] = name;
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Only an editable combo has a line edit; a drop-down list reports through activated
        // alone.
        if (QLineEdit* typed = combo->lineEdit()) {
            connect(typed, &QLineEdit::textEdited, this, [this, name](const QString& text) {
                model_.SetText(name, text.toStdString());
                model_.Change(name);
            });
        }
        // A pick sets the text first, then Select, then Change, so both handlers see the picked
        // text.
        connect(combo, &QComboBox::activated, this, [this, name, combo](int) {
            model_.SetText(name, combo->currentText().toStdString());
            model_.Select(name);
            model_.Change(name);
        });
        // The combo holds the focus for its line edit and hands it the keys
        // directly, past any filter: watch the combo itself.
        combo->installEventFilter(this);
        watched_[combo] = name;
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, name] { model_.Click(name); });
    }
}

std::string StrategyDialog::ControlOf(QObject* object) const {
    const auto it = watched_.find(object);
    return it == watched_.end() ? std::string() : it->second;
}

// Widgets that are not watched, and all events while the model is not open, go to the base filter
// unchanged.
bool StrategyDialog::eventFilter(QObject* watched, QEvent* event) {
    const std::string name = ControlOf(watched);
    if (name.empty() || !model_.IsOpen()) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the contract box runs LeaveContract and is consumed there; in any other box it
        // goes on to the widget.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (name == "ccb_code") model_.LeaveContract();
            return name == "ccb_code";
        }
        // A key for which TypedKey gives no character is never filtered.
        const std::optional<char32_t> typed = TypedKey(*key);
        if (!typed) return false;
        // The model decides each typed character, told whether the box has a selection (typing
        // then replaces it); a refused key is consumed and never reaches the box.
        return !model_.KeyPasses(name, *typed, HasSelectedText(watched));
    }
    if (event->type() == QEvent::FocusOut) {
        // Only focus that moves to another control counts as leaving; any other focus loss returns
        // false at once and reaches the widget untouched.
        const bool left = LeavesForAnotherControl(*static_cast<QFocusEvent*>(event));
        if (!left) return false;
        // The contract box has its own leave handler, the same one Enter runs.
        if (name == "ccb_code")
            model_.LeaveContract();
        else
            model_.Leave(name);
    }
    return QDialog::eventFilter(watched, event);
}

// The model's single change notice; the whole window is brought in step.
void StrategyDialog::StateChanged() { Sync(); }

void StrategyDialog::Sync() {
    for (const auto& [name, widget] : controls_) {
        // Widgets the model has no state for, such as unused price labels, keep what they show.
        if (!model_.HasControl(name)) continue;
        const ControlState& state = model_.Control(name);
        const QString text = Q(state.text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Setting equal text again would move the cursor to the end while the user types, so
            // text is only set when it differs.
            if (edit->text() != text) edit->setText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const QStringList items = Items(state.items);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            // The items are rebuilt only when they differ, with signals blocked so clearing and
            // refilling sends no index signals.
            if (shown != items) {
                const QSignalBlocker blocker(combo);
                combo->clear();
                combo->addItems(items);
            }
            if (combo->isEditable()) {
                if (combo->currentText() != text) combo->setEditText(text);
            } else if (const int item = combo->findText(text); combo->currentIndex() != item) {
                // A drop-down list shows one of its items or nothing.
                const QSignalBlocker blocker(combo);
                combo->setCurrentIndex(item);
            }
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text() != text) {
                label->setText(text);
                // Grows the label with its new text so the value stays readable.
                if (label->minimumWidth() > 0) FitLabelText(label);
            }
            label->setStyleSheet(ColorSheet(state.color));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->isChecked() != state.checked) {
                // Unchecking a button of an exclusive group needs the group let go.
                QButtonGroup* group = button->group();
                const bool exclusive = group != nullptr && group->exclusive();
                // In an exclusive group, setChecked(false) on the checked button does nothing, so
                // the group is made non-exclusive for that one call and restored after.
                if (exclusive && !state.checked) group->setExclusive(false);
                button->setChecked(state.checked);
                if (exclusive && !state.checked) group->setExclusive(true);
            }
        }
        widget->setEnabled(state.enabled);
    }
    if (helpPanel_->isVisibleTo(this) != model_.HelpVisible()) {
        // The dialog grows and shrinks by the panel's height.
        helpPanel_->setVisible(model_.HelpVisible());
        adjustSize();
    }
    // While the model is busy neither button can be pressed, which pairs with reject ignoring
    // Escape then.
    okButton_->setEnabled(!model_.Busy());
    cancelButton_->setEnabled(!model_.Busy());
}

QWidget* StrategyDialog::OpeningControl() const { return Control("ccb_code"); }

void StrategyDialog::FocusControl(const std::string& name) {
    // An unknown name is ignored.
    if (QWidget* widget = Control(name)) widget->setFocus(Qt::OtherFocusReason);
}

// The flag stops a nested call, e.g. from a slot connected to finished, from running done a second
// time. The result is always Accepted.
void StrategyDialog::CloseDialog() {
    if (closing_) return;
    closing_ = true;
    done(QDialog::Accepted);
    closing_ = false;
}

// Once the model is not open, this is the ordinary reject that closes the window.
void StrategyDialog::reject() {
    // Escape and the close box: as cancel; nothing while OK is running.
    if (!model_.IsOpen()) return QDialog::reject();
    // While open, this does not close the window; it only asks the model to cancel.
    if (!model_.Busy()) model_.Cancel();
}

}  // namespace lingchuan
