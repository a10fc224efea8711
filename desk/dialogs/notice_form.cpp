/*
 * Builds the fixed notice dialog: a bold title, four word-wrapped advice lines named Label1 to
 * Label4, and a centred "确定" that accepts.
 */
#include "desk/dialogs/notice_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desk/dialogs/dialog_widgets.h"

namespace lingchuan {

TQelNoticeForm::TQelNoticeForm(QWidget* parent) : OpeningFocusDialog(parent) {
    setObjectName("TQelNoticeForm");
    setWindowTitle("注意事项");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeLabel("注意事项", this, "lbl_title", true));
    const char* const lines[] = {
        "1、在使用本软件前请先配置好行情和交易参数，配置过程请参照帮助手册中的基本设置；",
        "2、在离开电脑时，为了安全保密，可以按下组合键“Win”+“L”锁定屏幕；",
        "3、在提交监控任务时，请确保合约价格、数量准确和资金足够；",
        "4、系统默认为非自动下单，用户在改成自动下单前，先人工测试一下，看能否正确连接下单软件。",
    };
    const char* const names[] = {"Label1", "Label2", "Label3", "Label4"};
    // The text and name arrays are paired by index, and the count 4 must match both.
    for (int i = 0; i < 4; ++i) {
        QLabel* line = MakeLabel(lines[i], this, names[i]);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    QPushButton* ok = MakeButton("btn_ok", "确定", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The width is fixed at 460, and the height is taken from the layout's size hint.
    resize(460, sizeHint().height());
}

}  // namespace lingchuan
