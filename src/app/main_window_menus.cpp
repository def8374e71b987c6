// The main menu and the two pop-up menus of the main window.

#include <array>

#include "app/main_window.h"

namespace zr5 {

namespace {

QAction* NewAction(QObject* owner, const char* name, const QString& text) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* NewCheckable(QObject* owner, const char* name, const QString& text, bool checked) {
    QAction* action = NewAction(owner, name, text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}  // namespace

void TForm1::CreateMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = MainMenu1->addMenu(QStringLiteral(u"檔案"));
    QMenu* newFile = file->addMenu(QStringLiteral(u"開新檔案"));
    newFile->addAction(N51701 = NewAction(this, "N51701", QStringLiteral("5170")));
    newFile->addAction(N61701 = NewAction(this, "N61701", QStringLiteral("6170")));
    file->addAction(N6 = NewAction(this, "N6", QStringLiteral(u"開啟舊檔")));
    file->addAction(N7 = NewAction(this, "N7", QStringLiteral(u"儲存檔案")));

    QMenu* settings = MainMenu1->addMenu(QStringLiteral(u"設定"));
    settings->addAction(COM1 = NewAction(this, "COM1", QStringLiteral("COM")));
    QMenu* convert = settings->addMenu(QStringLiteral(u"轉換為..."));
    convert->addAction(N51702 = NewAction(this, "N51702", QStringLiteral("5170")));
    convert->addAction(N61702 = NewAction(this, "N61702", QStringLiteral("6170")));

    MainMenu1->addAction(N3 = NewAction(this, "N3", QStringLiteral(u"載入")));
    MainMenu1->addAction(N9 = NewAction(this, "N9", QStringLiteral(u"測試")));
    QMenu* mode = MainMenu1->addMenu(QStringLiteral(u"模式"));
    N10 = mode->menuAction();
    N10->setObjectName(QStringLiteral("N10"));
    mode->addAction(N161 = NewCheckable(this, "N161", QStringLiteral(u"16進制"), true));
    mode->addAction(ASCII1 = NewCheckable(this, "ASCII1", QStringLiteral("ASCII"), false));
    MainMenu1->addAction(N11 = NewAction(this, "N11", QStringLiteral(u"鍵盤")));
    MainMenu1->addAction(N13 = NewAction(this, "N13", QStringLiteral(u"版本")));
    for (QAction* hidden : {N9, N10, N11}) {
        hidden->setVisible(false);
    }
    CreatePopupMenus();
}

// Neither pop-up menu belongs to a control: the key selection opens the key menu, the item
// "COM" the port menu.
void TForm1::CreatePopupMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(N4 = NewAction(this, "N4", QStringLiteral(u"清除資料")));
    PopupMenu1->addAction(N8 = NewAction(this, "N8", QStringLiteral("Change Buad Rate")));
    PopupMenu1->addAction(N12 = NewAction(this, "N12", QStringLiteral(u"改變名稱")));
    PopupMenu1->addAction(N15 = NewAction(this, "N15", QStringLiteral(u"複製")));
    PopupMenu1->addAction(N16 = NewAction(this, "N16", QStringLiteral(u"貼上")));
    N8->setVisible(false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const std::array<QAction * TForm1::*, 8> ports{&TForm1::COM11, &TForm1::COM21, &TForm1::COM31,
                                                   &TForm1::COM41, &TForm1::COM51, &TForm1::COM61,
                                                   &TForm1::COM71, &TForm1::COM81};
    for (std::size_t n = 0; n < ports.size(); ++n) {
        const QString port = QStringLiteral("COM%1").arg(n + 1);
        // The designer named the items after their captions: "COM1" became COM11.
        const QByteArray name = (port + '1').toLatin1();
        PopupMenu2->addAction(this->*ports[n] = NewCheckable(this, name.constData(), port, n == 0));
    }
    PopupMenu2->addAction(N14 = NewCheckable(this, "N14", QStringLiteral("Close"), false));
}

}  // namespace zr5
