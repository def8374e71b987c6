#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>

#include "app/check_box.h"
#include "app/combo_box.h"
#include "app/edit_box.h"
#include "app/editor_state.h"
#include "app/picture_box.h"
#include "app/push_button.h"
#include "download/download_exchange.h"
#include "download/serial_link.h"
#include "editor/key_fields.h"
#include "platform/prompts.h"
#include "serial/qt_serial_reporter.h"
#include "serial/serial_port.h"

namespace zr5 {

class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;

inline constexpr int kClientWidth = 667;
inline constexpr int kClientHeight = 543;

// The file name of a configuration that has not been saved yet.
inline const QString kNewFileName = QStringLiteral("NU.zr5");

// The main editor window. It owns the key table and the editor state, and shows one key
// record at a time through its edit boxes, lists and check boxes.
//
// Every control keeps its form-designer name, both as a public member and as its Qt object
// name. Many controls lie outside the client area, where nobody sees them, but the program
// reads and writes them like the others. The handlers of each subsystem are member
// functions of this class defined in that subsystem's own files; they are connected to the
// controls' signals there.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Message boxes and file dialogs go through `prompts`, so tests can answer for the user.
    explicit TForm1(Prompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    // Shows the picture and the controls of a panel model (5170, 6170; any other value shows
    // the 5170 panel). Always hides the marker.
    void ModelDisplay(int model);
    // Makes `fileName` the current file name and shows it in the caption.
    void SetFileName(const QString& fileName);

    // Key editor: the editable fields as one value, and showing the current key in them.
    KeyFields ReadKeyFields() const;
    void WriteKeyFields(const KeyFields& fields);
    void ShowKey();

    // The key table and the editor state, and the current file name.
    EditorState state;
    QString FileName;
    Prompts& prompts;

    // The one serial port, opened at start-up on COM1; its messages go through `prompts`.
    QtSerialReporter serialReporter{prompts};
    SerialPort Port{serialReporter};

    // Runs when the window is about to close with unsaved changes; answers whether the
    // window may close. Without it the window closes.
    std::function<bool()> saveOnClose;

    // Configuration files (src/files): Save, Open, New, Convert and the display-mode switch.
    // SaveConfigFile answers whether it saved, OpenConfigFile whether a file was chosen, and
    // SaveChangesFirst what became of unsaved changes once the user was asked about them
    // (Kept: the command must not go on).
    enum class UnsavedChanges { None, Saved, Discarded, Kept };
    bool SaveConfigFile();
    bool OpenConfigFile();
    UnsavedChanges SaveChangesFirst();
    void KeyColours(int model);
    void NewFile(int model);
    void ConvertModel(int model);
    void SwitchDisplayMode(int asciiMode);
    void ShowDisplayModeChecks();
    void EnableLoadWhenPortOpen();
    void ShowCoverMessage(const QString& text);
    void ConnectFileCommands();
    void N7Click();
    void N6Click();
    void N51701Click();
    void N61701Click();
    void N51702Click();
    void N61702Click();
    void N161Click();
    void ASCII1Click();

    // The other windows, created right after this one and owned by it.
    TForm5* Form5 = nullptr;
    TForm3* Form3 = nullptr;
    TForm2* Form2 = nullptr;
    TForm6* Form6 = nullptr;
    TForm4* Form4 = nullptr;
    TForm7* Form7 = nullptr;
    TForm8* Form8 = nullptr;

    // Serial link: the port menu, the transmission lists' change and the key's line settings.
    void COM1Click();
    // COM11Click to COM81Click: the port item n ("COMn") of the port menu.
    void COMn1Click(int portNumber);
    void N14Click();
    void ComboBox8Change();
    void N8Click();
    void ConnectPortSettings();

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

    // Key editor: key selection, typing, storing and the key commands; see src/editor/.
    void ConnectKeyEditor();
    void SelectKey(int i, Qt::MouseButton button);
    void Edit1MouseDown(EditBox* sender, Qt::MouseButton button);
    void Edit1KeyDown(EditBox* sender, QKeyEvent* event);
    void ImageMouseDown(Qt::MouseButton button, QPoint point);
    void Edit33KeyDown(EditBox* sender, QKeyEvent* event);
    void Edit33MouseDown(EditBox* sender);
    // Moves typing on to the next data box, or to the Store button after the last RX box.
    void AdvanceToNextDataField();
    // Shared by the five option boxes: the released box keeps its tick, the others lose it.
    void CheckBox1MouseUp(CheckBox* sender, Qt::MouseButton button);
    void Button1Click();
    void Button2Click();
    void N4Click();
    void N12Click();
    void N15Click();
    void N16Click();

    // Download to the panel: "載入" N3 shows the download dialog over the port's link.
    SerialLink DownloadLink{Port};
    void ConnectDownload();
    void N3Click();
    DownloadJob CurrentDownloadJob() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateEditBoxes();
    void CreateLists();
    void CreateOtherControls();
    void CreateCaptions();
    void CreateCover();
    void CreateMenus();
    void CreatePopupMenus();
    void SetKeyNameTabOrder();

    void FormCreate();
    void FillBoxTables();
    void SelectStartUpListItems();
    void OpenStartUpPort();
    void ShowCover();
    void FormClose(QCloseEvent* event);
};

}  // namespace zr5
