#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <array>

#include "model/key_table.h"
#include "widgets/check_box.h"
#include "widgets/combo_box.h"
#include "widgets/edit_box.h"
#include "widgets/picture_box.h"
#include "widgets/push_button.h"

namespace zr5 {

// The main window's controls, as a form designer's generated struct holds them: each member
// keeps its designer name, which is also the control's object name. Many controls lie outside
// the client area, where nobody sees them, but the program reads and writes them like the
// others. The window builds them; the controllers drive them.
struct MainWindowUi {
    // Name box of record i at position i; its tabOrderIndex is i as well.
    std::array<EditBox*, kKeyCount> KeyNameBoxes{};
    // Box of data byte j at position j.
    std::array<EditBox*, kDataCount> DataBoxes{};

    // The client area, 667 x 543; every control below lies on it.
    QWidget* ClientArea = nullptr;

    // Name boxes: Edit1 to Edit32, Edit97, Edit119 to Edit149.
    EditBox *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
    EditBox *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19;
    EditBox *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27, *Edit28;
    EditBox *Edit29, *Edit30, *Edit31, *Edit32, *Edit97;
    EditBox *Edit119, *Edit120, *Edit121, *Edit122, *Edit123, *Edit124, *Edit125, *Edit126;
    EditBox *Edit127, *Edit128, *Edit129, *Edit130, *Edit131, *Edit132, *Edit133, *Edit134;
    EditBox *Edit135, *Edit136, *Edit137, *Edit138, *Edit139, *Edit140, *Edit141, *Edit142;
    EditBox *Edit143, *Edit144, *Edit145, *Edit146, *Edit147, *Edit148, *Edit149;

    // Data boxes: Edit33 to Edit96, Edit99 to Edit117, Edit150 to Edit166.
    EditBox *Edit33, *Edit34, *Edit35, *Edit36, *Edit37, *Edit38, *Edit39, *Edit40, *Edit41;
    EditBox *Edit42, *Edit43, *Edit44, *Edit45, *Edit46, *Edit47, *Edit48, *Edit49, *Edit50;
    EditBox *Edit51, *Edit52, *Edit53, *Edit54, *Edit55, *Edit56, *Edit57, *Edit58, *Edit59;
    EditBox *Edit60, *Edit61, *Edit62, *Edit63, *Edit64, *Edit65, *Edit66, *Edit67, *Edit68;
    EditBox *Edit69, *Edit70, *Edit71, *Edit72, *Edit73, *Edit74, *Edit75, *Edit76, *Edit77;
    EditBox *Edit78, *Edit79, *Edit80, *Edit81, *Edit82, *Edit83, *Edit84, *Edit85, *Edit86;
    EditBox *Edit87, *Edit88, *Edit89, *Edit90, *Edit91, *Edit92, *Edit93, *Edit94, *Edit95;
    EditBox *Edit96, *Edit99, *Edit100, *Edit101, *Edit102, *Edit103, *Edit104, *Edit105;
    EditBox *Edit106, *Edit107, *Edit108, *Edit109, *Edit110, *Edit111, *Edit112, *Edit113;
    EditBox *Edit114, *Edit115, *Edit116, *Edit117, *Edit150, *Edit151, *Edit152, *Edit153;
    EditBox *Edit154, *Edit155, *Edit156, *Edit157, *Edit158, *Edit159, *Edit160, *Edit161;
    EditBox *Edit162, *Edit163, *Edit164, *Edit165, *Edit166;

    // Line settings summaries (Edit98, Edit167), the test result (Edit118) and the three
    // relay values (Edit183 "1 ON", Edit184 "OFF", Edit185 "2 ON"); all outside the client.
    EditBox *Edit98, *Edit118, *Edit167, *Edit183, *Edit184, *Edit185;

    // ComboBox8 baud, ComboBox5 parity, ComboBox6 data bits, ComboBox7 stop bits (editable);
    // ComboBox2 relay action; outside the client: ComboBox1 the test baud, ComboBox3 the send
    // mode, ComboBox4 the read value.
    ComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6, *ComboBox7,
        *ComboBox8;

    // The option boxes: CheckBox1 "RX / UP"; outside the client CheckBox2, CheckBox3,
    // CheckBox4 "加", CheckBox5 "減".
    CheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;

    // Button1 "儲存" (store), Button2 "清除" (clear); Button3 "發射" (test send) outside.
    PushButton *Button1, *Button2, *Button3;

    // Label3 "繼電器設定"; outside the client: the key numbers Label7 and Label8 and the
    // caption Label12 "結果:  ". Label64 is the cover's message.
    QLabel *Label3, *Label7, *Label8, *Label12, *Label64;

    // Image2 the 5170 panel, Image5 the 6170 panel, Image3 the marker over the selected key,
    // Image4 the cover picture, Image1 an unused picture outside the client.
    PictureBox *Image1, *Image2, *Image3, *Image4, *Image5;

    // The cover over the whole client area until a configuration exists; holds Image4 and
    // Label64.
    QFrame* Panel1;

    // The repeat timer of the test send; stopped.
    QTimer* Timer1;

    QMenuBar* MainMenu1;
    // "檔案": "開新檔案" > "5170" N51701, "6170" N61701; "開啟舊檔" N6; "儲存檔案" N7.
    QAction *N51701, *N61701, *N6, *N7;
    // "設定": "COM" COM1 (opens PopupMenu2); "轉換為..." > "5170" N51702, "6170" N61702.
    QAction *COM1, *N51702, *N61702;
    // "載入" N3; hidden: "測試" N9, "模式" N10 with "16進制" N161 (checked) and "ASCII"
    // ASCII1, "鍵盤" N11; "版本" N13.
    QAction *N3, *N9, *N10, *N161, *ASCII1, *N11, *N13;

    // The key menu, opened by the key selection: "清除資料" N4, "Change Buad Rate" N8
    // (hidden), "改變名稱" N12, "複製" N15, "貼上" N16.
    QMenu* PopupMenu1;
    QAction *N4, *N8, *N12, *N15, *N16;

    // The port menu: "COM1" COM11 (checked) to "COM8" COM81, "Close" N14.
    QMenu* PopupMenu2;
    QAction *COM11, *COM21, *COM31, *COM41, *COM51, *COM61, *COM71, *COM81, *N14;
};

}  // namespace zr5
