#pragma once
// A dialog window over a FormModel (the condition dialogs, the condition
// picker, the emergency clearing): the window that lays the controls out
// makes them through Add*, and this base names them after the model's
// controls, mirrors the model's states into them, forwards typing, clicks
// and focus changes, and drops the keys the model's key filters refuse.
//
// Shown with open(): window-modal over its parent, without a nested event
// loop.
#include <map>
#include <string>

#include "core/dialogs/form_model.h"
#include "desk/dialogs/opening_focus_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace lingchuan {

class FormWindow : public OpeningFocusDialog, public StrategyDialogView {
public:
    // `model` must outlive the window; the window becomes its view.
    FormWindow(FormModel& model, QWidget* parent);
    ~FormWindow() override;

    // The widget of a control by its object name; null when there is none.
    QWidget* Control(const std::string& name) const;

    // StrategyDialogView.
    void StateChanged() override;
    void FocusControl(const std::string& name) override;
    void CloseDialog() override;

protected:
    QLineEdit* AddEdit(const std::string& name, QWidget* parent);
    QComboBox* AddCombo(const std::string& name, QWidget* parent);
    QLabel* AddLabel(const std::string& name, QWidget* parent);
    QCheckBox* AddCheck(const std::string& name, const QString& text, QWidget* parent);
    // The model is told of the window's widgets only after they exist: call
    // at the end of the derived window's constructor.
    void Attach();

    // The focus left a box, or Enter was pressed in it; a combo's item was
    // picked (after its text went to the model).
    virtual void Left(const std::string& name);
    virtual void Entered(const std::string& name);
    virtual void Picked(const std::string& name);
    // Before the controls are synchronised (widgets of controls the model
    // made meanwhile), and after (the buttons).
    virtual void Prepare() {}
    virtual void Synced() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Register(const std::string& name, QWidget* widget);
    void Sync();

    FormModel& model_;
    std::map<std::string, QWidget*> controls_;  // object name -> widget
    std::map<QObject*, std::string> watched_;   // edit widgets -> control name
    bool closing_ = false;
};

}  // namespace lingchuan
