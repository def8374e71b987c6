/*
 * Drives the editor's main window the way a user would and checks what it shows and saves:
 * start-up state, layout, menus, lists, panel pictures, closing and text entry. Qt Test calls
 * init() before and cleanup() after each test function, and again for each data row, so a test
 * always gets a window of its own. Controls are mostly looked up by object name, which makes those
 * names part of what is tested. Tests that type or click through the window show and activate it
 * first, and those that care about stored bytes save a configuration into a temporary directory
 * and read it back.
 */
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

#include "dialogs/keyboard_picker.h"
#include "dialogs/version_dialog.h"
#include "editor/editor_window_fixture.h"
#include "platform/qt_big5_text.h"
#include "platform/qt_scripted_prompts.h"
#include "support/captions.h"
#include "support/load_on_port_choice.h"
#include "support/test_window.h"
#include "support/window_as_user.h"

using zr5::CheckBox;
using zr5::ComboBox;
using zr5::EditBox;
using zr5::PictureBox;
using zr5::PushButton;
using zr5::testing::DataBox;
using zr5::testing::KeyNameBox;
using zr5::testing::ModelDisplayWidgetsOf;
using zr5::testing::Named;
using zr5::testing::TestWindow;

namespace {

// startUpState() requires that no key-name box has this colour while no key is current.
const QColor kAqua(0, 255, 255);

// Makes the window active, as typing into it needs.
void ShowActive(TestWindow& window) {
    // Activation is granted by the window system some time after it is asked for, so the helper
    // waits for it; keys and focus checks before that moment could miss the window. The check
    // macro returns from the enclosing function when it fails, which is why the helper returns
    // void.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. init, cleanup and the slots
// ending in _data are not tests themselves: a _data slot fills the table whose rows the slot of
// the same name then runs through.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window and therefore destroyed after it, so the prompts the window was
    // made with outlast it.
    zr5::ScriptedPrompts prompts;
    std::unique_ptr<TestWindow> window;

private slots:
    // A new window for each run keeps a model, a checked menu item or a stored key from one test
    // out of the next.
    void init() { window = zr5::testing::MakeTestWindow(prompts); }
    void cleanup() {
        // The window goes first, so that anything recorded while it is torn down is cleared as
        // well and the next test starts with no messages.
        window.reset();
        prompts.clear();
    }

    // Saves the untouched configuration and compares each byte of each record, then does the same
    // for one key after a paste.
    void startUpImageIsTheResetState() {
        QTemporaryDir dir;
        const std::optional<zr5::ConfigFile> saved =
            zr5::testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("start.zr5")));
        // The helper gives an optional; it has to hold a file before its image is read below.
        QVERIFY(saved);
        for (int i = 0; i < zr5::kKeyCount; ++i) {
            for (int b = 0; b < zr5::kRecordSize; ++b) {
                // Bytes 2 to 108 of a record start as 0xFF and the others as 0. In record 3, for
                // instance, the bytes at 3 * kRecordSize + 0 and + 1 are 0 and the one at + 2 is
                // 0xFF.
                const int expected = b >= 2 && b <= 108 ? 0xFF : 0;
                const int actual = saved->Image[static_cast<std::size_t>(i * zr5::kRecordSize + b)];
                if (actual != expected) {
                    // Fails by hand instead of comparing, so that the message names the record and
                    // byte; the first mismatch ends the test.
                    QFAIL(qPrintable(
                        QStringLiteral("record %1 byte %2 is %3").arg(i).arg(b).arg(actual)));
                }
            }
        }

        // The clipboard starts empty: pasted into an empty key before any copy, it leaves the
        // key all zero but for its own index.
        constexpr int kKey7 = 6;
        ShowActive(*window);
        Named<QAction>(*window, "N51701")->trigger();
        // The key's menu opens on a right click of its name box. kKey7 is a zero-based index, so 6
        // stands for the seventh key.
        QTest::mouseClick(KeyNameBox(*window, kKey7), Qt::RightButton);
        QVERIFY(zr5::testing::ChooseFromKeyMenu(*window, Named<QAction>(*window, "N16")));
        QVERIFY(prompts.messages().isEmpty());
        const std::optional<zr5::ConfigFile> pasted =
            zr5::testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("paste.zr5")));
        QVERIFY(pasted);
        zr5::KeyRecord expected{};
        // The one byte that may differ from zero is the key's own index, here 6. As the reset
        // state has 0xFF in bytes 2 to 108, a paste that did nothing could not pass for this
        // record.
        expected[zr5::offset::kKeyIndex] = kKey7;
        zr5::KeyRecord record{};
        // Records lie end to end in the image, so the seventh starts at 6 * kRecordSize.
        std::copy_n(pasted->Image.begin() + kKey7 * zr5::kRecordSize, zr5::kRecordSize,
                    record.begin());
        QCOMPARE(record, expected);
    }

    // Checks what a user finds before doing anything, then makes the first few moves. The order
    // matters: saving and the unsaved-changes check come before a key is picked or a model is
    // chosen, as they must see the untouched configuration.
    void startUpState() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->files().FileName, QStringLiteral("NU.zr5"));
        QCOMPARE(window->windowTitle(), QStringLiteral("QTN MX40 Editor V2.0 - NU.zr5"));
        QVERIFY(!Named<QTimer>(*window, "Timer1")->isActive());
        for (EditBox* box : zr5::testing::DataBoxes(*window)) {
            QVERIFY(box->text().isEmpty());
        }
        // No key is current.
        QCOMPARE(zr5::testing::ShownKey(*window), -1);
        QVERIFY(Named<QLabel>(*window, "Label7")->text().isEmpty());
        QVERIFY(Named<PictureBox>(*window, "Image3")->isHidden());
        for (const EditBox* box : zr5::testing::KeyNameBoxes(*window)) {
            QVERIFY2(zr5::testing::BoxColour(box) != kAqua, qPrintable(box->objectName()));
        }

        QVERIFY(!zr5::testing::HasUnsavedChanges(*window, prompts));
        QVERIFY(zr5::testing::LoadComesBackWithAPort(*window));
        // An ordinary configuration of no model yet; with no tag of its own it is saved with
        // characters 7 to 10 of the product's identity.
        QTemporaryDir dir;
        const std::optional<zr5::ConfigFile> saved =
            zr5::testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("start.zr5")));
        QVERIFY(saved);
        QCOMPARE(saved->AdvancedFlag, 0);
        QCOMPARE(saved->ModelNumber, 0);
        QCOMPARE(saved->FileTag, (zr5::FileTagBytes{'5', '1', '7', '0'}));
        // The version dialog must show the same four characters that went into the file tag. The
        // leading line break in the expected text puts them on a last line of their own, whatever
        // the label says above it.
        QVERIFY(window->Form8->Label1->text().endsWith(QString::fromUtf8("\n軟體序號 : 5170")));

        // Data bytes show in hexadecimal, and the first pick goes to the first box.
        QVERIFY(Named<QAction>(*window, "N161")->isChecked());
        QVERIFY(!Named<QAction>(*window, "ASCII1")->isChecked());
        // The menus test expects this item to be hidden and so to report itself disabled.
        // Triggering it from code still opens the window, which the next line waits for.
        Named<QAction>(*window, "N11")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window->Form4.get()));
        QTest::mouseClick(window->Form4->Image2, Qt::LeftButton, {}, QPoint(10, 10));
        // The pick appears as the two hexadecimal digits 1B, in keeping with the checked
        // hexadecimal item, and lands in box 0 although no data box was chosen beforehand.
        QCOMPARE(DataBox(*window, 0)->text(), QStringLiteral("1B"));
        // Closed before the main window is asked to become the active one below.
        window->Form4->close();

        // Nothing counts as typed yet: Clear on a key empties it without asking.
        ShowActive(*window);
        Named<QAction>(*window, "N51701")->trigger();
        QTest::mouseClick(KeyNameBox(*window, 0), Qt::LeftButton);
        // Clicking a name box moves the focus on to the first data box, which shows that the key
        // was taken up before Clear is pressed.
        QVERIFY(DataBox(*window, 0)->hasFocus());
        QTest::mouseClick(Named<PushButton>(*window, "Button2"), Qt::LeftButton);
        // A question would have been recorded in the prompts, so an empty list means that the key
        // was cleared unasked.
        QVERIFY(prompts.messages().isEmpty());
    }

    void clientAreaIsFixed() {
        QCOMPARE(Named(*window, "ClientArea")->size(), QSize(667, 543));
        // Equal minimum and maximum sizes are what keep the client area from being resized.
        QCOMPARE(Named(*window, "ClientArea")->minimumSize(),
                 Named(*window, "ClientArea")->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The same test for the whole window, made once it is exposed, so it covers the limits in
        // force on screen.
        QCOMPARE(window->minimumSize(), window->maximumSize());
    }

    // Takes the centre of each control and caption and asks which widget is on top there: it must
    // be the cover or something inside it.
    void coverHidesEveryField() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget* client = Named(*window, "ClientArea");
        auto* cover = Named<QFrame>(*window, "Panel1");
        QCOMPARE(cover->geometry(), client->rect());
        QVERIFY(cover->isVisible());
        QCOMPARE(Named<PictureBox>(*window, "Image4")->geometry(), client->rect());
        QVERIFY(Named<QLabel>(*window, "Label64")->text().isEmpty());
        QList<QPair<QString, QRect>> shown;
        // Direct children only; the parts inside the cover or inside a compound control are not
        // fields of their own.
        for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != cover) {
                shown.append({control->objectName(), control->geometry()});
            }
        }
        for (const auto& caption : zr5::testing::CaptionsOn(client)) {
            shown.append({caption.text, caption.geometry});
        }
        int covered = 0;
        for (const auto& [name, geometry] : shown) {
            // Controls parked outside the client area cannot be covered. Image1, at (688, 448) and
            // 34 pixels square, has its centre at (704, 464), past the last column 666, and is
            // skipped.
            if (!client->rect().contains(geometry.center())) {
                continue;
            }
            QWidget* top = client->childAt(geometry.center());
            // With no child at the point, top is null and both halves are false, so a bare spot
            // fails too.
            QVERIFY2(top == cover || cover->isAncestorOf(top), qPrintable(name));
            ++covered;
        }
        // Keeps the test from passing on an empty or badly shortened list: more than 150 places
        // must really have been looked at.
        QVERIFY(covered > 150);
    }

    // The name boxes, found by their designer names, number their records through the tab
    // order, which the key selection goes by.
    void keyNameBoxesInRecordOrder() {
        for (int i = 0; i < zr5::kKeyCount; ++i) {
            EditBox* box = KeyNameBox(*window, i);
            QCOMPARE(box->tabOrderIndex(), i);
            // The index is read through the Qt property as well as the getter, so both ways of
            // reaching it must agree.
            QCOMPARE(box->property("tabOrderIndex").toInt(), i);
            QVERIFY(box->isReadOnly());
            QCOMPARE(box->size(), QSize(58, 21));
            if (i + 1 < zr5::kKeyCount) {
                // Each box must be followed directly by the next key's box, with no other control
                // between them. The last box has no such successor and is left out.
                QCOMPARE(box->nextInFocusChain(), KeyNameBox(*window, i + 1));
            }
        }
    }

    // Each data box, found by its designer name, has the size and case of its byte's kind.
    void dataBoxesAsTabled() {
        for (int j = 0; j < zr5::kDataCount; ++j) {
            EditBox* box = DataBox(*window, j);
            // Indices 0 to 63 and 66 to 81 are the hexadecimal boxes. So 63 and 81 are 30 wide and
            // force upper case, while 64, 65 and 82 are 58 wide and leave letters as typed.
            const bool hex = j <= 63 || (j >= 66 && j <= 81);
            QCOMPARE(box->width(), hex ? 30 : 58);
            QCOMPARE(box->height(), 21);
            QCOMPARE(box->charCase(), hex ? EditBox::CharCase::Upper : EditBox::CharCase::Normal);
            QVERIFY(!box->isReadOnly());
        }
    }

    // Positions are relative to the client area. The rows are samples at the corners of each
    // regular block, which pin down its spacing without listing every box.
    void controlGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("key 1") << "Edit1" << QRect(24, 32, 58, 21);
        QTest::newRow("key 2") << "Edit2" << QRect(24, 56, 58, 21);
        QTest::newRow("key 4") << "Edit4" << QRect(112, 32, 58, 21);
        QTest::newRow("key 9") << "Edit9" << QRect(200, 80, 58, 21);
        // A second block of keys starts here, in columns of four with steps of 88 across and 24
        // down. Key 29 is 19 places on, that is four columns and three rows: 24 + 4 * 88 = 376 and
        // 160 + 3 * 24 = 232.
        QTest::newRow("key 10") << "Edit10" << QRect(24, 160, 58, 21);
        QTest::newRow("key 14") << "Edit14" << QRect(112, 160, 58, 21);
        QTest::newRow("key 29") << "Edit29" << QRect(376, 232, 58, 21);
        QTest::newRow("TX count") << "Edit33" << QRect(24, 296, 30, 21);
        // The TX bytes run in rows of 15, 32 pixels apart across and 24 down. TX 45 is 44 places
        // on, two full rows and 14 columns: x = 80 + 14 * 32 = 528, y = 296 + 2 * 24 = 344.
        QTest::newRow("TX 1") << "Edit34" << QRect(80, 296, 30, 21);
        QTest::newRow("TX 15") << "Edit48" << QRect(528, 296, 30, 21);
        QTest::newRow("TX 16") << "Edit49" << QRect(80, 320, 30, 21);
        QTest::newRow("TX 45") << "Edit78" << QRect(528, 344, 30, 21);
        QTest::newRow("RX1 count") << "Edit81" << QRect(24, 416, 30, 21);
        QTest::newRow("RX1 first") << "Edit82" << QRect(80, 416, 30, 21);
        QTest::newRow("RX1 last") << "Edit96" << QRect(528, 416, 30, 21);
        QTest::newRow("RX1 link") << "Edit100" << QRect(568, 416, 58, 21);
        QTest::newRow("RX2 count") << "Edit102" << QRect(24, 440, 30, 21);
        QTest::newRow("RX2 last") << "Edit117" << QRect(528, 440, 30, 21);
        QTest::newRow("RX2 link") << "Edit150" << QRect(568, 440, 58, 21);
        QTest::newRow("schedule time") << "Edit151" << QRect(56, 496, 58, 21);
        QTest::newRow("schedule link") << "Edit159" << QRect(168, 496, 58, 21);
        QTest::newRow("delay time") << "Edit156" << QRect(304, 496, 58, 21);
        QTest::newRow("delay link") << "Edit160" << QRect(408, 496, 58, 21);
        QTest::newRow("baud") << "ComboBox8" << QRect(336, 32, 97, 21);
        QTest::newRow("parity") << "ComboBox5" << QRect(336, 56, 97, 21);
        QTest::newRow("data bits") << "ComboBox6" << QRect(336, 80, 97, 21);
        QTest::newRow("stop bits") << "ComboBox7" << QRect(336, 104, 97, 21);
        QTest::newRow("relay") << "ComboBox2" << QRect(568, 320, 97, 21);
        QTest::newRow("store") << "Button1" << QRect(496, 492, 66, 26);
        QTest::newRow("clear") << "Button2" << QRect(568, 492, 66, 26);
        // This is the control's size; the picture in it is slightly smaller, 183 by 285, as
        // panelPicturesMatchTheKeyAreas() checks.
        QTest::newRow("5170 panel") << "Image2" << QRect(464, 0, 186, 290);
        QTest::newRow("6170 panel") << "Image5" << QRect(440, 24, 225, 225);
        QTest::newRow("image 1") << "Image1" << QRect(688, 448, 34, 34);
    }

    void controlGeometry() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QWidget* control = Named(*window, name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void captionsAtTheirPlaces() {
        QCOMPARE(Named<QLabel>(*window, "Label3")->text(), QStringLiteral(u"繼電器設定"));
        QCOMPARE(Named<QLabel>(*window, "Label3")->pos(), QPoint(568, 300));
        QCOMPARE(Named<CheckBox>(*window, "CheckBox1")->pos(), QPoint(24, 376));
        QCOMPARE(Named<CheckBox>(*window, "CheckBox1")->text(), QStringLiteral("RX / UP"));
        QCOMPARE(Named<PushButton>(*window, "Button1")->text(), QStringLiteral(u"儲存"));
        QCOMPARE(Named<PushButton>(*window, "Button2")->text(), QStringLiteral(u"清除"));
        QCOMPARE(Named<PushButton>(*window, "Button3")->text(), QStringLiteral(u"發射"));
        QCOMPARE(Named<CheckBox>(*window, "CheckBox4")->text(), QStringLiteral(u"加"));
        QCOMPARE(Named<CheckBox>(*window, "CheckBox5")->text(), QStringLiteral(u"減"));
        // The two trailing spaces belong to the expected text.
        QCOMPARE(Named<QLabel>(*window, "Label12")->text(), QStringLiteral(u"結果:  "));
        const QList<zr5::testing::SeenCaption> captions =
            zr5::testing::CaptionsOn(Named(*window, "ClientArea"));
        // Text and top-left corner must match in the same caption, since a text may appear at
        // several places.
        const auto at = [&](const QString& text, QPoint place) {
            return std::any_of(captions.begin(), captions.end(), [&](const auto& caption) {
                return caption.text == text && caption.geometry.topLeft() == place;
            });
        };
        QVERIFY(at(QStringLiteral(u"按鍵區"), {24, 8}));
        QVERIFY(at(QStringLiteral(u"連結區"), {24, 136}));
        QVERIFY(at(QStringLiteral(u"傳輸設定"), {304, 8}));
        QVERIFY(at(QStringLiteral("TX"), {24, 264}));
        QVERIFY(at(QStringLiteral("Data"), {80, 400}));
        QVERIFY(at(QStringLiteral(u"連結"), {568, 400}));
        QVERIFY(at(QStringLiteral(u"排程設定"), {24, 472}));
        QVERIFY(at(QStringLiteral(u"延遲執行"), {304, 472}));
        // A key's number stands 16 pixels left of and 4 below the corner of its name box: key 1's
        // box at (24, 32) gives (8, 36), and key 29's at (376, 232) gives (360, 236).
        QVERIFY(at(QStringLiteral("1"), {8, 36}));
        QVERIFY(at(QStringLiteral("29"), {360, 236}));
        // At y = 596 this caption lies below the client area, which is 543 high; the numbering
        // goes on there and must end at 56.
        QVERIFY(at(QStringLiteral("56"), {448, 596}));
        QVERIFY(std::none_of(captions.begin(), captions.end(), [](const auto& caption) {
            return caption.text == QStringLiteral("57");
        }));
    }

    // The controls the user never sees lie right of or below the client area; every other
    // control lies inside it.
    void hiddenControlsOutsideTheClientArea() {
        QStringList outside{"Edit30",    "Edit31",    "Edit32",    "Edit97",    "Edit79",
                            "Edit80",    "Edit99",    "Edit101",   "Edit183",   "Edit184",
                            "Edit185",   "Edit98",    "Edit167",   "Edit118",   "ComboBox1",
                            "ComboBox3", "ComboBox4", "CheckBox2", "CheckBox3", "CheckBox4",
                            "CheckBox5", "Button3",   "Label7",    "Label8",    "Label12",
                            "Image1"};
        for (int n = 119; n <= 149; ++n) {
            outside << QStringLiteral("Edit%1").arg(n);
        }
        // The numbers missing from this list, such as 151, 156, 159 and 160, are the schedule and
        // delay boxes, which controlGeometry() places inside the client area.
        for (int n : {152, 153, 154, 155, 157, 158, 161, 162, 163, 164, 165, 166}) {
            outside << QStringLiteral("Edit%1").arg(n);
        }
        const QRect client = Named(*window, "ClientArea")->rect();
        for (QWidget* control :
             Named(*window, "ClientArea")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Unnamed children cannot be looked up in the list, and the cover is no field.
            if (control->objectName().isEmpty() || control == Named<QFrame>(*window, "Panel1")) {
                continue;
            }
            const QRect place = control->geometry();
            // The client area is 667 by 543, so its last column is 666 and its last row 542. A
            // control that merely straddles the edge does not count as outside and then fails the
            // containment check below.
            const bool isOutside = place.left() >= 667 || place.top() >= 543;
            // Works both ways: a listed control inside the area fails, and so does an unlisted one
            // outside it. A control moved off the form has to be added to the list.
            QVERIFY2(isOutside == outside.contains(control->objectName()),
                     qPrintable(control->objectName()));
            QVERIFY2(isOutside || client.contains(place), qPrintable(control->objectName()));
        }
    }

    void menus_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The expected visibility serves as the expected enabled state too.
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("checked");
        QTest::newRow("new 5170") << "N51701"
                                  << "5170" << true << false;
        QTest::newRow("new 6170") << "N61701"
                                  << "6170" << true << false;
        QTest::newRow("open") << "N6" << u"開啟舊檔"_qs << true << false;
        QTest::newRow("save") << "N7" << u"儲存檔案"_qs << true << false;
        QTest::newRow("port") << "COM1"
                              << "COM" << true << false;
        QTest::newRow("convert 5170") << "N51702"
                                      << "5170" << true << false;
        QTest::newRow("convert 6170") << "N61702"
                                      << "6170" << true << false;
        QTest::newRow("load") << "N3" << u"載入"_qs << true << false;
        QTest::newRow("test") << "N9" << u"測試"_qs << false << false;
        QTest::newRow("mode") << "N10" << u"模式"_qs << false << false;
        QTest::newRow("hexadecimal") << "N161" << u"16進制"_qs << true << true;
        QTest::newRow("ascii") << "ASCII1"
                               << "ASCII" << true << false;
        QTest::newRow("keyboard") << "N11" << u"鍵盤"_qs << false << false;
        QTest::newRow("version") << "N13" << u"版本"_qs << true << false;
        QTest::newRow("clear key") << "N4" << u"清除資料"_qs << true << false;
        // The text is compared letter for letter with the item's, spelling included.
        QTest::newRow("baud of key") << "N8"
                                     << "Change Buad Rate" << false << false;
        QTest::newRow("rename") << "N12" << u"改變名稱"_qs << true << false;
        QTest::newRow("copy") << "N15" << u"複製"_qs << true << false;
        QTest::newRow("paste") << "N16" << u"貼上"_qs << true << false;
        // Of the port items tested here, only the first starts out checked.
        QTest::newRow("COM1 item") << "COM11"
                                   << "COM1" << true << true;
        QTest::newRow("COM5 item") << "COM51"
                                   << "COM5" << true << false;
        QTest::newRow("COM8 item") << "COM81"
                                   << "COM8" << true << false;
        QTest::newRow("close port") << "N14"
                                    << "Close" << true << false;
    }

    void menus() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QFETCH(bool, checked);
        auto* action = Named<QAction>(*window, name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->isVisible(), visible);
        QCOMPARE(action->isChecked(), checked);
        // A hidden item cannot be chosen.
        QCOMPARE(action->isEnabled(), visible);
    }

    void menuStructure() {
        QStringList titles;
        // A menu bar's action list includes hidden entries, so the titles that menus() expects to
        // be invisible are counted here as well.
        for (QAction* top : Named<QMenuBar>(*window, "MainMenu1")->actions()) {
            titles << top->text();
        }
        QCOMPARE(titles, (QStringList{u"檔案"_qs, u"設定"_qs, u"載入"_qs, u"測試"_qs, u"模式"_qs,
                                      u"鍵盤"_qs, u"版本"_qs}));
        for (QAction* item : Named<QMenu>(*window, "PopupMenu2")->actions()) {
            QVERIFY(item->isCheckable());
        }
        QCOMPARE(Named<QMenu>(*window, "PopupMenu2")->actions().size(), 9);
        // Lists compare element by element, so the order of the items is fixed along with their
        // number.
        QCOMPARE(Named<QMenu>(*window, "PopupMenu1")->actions(),
                 (QList<QAction*>{Named<QAction>(*window, "N4"), Named<QAction>(*window, "N8"),
                                  Named<QAction>(*window, "N12"), Named<QAction>(*window, "N15"),
                                  Named<QAction>(*window, "N16")}));
        QVERIFY(Named<QAction>(*window, "N161")->isCheckable());
        QVERIFY(Named<QAction>(*window, "ASCII1")->isCheckable());
        QVERIFY(!Named<QMenu>(*window, "PopupMenu1")->isVisible());
        QVERIFY(!Named<QMenu>(*window, "PopupMenu2")->isVisible());
    }

    void listsAtStartUp_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editable");
        QTest::newRow("test baud") << "ComboBox1" << 9 << 5 << "9600" << false;
        QTest::newRow("relay") << "ComboBox2" << 9 << 0 << u"無"_qs << false;
        QTest::newRow("send mode") << "ComboBox3" << 58 << 1 << u"一次碼"_qs << false;
        // Index -1 means that nothing is chosen, hence the empty text.
        QTest::newRow("read value") << "ComboBox4" << 256 << -1 << "" << false;
        QTest::newRow("parity") << "ComboBox5" << 3 << 0 << "None" << true;
        QTest::newRow("data bits") << "ComboBox6" << 2 << 0 << "8 bits" << true;
        // The longer setting comes first in this list, so one stop bit is index 1.
        QTest::newRow("stop bits") << "ComboBox7" << 2 << 1 << "1 bit" << true;
        QTest::newRow("baud") << "ComboBox8" << 9 << 5 << "9600" << true;
    }

    void listsAtStartUp() {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, editable);
        auto* list = Named<zr5::ComboBox>(*window, name);
        QVERIFY(list);
        QCOMPARE(list->count(), count);
        QCOMPARE(list->itemIndex(), index);
        QCOMPARE(list->currentText(), text);
        QCOMPARE(list->isEditable(), editable);
    }

    void listItems() {
        // Reads the texts by index, so the comparisons below also fix the order, on which the
        // index checks of listsAtStartUp() rest.
        const auto items = [](zr5::ComboBox* list) {
            QStringList texts;
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
            }
            return texts;
        };
        const QStringList bauds{"1200", "1800",  "2400",  "4800", "7200",
                                "9600", "14400", "19200", "38400"};
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox8")), bauds);
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox1")), bauds);
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox5")),
                 (QStringList{"None", "Odd", "Even"}));
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox6")), (QStringList{"8 bits", "7 bits"}));
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox7")), (QStringList{"2 bits", "1 bit"}));
        QCOMPARE(items(Named<ComboBox>(*window, "ComboBox2")),
                 (QStringList{u"無"_qs, u"一 ON"_qs, u"一 OFF"_qs, u"二 ON"_qs, u"二 OFF"_qs,
                              u"一 ON 二 OFF"_qs, u"一 OFF 二 ON"_qs, u"連動式 ON"_qs,
                              u"連動式 OFF"_qs}));
        const QStringList modes = items(Named<ComboBox>(*window, "ComboBox3"));
        QCOMPARE(modes.mid(0, 3), (QStringList{"DBCLICK", u"一次碼"_qs, u"5ms連續碼"_qs}));
        // The repeat times rise by 5 ms up to here and by 25 ms from here on. Index 21 is 5 * (21
        // - 1) = 100 ms, index 22 is 125 ms, and the last, 57, is 100 + 25 * (57 - 21) = 1000 ms.
        QCOMPARE(modes[21], u"100ms連續碼"_qs);
        QCOMPARE(modes[22], u"125ms連續碼"_qs);
        QCOMPARE(modes[23], u"150ms連續碼"_qs);
        QCOMPARE(modes[57], u"1000ms連續碼"_qs);
        const QStringList values = items(Named<ComboBox>(*window, "ComboBox4"));
        QCOMPARE(values.first(), QStringLiteral("0"));
        // Each value stands at the index equal to itself, so index and value are interchangeable
        // in this list.
        QCOMPARE(values[200], QStringLiteral("200"));
        QCOMPARE(values.last(), QStringLiteral("255"));
    }

    void modelDisplay_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("panel5170");
        QTest::addColumn<bool>("panel6170");
        QTest::newRow("6170") << 6170 << false << true;
        QTest::newRow("5170") << 5170 << true << false;
        // With no model chosen, the display is expected to be that of the 5170.
        QTest::newRow("none yet") << 0 << true << false;
    }

    void modelDisplay() {
        QFETCH(int, model);
        QFETCH(bool, panel5170);
        QFETCH(bool, panel6170);
        Named<QFrame>(*window, "Panel1")->hide();
        // A widget counts as visible only while its ancestors are shown too, so the checks below
        // need the window on screen.
        window->show();
        // Shown on purpose, so that the last check proves the switch of model hides it.
        Named<PictureBox>(*window, "Image3")->show();
        const zr5::ModelDisplayWidgets display = ModelDisplayWidgetsOf(*window);
        // The opposite display is set first, so a call that changed nothing could not pass: for
        // 6170 the 5170 comes first, and for 5170 or 0 the 6170.
        ModelDisplay(display, model == 5170 ? 6170 : 5170);
        ModelDisplay(display, model);
        QCOMPARE(Named<PictureBox>(*window, "Image2")->isVisible(), panel5170);
        QCOMPARE(Named<PictureBox>(*window, "Image5")->isVisible(), panel6170);
        QCOMPARE(Named<ComboBox>(*window, "ComboBox2")->isVisible(), panel5170);
        QCOMPARE(Named<QLabel>(*window, "Label3")->isVisible(), panel5170);
        QVERIFY(!Named<PictureBox>(*window, "Image3")->isVisible());
    }

    // The keys drawn on the panel pictures lie where the marker and the mouse-hit areas of
    // each key overlap, in picture coordinates.
    void panelPicturesMatchTheKeyAreas() {
        // The marker and hit functions give a key's corner in client coordinates; taking away
        // origin, the corner of the picture control, turns them into picture coordinates.
        struct Panel {
            zr5::PictureBox* picture;
            QSize size;
            int keys;
            QPoint origin;
            QSize key;
            std::function<QPoint(int)> marker;
            std::function<QPoint(int)> hit;
        };
        // On the first panel the marker and hit grids differ in pitch, 42 by 44 against 44 by 42,
        // so they drift apart. For key index 8 the corners in the picture are (118, 171) and (122,
        // 167), leaving 28 by 28 of the 32 by 32 areas in common. On the second panel the two
        // grids coincide.
        const std::array<Panel, 2> panels{{
            {Named<PictureBox>(*window, "Image2"),
             {183, 285},
             9,
             {464, 0},
             {32, 32},
             [](int i) { return QPoint(498 + 42 * (i / 3), 83 + 44 * (i % 3)); },
             [](int i) { return QPoint(498 + 44 * (i / 3), 83 + 42 * (i % 3)); }},
            {Named<PictureBox>(*window, "Image5"),
             {219, 220},
             8,
             {440, 24},
             {56, 27},
             [](int i) { return QPoint(492 + 59 * (i / 4), 76 + 30 * (i % 4)); },
             [](int i) { return QPoint(492 + 59 * (i / 4), 76 + 30 * (i % 4)); }},
        }};
        for (const Panel& panel : panels) {
            // picture() decodes on demand and returns the bitmap unscaled and unmasked, so this
            // test never has to show the window.
            const QImage image = panel.picture->picture();
            QCOMPARE(image.size(), panel.size);
            for (int i = 0; i < panel.keys; ++i) {
                const QRect marker(panel.marker(i) - panel.origin, panel.key);
                const QRect hit(panel.hit(i) - panel.origin, panel.key);
                // The search reaches two pixels beyond both areas, so that a key drawn past their
                // overlap is noticed.
                const QRect around = marker.united(hit).adjusted(-2, -2, 2, 2);
                QRect drawn;
                for (int y = around.top(); y <= around.bottom(); ++y) {
                    for (int x = around.left(); x <= around.right(); ++x) {
                        if (qGray(image.pixel(x, y)) > 180) {
                            // Uniting with an empty rectangle gives the other one, so drawn grows
                            // from nothing into the bounding box of the bright pixels.
                            drawn |= QRect(x, y, 1, 1);
                        }
                    }
                }
                QVERIFY2(marker.intersected(hit).contains(drawn), qPrintable(QString::number(i)));
                // A few stray bright pixels would fit inside the overlap; the least size makes
                // sure a whole key was found.
                QVERIFY(drawn.width() >= 20 && drawn.height() >= 18);
            }
        }
        // The bitmap's own size, although its control fills the whole client area.
        QCOMPARE(Named<PictureBox>(*window, "Image4")->picture().size(), QSize(388, 214));
        QCOMPARE(Named<PictureBox>(*window, "Image1")->picture().size(), QSize(34, 34));
        QCOMPARE(Named<PictureBox>(*window, "Image3")->picture().size(), QSize(28, 28));
    }

    void markerIsARingThatShowsTheKeyBeneath() {
        // A picture box decodes on being shown only if some part of it is uncovered, so the cover
        // has to go first.
        Named<QFrame>(*window, "Panel1")->hide();
        window->show();
        // The place and size of the first key on the second panel. It is set while the box is
        // hidden; showing the box then scales the 28 by 28 bitmap to 56 by 27.
        Named<PictureBox>(*window, "Image3")->setGeometry(492, 76, 56, 27);
        Named<PictureBox>(*window, "Image3")->show();
        // No event loop run is needed: with the window already on screen, the show event itself
        // sets the pixmap.
        const QImage shown = Named<PictureBox>(*window, "Image3")->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(56, 27));
        // The middle has the see-through colour and is masked out, while the middles of the left
        // and top edges stay opaque.
        QCOMPARE(qAlpha(shown.pixel(28, 13)), 0);
        QCOMPARE(qAlpha(shown.pixel(0, 13)), 255);
        QCOMPARE(qAlpha(shown.pixel(28, 0)), 255);
        // Presses on the marker pass to the panel picture beneath it.
        QVERIFY(
            Named<PictureBox>(*window, "Image3")->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void closing_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("hook");  // 0 none, 1 lets the window close, 2 keeps it open
        QTest::addColumn<bool>("hookCalled");
        QTest::addColumn<bool>("closes");
        // The hook would keep the window open if it were asked, so closing proves that an
        // unchanged configuration never reaches it.
        QTest::newRow("unchanged, hook") << false << 2 << false << true;
        QTest::newRow("unchanged, no hook") << false << 0 << false << true;
        QTest::newRow("modified, no hook") << true << 0 << false << true;
        QTest::newRow("modified, saved") << true << 1 << true << true;
        QTest::newRow("modified, kept open") << true << 2 << true << false;
    }

    void closing() {
        QFETCH(bool, modified);
        QFETCH(int, hook);
        QFETCH(bool, hookCalled);
        QFETCH(bool, closes);
        bool called = false;
        // Starts each row without a hook, whatever the window was made with.
        window->saveOnClose = nullptr;
        if (hook != 0) {
            window->saveOnClose = [&] {
                called = true;
                // True lets the closing go on, so only hook 1 does; 2 returns false and the window
                // stays.
                return hook == 1;
            };
        }
        ShowActive(*window);
        if (modified) {
            Named<QAction>(*window, "N51701")->trigger();
            // Storing a typed key is what makes the configuration count as changed; typing needs
            // the active window from above.
            zr5::testing::StoreTypedKey(*window, 0, {QStringLiteral("01"), QStringLiteral("41")});
        }
        // close() returns whether the window accepted the closing.
        QCOMPARE(window->close(), closes);
        QCOMPARE(called, hookCalled);
        QCOMPARE(window->isVisible(), !closes);
        QVERIFY(prompts.messages().isEmpty());
    }

    void everyByteRoundTripsThroughADataBox() {
        EditBox* box = DataBox(*window, 1);
        std::string all;
        for (int b = 0; b < 256; ++b) {
            // Built from a count and a character, so that byte 0 gives a string of length one
            // instead of an empty one. Bytes that are only half of a Big5 character must survive
            // on their own as well.
            const std::string one(1, static_cast<char>(b));
            box->setBig5Text(one);
            QCOMPARE(box->big5Text(), one);
            all += one;
        }
        // Runs of all bytes upwards and downwards put each next to different neighbours, where
        // pairs could be taken for one character. The last string is given its length, 7, because
        // it contains a zero byte that would otherwise end it.
        for (const std::string& text :
             {all, std::string(all.rbegin(), all.rend()), std::string("\xA4\xA4\xA4\xE5"),
              std::string("\xA1\xF6\x80\xFF\x00\x0D\x0A", 7)}) {
            box->setBig5Text(text);
            QCOMPARE(box->big5Text(), text);
        }
    }

    void typingInHexBoxesGivesUpperCase() {
        Named<QFrame>(*window, "Panel1")->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        EditBox* hex = DataBox(*window, 1);
        QTest::keyClicks(hex, "a5f");
        QCOMPARE(hex->text(), QStringLiteral("A5F"));
        // Only typing is converted; text set by the program keeps its case.
        hex->setText(QStringLiteral("ab"));
        QCOMPARE(hex->text(), QStringLiteral("ab"));
        hex->clear();
        // The case can be changed on a living box and applies to what is typed next.
        hex->setCharCase(EditBox::CharCase::Normal);
        QTest::keyClicks(hex, "a5f");
        QCOMPARE(hex->text(), QStringLiteral("a5f"));
        // Box 84 is one of the normal-case boxes; it leaves the letter as typed and does not
        // refuse it.
        EditBox* decimal = DataBox(*window, 84);
        QTest::keyClicks(decimal, "x1");
        QCOMPARE(decimal->text(), QStringLiteral("x1"));
    }

    void keyHandlersRunBeforeTheBoxEdits() {
        EditBox* box = DataBox(*window, 2);
        QList<int> keys;
        connect(box, &EditBox::keyDown, this, [&](QKeyEvent* event) {
            keys << event->key();
            if (event->key() == Qt::Key_B) {
                box->setText(QStringLiteral("taken"));
                // Accepting the event tells the box that the key is dealt with. Otherwise the B
                // would be typed after the new text and the box would read \"takenB\".
                event->accept();
            }
        });
        QTest::keyClick(box, Qt::Key_A, Qt::NoModifier);
        // The handler left this key alone, so the box inserted it, in upper case as box 2 is
        // hexadecimal.
        QCOMPARE(box->text(), QStringLiteral("A"));
        QTest::keyClick(box, Qt::Key_B, Qt::NoModifier);
        QCOMPARE(box->text(), QStringLiteral("taken"));
        QCOMPARE(keys, (QList<int>{Qt::Key_A, Qt::Key_B}));

        QList<QPair<Qt::MouseButton, QPoint>> presses;
        connect(Named<EditBox>(*window, "Edit97"), &EditBox::mouseDown, this,
                [&](Qt::MouseButton button, QPoint point) {
                    presses.append({button, point});
                });
        QTest::mousePress(Named<EditBox>(*window, "Edit97"), Qt::RightButton, {}, QPoint(5, 6));
        QCOMPARE(presses.size(), 1);
        QCOMPARE(presses[0].first, Qt::RightButton);
        QCOMPARE(presses[0].second, QPoint(5, 6));
        // The right press is left to the signal's receivers, with no edit menu of the box's own.
        QCOMPARE(Named<EditBox>(*window, "Edit97")->contextMenuPolicy(), Qt::PreventContextMenu);
    }

    void picturesReportPresses() {
        QList<QPair<Qt::MouseButton, QPoint>> presses;
        connect(Named<PictureBox>(*window, "Image2"), &zr5::PictureBox::mouseDown, this,
                [&](Qt::MouseButton button, QPoint point) {
                    presses.append({button, point});
                });
        QTest::mousePress(Named<PictureBox>(*window, "Image2"), Qt::LeftButton, {}, QPoint(40, 90));
        QTest::mousePress(Named<PictureBox>(*window, "Image2"), Qt::RightButton, {},
                          QPoint(80, 130));
        QCOMPARE(presses.size(), 2);
        // The points come back in the picture's own coordinates, exactly as pressed, and for
        // either button.
        QCOMPARE(presses[0], qMakePair(Qt::LeftButton, QPoint(40, 90)));
        QCOMPARE(presses[1], qMakePair(Qt::RightButton, QPoint(80, 130)));
    }

    void listsTellTheUsersChangesOnly() {
        zr5::ComboBox* baud = Named<ComboBox>(*window, "ComboBox8");
        QSignalSpy changed(baud, &zr5::ComboBox::changed);
        baud->setItemIndex(8);
        QCOMPARE(baud->currentText(), QStringLiteral("38400"));
        // The nine entries end at index 8. An index past them clears the choice and the text.
        baud->setItemIndex(9);
        QCOMPARE(baud->itemIndex(), -1);
        QCOMPARE(baud->currentText(), QString());
        // Changes made by the program send no signal, not even the one that cleared the choice.
        QCOMPARE(changed.count(), 0);

        baud->setItemIndex(2);
        // Entry 2 is 2400, so the added 0 makes 24000, which matches no entry: the index drops to
        // -1 while the text stays.
        QTest::keyClicks(baud->lineEdit(), "0");
        QCOMPARE(baud->currentText(), QStringLiteral("24000"));
        QCOMPARE(baud->itemIndex(), -1);
        QCOMPARE(changed.count(), 1);
        QTest::keyClick(baud->lineEdit(), Qt::Key_Backspace);
        // Deleting the 0 restores the text of an entry, and the index follows it without anything
        // being picked from the list.
        QCOMPARE(baud->itemIndex(), 2);
        QCOMPARE(changed.count(), 2);
        QTest::keyClicks(baud->lineEdit(), "1");
        QTest::keyClick(baud->lineEdit(), Qt::Key_Return);
        // An editable Qt combo box by default adds the typed text as a new entry on Return; this
        // list must not grow.
        QCOMPARE(baud->count(), 9);
    }
};

// Supplies a main() with the application object that widgets need. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
