#pragma once
// "版本信息" (TVersionForm): the program's name, the installed version from
// "update.ini" (VersionString), the year, the publisher and its web page:
// the address of the update server that "install.ini" names, or no address
// and no link when it names none.
#include <QUrl>
#include <functional>

#include "desk/dialogs/opening_focus_dialog.h"

class QLabel;

namespace lingchuan {

// Opens an address in the desktop's browser; true when that worked.
using UrlOpener = std::function<bool(const QUrl& url)>;

class TVersionForm final : public OpeningFocusDialog {
public:
    static constexpr const char* kPublisher = "翎川软件";

    // `openUrl` opens the publisher's page; empty: QDesktopServices.
    explicit TVersionForm(QWidget* parent = nullptr, UrlOpener openUrl = {});

    // Shows the dialog window-modal with the version and the web page as
    // installed now, and returns at once.
    void Open();

    // The publisher's web page: the update server's address, "http://" and
    // the host of "install.ini"; empty when it names none.
    static QString PublisherUrl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Label5Click();

    UrlOpener openUrl_;
    QLabel* lbl_version = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lbl_site = nullptr;  // "网址："
};

}  // namespace lingchuan
