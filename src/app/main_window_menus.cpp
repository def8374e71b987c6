// The main menu and the two pop-up menus of the main window.

#include <array>

#include "app/main_window.h"

namespace zr5 {

namespace {

// The action belongs to owner, not to the menu it is later put in: QMenu::addAction only refers to
// an action it is given. The returned pointer therefore stays good for as long as the owner lives.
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

// Fills the ui pointers to the menu items as it builds the menus, so it must run before code that
// uses them, such as ShowServiceView. The order of the calls is the order of the entries on the
// screen.
void TForm1::CreateMenus() {
    ui.MainMenu1 = menuBar();
    ui.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* file = ui.MainMenu1->addMenu(QStringLiteral(u"檔案"));
    QMenu* newFile = file->addMenu(QStringLiteral(u"開新檔案"));
    newFile->addAction(ui.N51701 = NewAction(this, "N51701", QStringLiteral("5170")));
    newFile->addAction(ui.N61701 = NewAction(this, "N61701", QStringLiteral("6170")));
    file->addAction(ui.N6 = NewAction(this, "N6", QStringLiteral(u"開啟舊檔")));
    file->addAction(ui.N7 = NewAction(this, "N7", QStringLiteral(u"儲存檔案")));

    QMenu* settings = ui.MainMenu1->addMenu(QStringLiteral(u"設定"));
    settings->addAction(ui.COM1 = NewAction(this, "COM1", QStringLiteral("COM")));
    QMenu* convert = settings->addMenu(QStringLiteral(u"轉換為..."));
    convert->addAction(ui.N51702 = NewAction(this, "N51702", QStringLiteral("5170")));
    convert->addAction(ui.N61702 = NewAction(this, "N61702", QStringLiteral("6170")));

    ui.MainMenu1->addAction(ui.N3 = NewAction(this, "N3", QStringLiteral(u"載入")));
    ui.MainMenu1->addAction(ui.N9 = NewAction(this, "N9", QStringLiteral(u"測試")));
    QMenu* mode = ui.MainMenu1->addMenu(QStringLiteral(u"模式"));
    // A submenu is shown or hidden through its own action. Keeping that action as N10 lets the
    // loop below take the whole submenu, with N161 and ASCII1 in it, off the menu bar.
    ui.N10 = mode->menuAction();
    ui.N10->setObjectName(QStringLiteral("N10"));
    mode->addAction(ui.N161 = NewCheckable(this, "N161", QStringLiteral(u"16進制"), true));
    mode->addAction(ui.ASCII1 = NewCheckable(this, "ASCII1", QStringLiteral("ASCII"), false));
    ui.MainMenu1->addAction(ui.N11 = NewAction(this, "N11", QStringLiteral(u"鍵盤")));
    ui.MainMenu1->addAction(ui.N13 = NewAction(this, "N13", QStringLiteral(u"版本")));
    // These stay hidden until ShowServiceView makes them visible, together with N8 from the first
    // pop-up menu.
    for (QAction* hidden : {ui.N9, ui.N10, ui.N11}) {
        hidden->setVisible(false);
    }
    CreatePopupMenus();
}

// Neither pop-up menu belongs to a control: the key selection opens the key menu, the item
// "COM" the port menu.
void TForm1::CreatePopupMenus() {
    ui.PopupMenu1 = new QMenu(this);
    ui.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ui.PopupMenu1->addAction(ui.N4 = NewAction(this, "N4", QStringLiteral(u"清除資料")));
    ui.PopupMenu1->addAction(ui.N8 = NewAction(this, "N8", QStringLiteral("Change Buad Rate")));
    ui.PopupMenu1->addAction(ui.N12 = NewAction(this, "N12", QStringLiteral(u"改變名稱")));
    ui.PopupMenu1->addAction(ui.N15 = NewAction(this, "N15", QStringLiteral(u"複製")));
    ui.PopupMenu1->addAction(ui.N16 = NewAction(this, "N16", QStringLiteral(u"貼上")));
    ui.N8->setVisible(false);

    ui.PopupMenu2 = new QMenu(this);
    ui.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // Pointers to members in port order, so that index n stands for port n + 1. A new port needs
    // its place in this sequence.
    const std::array<QAction * MainWindowUi::*, 8> ports{
        &MainWindowUi::COM11, &MainWindowUi::COM21, &MainWindowUi::COM31, &MainWindowUi::COM41,
        &MainWindowUi::COM51, &MainWindowUi::COM61, &MainWindowUi::COM71, &MainWindowUi::COM81};
    for (std::size_t n = 0; n < ports.size(); ++n) {
        // For n = 2 the caption is "COM3", the object name "COM31" and the member filled ui.COM31.
        const QString port = QStringLiteral("COM%1").arg(n + 1);
        // The designer named the items after their captions: "COM1" became COM11.
        const QByteArray name = (port + '1').toLatin1();
        // Only COM1 starts checked. The items join no action group here, so checking one does not
        // by itself uncheck another.
        ui.PopupMenu2->addAction(ui.*ports[n] = NewCheckable(this, name.constData(), port, n == 0));
    }
    ui.PopupMenu2->addAction(ui.N14 = NewCheckable(this, "N14", QStringLiteral("Close"), false));
}

}  // namespace zr5
