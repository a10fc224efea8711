#pragma once
// A strategy dialog window: a thin view over one StrategyDialogModel, built
// from the member's table (its controls with their object names, captions
// and units under the step headings, the price box, the OK, cancel and "说明"
// buttons and the help panel Panel1). It mirrors the model's control states
// and forwards the user's typing, key presses, focus changes, picks and
// clicks; every decision is the model's.
//
// Shown with open(): window-modal over its parent, without a nested event
// loop. The title-bar close box and Escape act as cancel.
#include <map>
#include <string>

#include "core/dialogs/strategy_dialog_model.h"
#include "desk/dialogs/opening_focus_dialog.h"

class QAbstractButton;
class QFrame;
class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace lingchuan {

class StrategyDialog final : public OpeningFocusDialog, public StrategyDialogView {
public:
    // `model` must outlive the window; the window becomes its view.
    StrategyDialog(StrategyDialogModel& model, QWidget* parent = nullptr);
    ~StrategyDialog() override;

    StrategyDialogModel& model() const { return model_; }
    // The widget of a control by its object name; null when there is none.
    QWidget* Control(const std::string& name) const;

    // StrategyDialogView.
    void StateChanged() override;
    void FocusControl(const std::string& name) override;
    void CloseDialog() override;

    void reject() override;

protected:
    // The contract box: every member's first step ("第一步：输入期货合约").
    QWidget* OpeningControl() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* MakeControl(const DialogControl& control);
    QWidget* BuildPriceBox();
    QWidget* BuildHelpPanel();
    void ConnectControl(const DialogControl& control, QWidget* widget);
    void Sync();
    // The control a watched object belongs to ("" for none).
    std::string ControlOf(QObject* object) const;

    StrategyDialogModel& model_;
    std::map<std::string, QWidget*> controls_;  // object name -> widget
    std::map<QObject*, std::string> watched_;   // edit widgets -> control name
    QAbstractButton* okButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
    QFrame* helpPanel_ = nullptr;
    bool closing_ = false;
};

}  // namespace lingchuan
