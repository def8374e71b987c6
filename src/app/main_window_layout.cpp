// The controls of the main window, built from tables of their designer names and places.

#include "app/main_window.h"
#include "editor/key_selection.h"
#include "model/key_record.h"
#include "model/line_settings.h"
#include "model/list_items.h"
#include "widgets/caption_layer.h"

namespace zr5 {

namespace {

// A member and its designer name, which is also the control's object name.
#define NAMED(member) &MainWindowUi::member, #member

// The template ties a control's place in MainWindowUi to its object name, so that a loop over a
// table can create the control, name it and store it.
template <typename Control>
struct Named {
    // A pointer to member needs no window to exist, which lets the tables be constants; ui.*member
    // then reaches the pointer in a particular window.
    Control* MainWindowUi::*member;
    const char* name;
};

// Sizes are in pixels. A data box takes the hex or the decimal width by the kind of its byte.
constexpr int kEditHeight = 21;
constexpr int kNameBoxWidth = 58;
constexpr int kHexBoxWidth = 30;
constexpr int kDecimalBoxWidth = 58;

// Where nobody sees: right of the client area, and below it.
constexpr int kRightOutside = 688;
// The client area is 667 wide and 543 high, so a control at x 688 or y 568 lies wholly outside it.
// It still exists and can be read and written by the program.
constexpr int kBelowOutside = 568;

// Position i holds the name box of record i.
constexpr std::array<Named<EditBox>, kKeyCount> kKeyNameBoxes{{
    {NAMED(Edit1)},   {NAMED(Edit2)},   {NAMED(Edit3)},   {NAMED(Edit4)},   {NAMED(Edit5)},
    {NAMED(Edit6)},   {NAMED(Edit7)},   {NAMED(Edit8)},   {NAMED(Edit9)},   {NAMED(Edit10)},
    {NAMED(Edit11)},  {NAMED(Edit12)},  {NAMED(Edit13)},  {NAMED(Edit14)},  {NAMED(Edit15)},
    {NAMED(Edit16)},  {NAMED(Edit17)},  {NAMED(Edit18)},  {NAMED(Edit19)},  {NAMED(Edit20)},
    {NAMED(Edit21)},  {NAMED(Edit22)},  {NAMED(Edit23)},  {NAMED(Edit24)},  {NAMED(Edit25)},
    {NAMED(Edit26)},  {NAMED(Edit27)},  {NAMED(Edit28)},  {NAMED(Edit29)},  {NAMED(Edit30)},
    {NAMED(Edit31)},  {NAMED(Edit32)},  {NAMED(Edit97)},  {NAMED(Edit119)}, {NAMED(Edit120)},
    {NAMED(Edit121)}, {NAMED(Edit122)}, {NAMED(Edit123)}, {NAMED(Edit124)}, {NAMED(Edit125)},
    {NAMED(Edit126)}, {NAMED(Edit127)}, {NAMED(Edit128)}, {NAMED(Edit129)}, {NAMED(Edit130)},
    {NAMED(Edit131)}, {NAMED(Edit132)}, {NAMED(Edit133)}, {NAMED(Edit134)}, {NAMED(Edit135)},
    {NAMED(Edit136)}, {NAMED(Edit137)}, {NAMED(Edit138)}, {NAMED(Edit139)}, {NAMED(Edit140)},
    {NAMED(Edit141)}, {NAMED(Edit142)}, {NAMED(Edit143)}, {NAMED(Edit144)}, {NAMED(Edit145)},
    {NAMED(Edit146)}, {NAMED(Edit147)}, {NAMED(Edit148)}, {NAMED(Edit149)},
}};

// Position j holds the box of data byte j.
constexpr std::array<Named<EditBox>, kDataCount> kDataBoxes{{
    {NAMED(Edit33)},  {NAMED(Edit34)},  {NAMED(Edit35)},  {NAMED(Edit36)},  {NAMED(Edit37)},
    {NAMED(Edit38)},  {NAMED(Edit39)},  {NAMED(Edit40)},  {NAMED(Edit41)},  {NAMED(Edit42)},
    {NAMED(Edit43)},  {NAMED(Edit44)},  {NAMED(Edit45)},  {NAMED(Edit46)},  {NAMED(Edit47)},
    {NAMED(Edit48)},  {NAMED(Edit49)},  {NAMED(Edit50)},  {NAMED(Edit51)},  {NAMED(Edit52)},
    {NAMED(Edit53)},  {NAMED(Edit54)},  {NAMED(Edit55)},  {NAMED(Edit56)},  {NAMED(Edit57)},
    {NAMED(Edit58)},  {NAMED(Edit59)},  {NAMED(Edit60)},  {NAMED(Edit61)},  {NAMED(Edit62)},
    {NAMED(Edit63)},  {NAMED(Edit64)},  {NAMED(Edit65)},  {NAMED(Edit66)},  {NAMED(Edit67)},
    {NAMED(Edit68)},  {NAMED(Edit69)},  {NAMED(Edit70)},  {NAMED(Edit71)},  {NAMED(Edit72)},
    {NAMED(Edit73)},  {NAMED(Edit74)},  {NAMED(Edit75)},  {NAMED(Edit76)},  {NAMED(Edit77)},
    {NAMED(Edit78)},  {NAMED(Edit79)},  {NAMED(Edit80)},  {NAMED(Edit81)},  {NAMED(Edit82)},
    {NAMED(Edit83)},  {NAMED(Edit84)},  {NAMED(Edit85)},  {NAMED(Edit86)},  {NAMED(Edit87)},
    {NAMED(Edit88)},  {NAMED(Edit89)},  {NAMED(Edit90)},  {NAMED(Edit91)},  {NAMED(Edit92)},
    {NAMED(Edit93)},  {NAMED(Edit94)},  {NAMED(Edit95)},  {NAMED(Edit96)},  {NAMED(Edit99)},
    {NAMED(Edit100)}, {NAMED(Edit102)}, {NAMED(Edit103)}, {NAMED(Edit104)}, {NAMED(Edit105)},
    {NAMED(Edit106)}, {NAMED(Edit107)}, {NAMED(Edit108)}, {NAMED(Edit109)}, {NAMED(Edit110)},
    {NAMED(Edit111)}, {NAMED(Edit112)}, {NAMED(Edit113)}, {NAMED(Edit114)}, {NAMED(Edit115)},
    {NAMED(Edit116)}, {NAMED(Edit117)}, {NAMED(Edit101)}, {NAMED(Edit150)}, {NAMED(Edit151)},
    {NAMED(Edit159)}, {NAMED(Edit152)}, {NAMED(Edit160)}, {NAMED(Edit153)}, {NAMED(Edit161)},
    {NAMED(Edit154)}, {NAMED(Edit162)}, {NAMED(Edit155)}, {NAMED(Edit163)}, {NAMED(Edit156)},
    {NAMED(Edit164)}, {NAMED(Edit157)}, {NAMED(Edit165)}, {NAMED(Edit158)}, {NAMED(Edit166)},
}};

// Like Named, with a place of its own for a control that follows no row or column rule.
template <typename Control>
struct Placed {
    Control* MainWindowUi::*member;
    const char* name;
    QRect geometry;
};

constexpr int kSummaryWidth = 121;

// NAMED expands to two initialisers, the member and the name, so each row fills three fields.
// These boxes all start right of the client area.
const std::array<Placed<EditBox>, 6> kOtherEditBoxes{{
    {NAMED(Edit183), {728, 240, kDecimalBoxWidth, kEditHeight}},
    {NAMED(Edit184), {728, 264, kDecimalBoxWidth, kEditHeight}},
    {NAMED(Edit185), {728, 288, kDecimalBoxWidth, kEditHeight}},
    {NAMED(Edit98), {kRightOutside, 352, kHexBoxWidth, kEditHeight}},
    {NAMED(Edit167), {784, 352, kSummaryWidth, kEditHeight}},
    {NAMED(Edit118), {728, 416, 185, kEditHeight}},
}};

// Name boxes run down each column of their area and then across: keys 1 to 9 in three rows
// under "按鍵區", keys 10 to 29 in four rows under "連結區", and the rest, out of sight, in
// five rows below the client area.
QPoint KeyNameBoxPlace(int i) {
    // With boxes 58 wide, a step of 88 leaves a gap of 30 between columns, where the number
    // caption of the next box fits.
    constexpr int kColumnStep = 88;
    constexpr int kRowStep = 24;
    // i counts from 0, so key 5 is i = 4: column 1, row 1, at (112, 56).
    if (i < 9) {
        return {24 + kColumnStep * (i / 3), 32 + kRowStep * (i % 3)};
    }
    // For i = 14 the offset is 5, which gives column 1, row 1, at (112, 184).
    if (i < 29) {
        return {24 + kColumnStep * ((i - 9) / 4), 160 + kRowStep * ((i - 9) % 4)};
    }
    // For i = 63 the offset is 34, which gives column 6, row 4, at (552, 664).
    return {24 + kColumnStep * ((i - 29) / 5), kBelowOutside + kRowStep * ((i - 29) % 5)};
}

// Keys 1 to 56 have a number caption.
constexpr int kNumberedKeys = 56;

// The function DataBoxPlace below has the same name and hides this type from there on; after it
// the type can be named only as struct DataBoxPlace.
struct DataBoxPlace {
    int index;
    QPoint place;
};

// The data boxes that are not part of a row of 15.
constexpr std::array<DataBoxPlace, 13> kSingleDataBoxes{{
    {data::kTxCount, {24, 296}},
    {data::kRx1Count, {24, 416}},
    {data::kRx2Count, {24, 440}},
    {data::kRx1Link, {568, 416}},
    {data::kRx2Link, {568, 440}},
    {data::ScheduleTimeIndex(0), {56, 496}},
    {data::ScheduleKeyIndex(0), {168, 496}},
    {data::kDelayedTime, {304, 496}},
    {data::kDelayedKey, {408, 496}},
    {data::kTxHiddenFirst, {824, 32}},
    {data::kTxHiddenFirst + 1, {856, 32}},
    {data::kHiddenAfterRx1, {824, 56}},
    {data::kHiddenAfterRx2, {888, 56}},
}};

constexpr int kByteColumnStep = 32;
constexpr int kByteRowStep = 24;
constexpr int kFirstByteColumn = 80;
// The fifteenth box of a row starts at 80 + 32 * 14 = 528 and, at the hex width, ends before the
// link boxes at x 568.
constexpr int kBytesPerRow = 15;

// Both ends belong to the group, so it holds lastBox - firstBox + 1 boxes.
bool InGroupData(int j, const ByteGroup& group) {
    return j >= group.firstBox && j <= group.lastBox;
}

// TX data in three rows of 15; the data of each RX group in one row; the schedule pairs
// (time, key) out of sight in two rows of eight columns.
QPoint DataBoxPlace(int j) {
    // The single boxes are looked up first, so an index listed there does not reach the formulas
    // below, even if it lies within their range.
    for (const auto& single : kSingleDataBoxes) {
        if (single.index == j) {
            return single.place;
        }
    }
    if (InGroupData(j, kTxGroup)) {
        // For n = 17 this gives column 2, row 1, at (144, 320).
        const int n = j - kTxGroup.firstBox;
        return {kFirstByteColumn + kByteColumnStep * (n % kBytesPerRow),
                296 + kByteRowStep * (n / kBytesPerRow)};
    }
    // The RX rows do not wrap. A sixteenth box would start at x 560 and run into the link box at
    // 568, so a longer group needs a new layout.
    if (InGroupData(j, kRx1Group)) {
        return {kFirstByteColumn + kByteColumnStep * (j - kRx1Group.firstBox), 416};
    }
    if (InGroupData(j, kRx2Group)) {
        return {kFirstByteColumn + kByteColumnStep * (j - kRx2Group.firstBox), 440};
    }
    // Whatever is left is taken for a schedule box. A new data byte outside the groups needs its
    // own entry in kSingleDataBoxes, or it is placed by this formula. For n = 3 the result is
    // column 1, row 1, at (792, 128).
    const int n = j - data::kScheduleFirst;
    return {728 + 64 * (n / 2), 104 + kByteRowStep * (n % 2)};
}

struct Caption {
    const char* text;  // UTF-8
    int left;
    int top;
};

// The size is written by hand. One row too many does not compile, but one too few leaves a zeroed
// entry, which becomes an empty caption at the top left corner. Rows at kRightOutside or beyond
// are out of sight.
constexpr std::array<Caption, 32> kCaptions{{
    {"按鍵區", 24, 8},
    {"連結區", 24, 136},
    {"傳輸設定", 304, 8},
    {"鮑率", 304, 36},
    {"檢察", 304, 60},
    {"資料", 304, 84},
    {"停止", 304, 108},
    {"TX", 24, 264},
    {"Bytes", 24, 280},
    {"Data", 80, 280},
    {"Bytes", 24, 400},
    {"Data", 80, 400},
    {"連結", 568, 400},
    {"排程設定", 24, 472},
    {"時間", 24, 500},
    {"連結", 136, 500},
    {"延遲執行", 304, 472},
    {"時間", 272, 500},
    {"連結", 376, 500},
    {"按鍵數位:     ", kRightOutside, 12},
    {"TX輸出設定欄位:      ", kRightOutside, 36},
    {"RX回傳設定欄位:      ", kRightOutside, 60},
    {"排程設定:    ", kRightOutside, 84},
    {"時間 ", kRightOutside, 108},
    {"按鍵", kRightOutside, 132},
    {"發射方式", kRightOutside, 164},
    {"讀取值設定", kRightOutside, 216},
    {"1 ON", kRightOutside, 244},
    {"OFF", kRightOutside, 268},
    {"2 ON", kRightOutside, 292},
    {"鮑率 ", kRightOutside, 324},
    {"鮑率總值", 728, 356},
}};

struct LabelPlace {
    QLabel* MainWindowUi::*member;
    const char* name;
    const char* text;
    QPoint place;
};

// Label7 and Label8 start empty, and NewCaption fits a label to the text it has at that moment, so
// text written later does not change their size by itself.
const std::array<LabelPlace, 4> kNamedLabels{{
    {NAMED(Label3), "繼電器設定", {568, 300}},
    {NAMED(Label7), "", {776, 12}},
    {NAMED(Label8), "", {800, 36}},
    {NAMED(Label12), "結果:  ", {kRightOutside, 420}},
}};

QStringList RelayActionItems() {
    return Utf8Items(kRelayActionItems);
}

// The list asks SendModeItemText for the text of each index, so an item's position is the index
// that function knows it by.
QStringList SendModeItems() {
    QStringList items;
    for (int index = 0; index < kSendModeItemCount; ++index) {
        items << QString::fromStdString(SendModeItemText(index));
    }
    return items;
}

// The 256 items stand in numeric order, so an item's index equals its value: index 17 shows 17.
QStringList ReadValueItems() {
    QStringList items;
    for (int value = 0; value <= 255; ++value) {
        items << QString::number(value);
    }
    return items;
}

struct ListPlace {
    ComboBox* MainWindowUi::*member;
    const char* name;
    QRect geometry;
    ComboBox::Style style;
    // A plain function pointer takes free functions and lambdas without captures. The texts are
    // built when CreateLists calls it, not when the table is initialised.
    QStringList (*items)();
};

constexpr int kListHeight = 21;
constexpr int kBaudListWidth = 97;

// Qt's default tab order follows creation, so the order of the rows matters: the four line setting
// lists come first, from top to bottom as they stand in the window.
const std::array<ListPlace, 8> kLists{{
    {NAMED(ComboBox8),
     {336, 32, kBaudListWidth, kListHeight},
     ComboBox::Style::DropDown,
     BaudItems},
    {NAMED(ComboBox5),
     {336, 56, kBaudListWidth, kListHeight},
     ComboBox::Style::DropDown,
     [] { return Utf8Items(kParityItems); }},
    {NAMED(ComboBox6),
     {336, 80, kBaudListWidth, kListHeight},
     ComboBox::Style::DropDown,
     [] { return Utf8Items(kDataBitsItems); }},
    {NAMED(ComboBox7),
     {336, 104, kBaudListWidth, kListHeight},
     ComboBox::Style::DropDown,
     [] { return Utf8Items(kStopBitsItems); }},
    {NAMED(ComboBox2),
     {568, 320, 97, kListHeight},
     ComboBox::Style::DropDownList,
     RelayActionItems},
    {NAMED(ComboBox1),
     {728, 320, kBaudListWidth, kListHeight},
     ComboBox::Style::DropDownList,
     BaudItems},
    {NAMED(ComboBox3), {752, 160, 121, kListHeight}, ComboBox::Style::DropDownList, SendModeItems},
    {NAMED(ComboBox4), {760, 212, 65, kListHeight}, ComboBox::Style::DropDownList, ReadValueItems},
}};

struct CheckPlace {
    CheckBox* MainWindowUi::*member;
    const char* name;
    QRect geometry;
    const char* text;
};

constexpr int kCheckHeight = 17;

// The caption index does not follow the box number: CheckBox1 shows caption 3, while CheckBox2 and
// CheckBox3 show captions 1 and 2. data() gives a bare pointer that is read up to a null, so each
// caption must end in one.
const std::array<CheckPlace, 5> kCheckBoxes{{
    {NAMED(CheckBox1), {24, 376, 97, kCheckHeight}, kOptionCaptions[3].data()},
    {NAMED(CheckBox2), {kRightOutside, 188, kCheckHeight, kCheckHeight}, kOptionCaptions[1].data()},
    {NAMED(CheckBox3), {712, 188, kCheckHeight, kCheckHeight}, kOptionCaptions[2].data()},
    {NAMED(CheckBox4), {736, 188, 41, kCheckHeight}, kOptionCaptions[4].data()},
    {NAMED(CheckBox5), {784, 188, 41, kCheckHeight}, kOptionCaptions[5].data()},
}};

struct ButtonPlace {
    PushButton* MainWindowUi::*member;
    const char* name;
    QRect geometry;
    const char* text;
};

// Button1 and Button2 stand in the client area; Button3 lies right of it.
const std::array<ButtonPlace, 3> kButtons{{
    {NAMED(Button1), {496, 492, 66, 26}, "儲存"},
    {NAMED(Button2), {568, 492, 66, 26}, "清除"},
    {NAMED(Button3), {kRightOutside, 384, 75, 25}, "發射"},
}};

struct PicturePlace {
    PictureBox* MainWindowUi::*member;
    const char* name;
    QRect geometry;
    const char* resource;
    PictureBox::Placement placement;
    // The visibility at start-up. Of the two panels only Image2 is shown, and the marker Image3 is
    // hidden as well.
    bool shown;
};

// The panel pictures lie where key selection expects them, so that the marker and the hit
// areas meet the keys drawn on them.
QRect PictureRect(int model) {
    const PanelPicture area = PanelPictureArea(model);
    return {area.left, area.top, area.width, area.height};
}

// Image3, the marker, comes after the panels so that it lies above them.
const std::array<PicturePlace, 4> kPictures{{
    {NAMED(Image2), PictureRect(kModel5170), ":/assets/panel5170.bmp",
     PictureBox::Placement::TopLeft, true},
    {NAMED(Image5), PictureRect(kModel6170), ":/assets/panel6170.bmp",
     PictureBox::Placement::TopLeft, false},
    {NAMED(Image3),
     {498, 83, 32, 32},
     ":/assets/marker.bmp",
     PictureBox::Placement::Stretched,
     false},
    {NAMED(Image1),
     {kRightOutside, 448, 34, 34},
     ":/assets/image1.bmp",
     PictureBox::Placement::TopLeft,
     true},
}};

#undef NAMED

// No layout manages these labels, so adjustSize has to give them the size of their text.
QLabel* NewCaption(QWidget* parent, const QString& text, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    label->adjustSize();
    return label;
}

// The parent goes last to the constructor, after the forwarded arguments: for a list this calls
// ComboBox(style, items, parent). A control used here must have a constructor of that shape. The
// parent owns the result.
template <typename Control, typename... Args>
Control* NewNamed(const char* name, QWidget* parent, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// Sibling widgets stack in the order they are created, so the cover is made last. The caption
// layer, made after the controls, is lowered beneath them.
void TForm1::CreateControls() {
    CreateEditBoxes();
    CreateLists();
    CreateOtherControls();
    CreateCaptions();
    CreateCover();
}

void TForm1::CreateEditBoxes() {
    for (int i = 0; i < kKeyCount; ++i) {
        auto* box = NewNamed<EditBox>(kKeyNameBoxes[i].name, ui.ClientArea);
        box->setGeometry(QRect(KeyNameBoxPlace(i), QSize(kNameBoxWidth, kEditHeight)));
        // The user cannot type into a name box, but the program can still set its text.
        box->setReadOnly(true);
        // The index is the record number, so code that is handed a box can find its record. The
        // boxes made further down keep -1.
        box->setTabOrderIndex(i);
        // A right click on a name box opens the key menu instead.
        box->setContextMenuPolicy(Qt::PreventContextMenu);
        ui.*kKeyNameBoxes[i].member = box;
    }
    for (int j = 0; j < kDataCount; ++j) {
        auto* box = NewNamed<EditBox>(kDataBoxes[j].name, ui.ClientArea);
        // The kind of the byte decides both width and case: a hex box is 30 wide and upper-cases
        // typed letters, while a decimal box is 58 wide and leaves them alone.
        const bool hex = KindOfDataByte(j) == DataByteKind::Hex;
        box->setGeometry(
            QRect(DataBoxPlace(j), QSize(hex ? kHexBoxWidth : kDecimalBoxWidth, kEditHeight)));
        box->setCharCase(hex ? EditBox::CharCase::Upper : EditBox::CharCase::Normal);
        ui.*kDataBoxes[j].member = box;
    }
    for (const auto& placed : kOtherEditBoxes) {
        auto* box = NewNamed<EditBox>(placed.name, ui.ClientArea);
        box->setGeometry(placed.geometry);
        ui.*placed.member = box;
    }
    // The chain links existing widgets, so it is set once the name boxes have been made.
    SetKeyNameTabOrder();
}

// Runs from FormCreate, after CreateControls has set the named members; earlier it would copy
// pointers that are not set yet. Both ways then lead to the same box: KeyNameBoxes[32] is Edit97
// and DataBoxes[64] is Edit99.
void TForm1::FillBoxTables() {
    for (int i = 0; i < kKeyCount; ++i) {
        ui.KeyNameBoxes[i] = ui.*kKeyNameBoxes[i].member;
    }
    for (int j = 0; j < kDataCount; ++j) {
        ui.DataBoxes[j] = ui.*kDataBoxes[j].member;
    }
}

// The tab order runs through the name boxes in record order first, as the key selection
// relies on.
void TForm1::SetKeyNameTabOrder() {
    // Each call puts the second box right after the first, so the pairs must be linked in rising
    // order. The bound i + 1 keeps the last pair inside the table.
    for (int i = 0; i + 1 < kKeyCount; ++i) {
        QWidget::setTabOrder(ui.*kKeyNameBoxes[i].member, ui.*kKeyNameBoxes[i + 1].member);
    }
}

void TForm1::CreateLists() {
    for (const auto& list : kLists) {
        auto* box = NewNamed<ComboBox>(list.name, ui.ClientArea, list.style, list.items());
        box->setGeometry(list.geometry);
        ui.*list.member = box;
    }
}

void TForm1::CreateOtherControls() {
    for (const auto& check : kCheckBoxes) {
        auto* box = NewNamed<CheckBox>(check.name, ui.ClientArea, QString::fromUtf8(check.text));
        box->setGeometry(check.geometry);
        ui.*check.member = box;
    }
    for (const auto& button : kButtons) {
        auto* control =
            NewNamed<PushButton>(button.name, ui.ClientArea, QString::fromUtf8(button.text));
        control->setGeometry(button.geometry);
        ui.*button.member = control;
    }
    for (const auto& picture : kPictures) {
        auto* image = NewNamed<PictureBox>(picture.name, ui.ClientArea);
        image->setGeometry(picture.geometry);
        image->setPicture(QString::fromLatin1(picture.resource), picture.placement,
                          picture.placement == PictureBox::Placement::Stretched);
        // The window is not shown yet, so a picture marked visible appears together with it.
        image->setVisible(picture.shown);
        ui.*picture.member = image;
    }
    // Presses on the marker belong to the panel picture beneath it.
    ui.Image3->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The timer is no widget, so its parent is the window and not the client area. It is not
    // started here.
    ui.Timer1 = NewNamed<QTimer>("Timer1", this);
}

// The captions nothing changes share one layer beneath the controls; those the program
// writes to or hides stay labels of their own.
void TForm1::CreateCaptions() {
    auto* captions = new CaptionLayer(ui.ClientArea);
    for (const Caption& caption : kCaptions) {
        captions->addCaption(QString::fromUtf8(caption.text), {caption.left, caption.top});
    }
    for (int i = 0; i < kNumberedKeys; ++i) {
        const QPoint box = KeyNameBoxPlace(i);
        // The number stands 16 left of its box and 4 below the box's top: key 10, i = 9, has its
        // box at (24, 160) and its number at (8, 164).
        captions->addCaption(QString::number(i + 1), box + QPoint(-16, 4));
    }
    // Made after the controls, the layer would otherwise lie above them.
    captions->lower();
    for (const LabelPlace& named : kNamedLabels) {
        QLabel* label = NewCaption(ui.ClientArea, QString::fromUtf8(named.text), named.place);
        label->setObjectName(QString::fromLatin1(named.name));
        ui.*named.member = label;
    }
}

// The cover lies above every other control. Its designed place is out of sight; start-up
// stretches it over the client area.
void TForm1::CreateCover() {
    ui.Panel1 = NewNamed<QFrame>("Panel1", ui.ClientArea);
    ui.Panel1->setFrameShape(QFrame::NoFrame);
    // Without a filled background the controls beneath would show through wherever the centred
    // picture does not reach.
    ui.Panel1->setAutoFillBackground(true);
    ui.Panel1->setGeometry(kRightOutside, 496, 185, 41);
    // The picture is made before Label64, so the banner lies above it.
    ui.Image4 = NewNamed<PictureBox>("Image4", ui.Panel1);
    ui.Image4->setPicture(QStringLiteral(":/assets/cover.bmp"), PictureBox::Placement::Centred);
    ui.Image4->setGeometry(ui.Panel1->rect());
    ui.Label64 = NewNamed<QLabel>("Label64", ui.Panel1);
    // The cover's message is a banner over the middle of the cover picture.
    ui.Label64->setAlignment(Qt::AlignCenter);
    ui.Label64->setAutoFillBackground(true);
    ui.Label64->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ui.Label64->setMargin(8);
    QFont banner = ui.Label64->font();
    banner.setPixelSize(16);
    ui.Label64->setFont(banner);
    // Frame, margin and font all count towards the size, so this comes after them.
    ui.Label64->adjustSize();
    // Puts the panel above its siblings; ShowCover raises it again when it stretches the cover.
    ui.Panel1->raise();
}

}  // namespace zr5
