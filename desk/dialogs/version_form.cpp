/*
 * Builds the "版本信息" dialog: a title, the version, the year, the publisher and a label styled as a
 * link to the publisher's page. Open refills the version and the page from the installed files at
 * each opening, then shows the dialog window-modal. A left release on the link label passes
 * through the event filter to the opener given at construction, which defaults to
 * QDesktopServices. When the page is empty, the link and its "网址：" caption are both hidden.
 */
#include "desk/dialogs/version_form.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/files/ini_file.h"
#include "core/files/install_settings.h"
#include "desk/dialogs/dialog_widgets.h"

namespace lingchuan {

TVersionForm::TVersionForm(QWidget* parent, UrlOpener openUrl) : OpeningFocusDialog(parent), openUrl_(std::move(openUrl)) {
    // An empty opener falls back to the desktop's browser, so openUrl_ is never empty when
    // Label5Click calls it.
    if (!openUrl_) openUrl_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName("TVersionForm");
    setWindowTitle("版本信息");

    QLabel* title = MakeLabel("翎川期货自动交易软件", this, "lbl_title", true);
    lbl_version = MakeLabel("", this, "lbl_version");
    QLabel* link = Label5 = MakeLabel("", this, "Label5");
    link->setCursor(Qt::PointingHandCursor);
    // Plain text, so the address is shown exactly as built and never read as rich text.
    link->setTextFormat(Qt::PlainText);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    // A QLabel has no clicked signal, so clicks on the link are caught in eventFilter.
    link->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel("当前版本：", this), 0, 0);
    grid->addWidget(lbl_version, 0, 1);
    grid->addWidget(MakeLabel("发布日期：", this), 1, 0);
    grid->addWidget(MakeLabel("2017", this, "lbl_date"), 1, 1);
    grid->addWidget(MakeLabel(kPublisher, this, "lbl_publisher"), 2, 0, 1, 2);
    lbl_site = MakeLabel("网址：", this, "lbl_site");
    grid->addWidget(lbl_site, 3, 0);
    grid->addWidget(link, 3, 1);

    QPushButton* close = MakeButton("btn_close", "关闭", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TVersionForm::Open() {
    // FormShow runs before open, so a changed "update.ini" or "install.ini" shows at the next
    // opening.
    FormShow();
    open();
}

QString TVersionForm::PublisherUrl() {
    const std::string host = ConfiguredUpdateServerHost();
    // No configured host gives an empty QString, which FormShow takes as the sign to hide the
    // link.
    return host.empty() ? QString() : QStringLiteral("http://%1/").arg(QString::fromStdString(host));
}

void TVersionForm::FormShow() {
    lbl_version->setText(QString::fromStdString(VersionString()));
    const QString url = PublisherUrl();
    Label5->setText(url);
    Label5->setVisible(!url.isEmpty());
    lbl_site->setVisible(!url.isEmpty());
}

bool TVersionForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label5Click();
        // Every mouse release on the link is consumed, a right-button one too; only the left
        // button opens the page.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TVersionForm::Label5Click() {
    // The opener's true/false result is not used.
    if (!Label5->text().isEmpty()) openUrl_(QUrl(Label5->text()));
}

}  // namespace lingchuan
