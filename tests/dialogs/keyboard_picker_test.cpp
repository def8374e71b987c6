/*
 * Simulated mouse clicks on the pictures of the keyboard window are checked by the text they put
 * into the main window's data boxes. Most tests open the keyboard with OpenPicker, may set the
 * entry point with EnterAt, click with Pick and compare box texts. NextPickBox then tells where
 * the following pick would go, at the cost of making one, so it comes after the other checks. The
 * window and its scripted prompts are shared members that cleanup resets, so each test first makes
 * its own window. The last test sends no clicks and compares the pixels of both pictures with the
 * rectangles of the hit map.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "dialogs/keyboard_hit_map.h"
#include "dialogs/keyboard_picker.h"
#include "dialogs/new_configuration_window.h"
#include "platform/qt_scripted_prompts.h"
#include "support/window_as_user.h"

using namespace zr5;
using testing::DataBox;
using testing::DataBoxes;
using testing::KeyNameBox;
using testing::Named;
using testing::TestWindow;

namespace {

// Points on the keyboard pictures, in picture pixels.
const QPoint kEsc(10, 10);
// The y values 10, 44, 72, 100, 128 and 160 stand for the six key rows, clear of the gaps that
// releasesOnNoKeyChangeNothing probes.
const QPoint kPause(360, 10);
const QPoint kF5(144, 10);
const QPoint kF12(320, 10);
const QPoint kGrave(10, 44);
const QPoint kDigit1(40, 44);
const QPoint kBackspace(360, 44);
const QPoint kScroll(400, 44);
const QPoint kTab(20, 72);
const QPoint kQ(50, 72);
const QPoint kEnter(350, 100);
const QPoint kSemicolon(300, 100);
const QPoint kUpArrow(340, 128);
const QPoint kCtrl(10, 160);
const QPoint kSpaceBar(200, 160);

// Key indexes count from 0, so key 3 has index 2, for KeyNameBox and ShownKey alike.
constexpr int kKey3 = 2;
const QColor kAqua(0, 255, 255);

// Takes the background from the palette's Base role, so nothing has to be painted for the
// comparison.
QColor BoxColour(const EditBox* box) {
    return box->palette().color(QPalette::Base);
}

// A copy of the texts in box order: the position in the list is the box number, and later picks do
// not alter a list already taken.
QStringList BoxTexts(const TestWindow& window) {
    QStringList texts;
    for (const EditBox* box : DataBoxes(window)) {
        texts << box->text();
    }
    return texts;
}

}  // namespace

class KeyboardPickerTest : public QObject {
    Q_OBJECT

    ScriptedPrompts prompts;
    // Null until a test makes a window. Declared after prompts, which the window is made with, so
    // that it is destroyed before them.
    std::unique_ptr<TestWindow> window;

    // Needs a window: before one is made this would dereference null.
    TForm4& Picker() { return *window->Form4; }

    // The picture the user sees: capital or small letters.
    PictureBox* ShownKeyboard() {
        // The mouse events go to the widget named in the call, so a pick has to name the picture
        // now shown. 0 stands for the capitals.
        return Picker().LowerCaseShown == 0 ? Picker().Image2 : Picker().Image3;
    }

    // The editor with a key selected, the picker opened from the menu and at the front.
    void OpenPicker() {
        window = testing::MakeWindowWithNewConfiguration(prompts);
        // Selects the key before the picker opens. Without an EnterAt afterwards, picks start at
        // box 0, which several tests rely on.
        QTest::mouseClick(KeyNameBox(*window, kKey3), Qt::LeftButton);
        // The menu item is hidden, so its action is triggered directly instead of being clicked.
        Named<QAction>(*window, "N11")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&Picker()));
    }

    // The point serves as widget position and picture pixel at once, which holds because the
    // picture widgets are 422 by 170, the size of the pictures.
    void Pick(QPoint point, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(ShownKeyboard(), button, modifiers, point);
    }

    // Where picks go next, as a mouse press on a data box sets it.
    void EnterAt(int box) { QTest::mouseClick(DataBox(*window, box), Qt::LeftButton); }

    // The box the next pick writes to, which is the only place the entry point shows: F5 is
    // picked, and the box whose text it changed is the one; -1 when it changed none.
    int NextPickBox() {
        // The probe is itself a pick: it overwrites a box and moves the entry point on. A box
        // already holding the text for F5 would look unchanged and give -1, so tests pick F5
        // nowhere else. After four picks from box 0, for example, box 4 goes from empty to filled
        // and 4 is returned.
        const QStringList before = BoxTexts(*window);
        Pick(kF5);
        const QStringList after = BoxTexts(*window);
        for (qsizetype j = 0; j < after.size(); ++j) {
            if (after[j] != before[j]) {
                return static_cast<int>(j);
            }
        }
        return -1;
    }

private slots:
    void cleanup() {
        // Runs after every test and every data row. The window goes first, so that messages raised
        // while it is destroyed are cleared as well.
        window.reset();
        prompts.clear();
    }

    void theHiddenMenuItemShowsTheWindowModeless() {
        window = testing::MakeWindowWithNewConfiguration(prompts);
        TForm4& picker = Picker();
        QVERIFY(!Named<QAction>(*window, "N11")->isVisible());
        QVERIFY(!picker.isVisible());
        Named<QAction>(*window, "N11")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(!picker.isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(picker.windowTitle(), QString::fromUtf8("ASCII鍵盤設定"));
        QVERIFY(picker.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(picker.pos(), QPoint(348, 63));
        QCOMPARE(picker.Image1->geometry(), QRect(4, 4, 25, 26));
        QCOMPARE(picker.Image2->geometry(), QRect(4, 36, 422, 170));
        QCOMPARE(picker.Image3->geometry(), QRect(4, 36, 422, 170));
        QVERIFY(QRect(QPoint(), picker.size()).contains(picker.Image2->geometry()));
        QCOMPARE(picker.LowerCaseShown, 0);
        QVERIFY(picker.Image2->isVisible());
        QVERIFY(!picker.Image3->isVisible());

        // Closing only hides it; shown again, it keeps its picture.
        QTest::mouseClick(picker.Image1, Qt::LeftButton);
        // The letters were switched just before, so a kept window, with LowerCaseShown at 1, can
        // be told from a fresh one, which starts at 0.
        picker.close();
        QVERIFY(!picker.isVisible());
        Named<QAction>(*window, "N11")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The same address shows that the menu item brings back the one window instead of building
        // another.
        QCOMPARE(window->Form4.get(), &picker);
        QCOMPARE(picker.LowerCaseShown, 1);
        QVERIFY(picker.Image3->isVisible());
    }

    void theIconSwitchesTheLettersAndBack() {
        OpenPicker();
        TForm4& picker = Picker();
        QTest::mouseClick(picker.Image1, Qt::LeftButton);
        QCOMPARE(picker.LowerCaseShown, 1);
        QVERIFY(!picker.Image2->isVisible());
        QVERIFY(picker.Image3->isVisible());
        QTest::mouseClick(picker.Image1, Qt::LeftButton);
        QCOMPARE(picker.LowerCaseShown, 0);
        QVERIFY(picker.Image2->isVisible());
        QVERIFY(!picker.Image3->isVisible());
    }

    // The second press of a double-click comes as a double-click event: the double-click
    // switches the letters once, and the next click switches them back.
    void aDoubleClickOnTheIconSwitchesOnce() {
        OpenPicker();
        TForm4& picker = Picker();
        QTest::mouseClick(picker.Image1, Qt::LeftButton);
        // The calls add up to press, release, double-click, release; the last release is sent by
        // hand. The first click takes LowerCaseShown from 0 to 1, and the release after the
        // double-click must not take it back to 0.
        QTest::mouseDClick(picker.Image1, Qt::LeftButton);
        QTest::mouseRelease(picker.Image1, Qt::LeftButton);
        QCOMPARE(picker.LowerCaseShown, 1);
        QVERIFY(picker.Image3->isVisible());
        QTest::mouseClick(picker.Image1, Qt::LeftButton);
        QCOMPARE(picker.LowerCaseShown, 0);
        QVERIFY(picker.Image2->isVisible());
        QVERIFY(!picker.Image3->isVisible());
    }

    // Without key names a box gets two hex digits: capital Q gives 51 and small q gives 71, while
    // the semicolon gives BA from either picture. With key names it gets the key's label.
    void aPickWritesTheKeyInTheShownForm_data() {
        QTest::addColumn<bool>("keyNames");
        QTest::addColumn<bool>("smallLetters");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QByteArray>("text");  // Big5 bytes
        QTest::newRow("Enter") << false << false << kEnter << QByteArray("0D");
        QTest::newRow("backspace") << false << false << kBackspace << QByteArray("08");
        QTest::newRow("Tab") << false << false << kTab << QByteArray("09");
        QTest::newRow("Esc") << false << false << kEsc << QByteArray("1B");
        QTest::newRow("Space bar") << false << false << kSpaceBar << QByteArray("20");
        QTest::newRow("F12") << false << false << kF12 << QByteArray("7B");
        QTest::newRow("Scroll") << false << false << kScroll << QByteArray("91");
        QTest::newRow("Pause") << false << false << kPause << QByteArray("13");
        // Labels are compared byte for byte, so the spelling Crtl and the leading blank of the
        // Space bar's label are part of what is expected.
        QTest::newRow("Ctrl by name") << true << false << kCtrl << QByteArray("Crtl");
        QTest::newRow("backspace by name") << true << false << kBackspace << QByteArray("Back");
        // One Big5 character of two bytes, written as escapes because the comparison is made on
        // Big5 bytes.
        QTest::newRow("up arrow by name") << true << false << kUpArrow << QByteArray("\xA1\xF4");
        QTest::newRow("grave accent by name") << true << false << kGrave << QByteArray("`");
        QTest::newRow("Space bar by name") << true << false << kSpaceBar << QByteArray(" Space");
        QTest::newRow("Q") << false << false << kQ << QByteArray("51");
        QTest::newRow("Q by name") << true << false << kQ << QByteArray("Q");
        QTest::newRow("small q") << false << true << kQ << QByteArray("71");
        QTest::newRow("small q by name") << true << true << kQ << QByteArray("q");
        QTest::newRow("semicolon") << false << false << kSemicolon << QByteArray("BA");
        QTest::newRow("semicolon, small") << false << true << kSemicolon << QByteArray("BA");
        QTest::newRow("semicolon by name") << true << false << kSemicolon << QByteArray(";");
        QTest::newRow("semicolon by name, small") << true << true << kSemicolon << QByteArray(";");
        QTest::newRow("1 by name, small") << true << true << kDigit1 << QByteArray("1");
    }
    void aPickWritesTheKeyInTheShownForm() {
        QFETCH(bool, keyNames);
        QFETCH(bool, smallLetters);
        QFETCH(QPoint, point);
        QFETCH(QByteArray, text);
        OpenPicker();
        if (keyNames) {
            // The two menu items are alternatives: checking ASCII1 has to uncheck N161.
            Named<QAction>(*window, "ASCII1")->trigger();
            QVERIFY(Named<QAction>(*window, "ASCII1")->isChecked());
            QVERIFY(!Named<QAction>(*window, "N161")->isChecked());
        }
        if (smallLetters) {
            QTest::mouseClick(Picker().Image1, Qt::LeftButton);
        }
        // Box 3 instead of the first one shows that a pick follows the pressed box and not the
        // starting point of 0.
        EnterAt(3);

        Pick(point);

        QCOMPARE(QByteArray::fromStdString(DataBox(*window, 3)->big5Text()), text);
        QCOMPARE(NextPickBox(), 4);
    }

    // Any button picks, and modifier keys change nothing; only the picture tells the case.
    void everyButtonPicksAlike() {
        OpenPicker();
        const std::array<std::pair<Qt::MouseButton, Qt::KeyboardModifiers>, 4> releases{{
            {Qt::LeftButton, {}},
            {Qt::RightButton, {}},
            {Qt::MiddleButton, {}},
            {Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier},
        }};
        for (const auto& [button, modifiers] : releases) {
            Pick(kQ, button, modifiers);
        }
        // No box was pressed, so the four picks fill boxes 0 to 3. Shift and Ctrl gave neither 71
        // nor an extra write, and box 4 is still empty.
        QCOMPARE(BoxTexts(*window).mid(0, 5), (QStringList{"51", "51", "51", "51", ""}));
        QCOMPARE(NextPickBox(), 4);
    }

    void fivePicksFillTheBoxesInTurn() {
        OpenPicker();
        EnterAt(0);
        // Five points along the digit row, on the keys 1 to 5, whose codes are 31 to 35.
        for (const int x : {40, 60, 90, 110, 140}) {
            Pick({x, 44});
        }
        QCOMPARE(BoxTexts(*window).mid(0, 6), (QStringList{"31", "32", "33", "34", "35", ""}));
        QCOMPARE(NextPickBox(), 5);
    }

    void releasesOnNoKeyChangeNothing_data() {
        QTest::addColumn<QPoint>("point");
        // Two heights in each of the five gaps between the rows. The Print key, for example, ends
        // at y 26, so 27 is the first line below it.
        for (const int y : {27, 31, 57, 59, 85, 87, 113, 115, 141, 143}) {
            QTest::addRow("between rows at y %d", y) << QPoint(200, y);
        }
        QTest::newRow("seam after Esc") << QPoint(26, 10);
        // Print and the blank key are drawn but have no target, so a release on them must act like
        // one on the ground.
        QTest::newRow("Print key") << QPoint(382, 10);
        QTest::newRow("Print key, right end") << QPoint(420, 20);
        QTest::newRow("blank key in row 5") << QPoint(368, 128);
        QTest::newRow("blank key, left seam") << QPoint(355, 128);
        // 421 is the last pixel column of the picture, one past the right end of the Print key.
        QTest::newRow("right of the keys") << QPoint(421, 100);
        QTest::newRow("seam after the Space bar") << QPoint(303, 169);
    }
    void releasesOnNoKeyChangeNothing() {
        QFETCH(QPoint, point);
        OpenPicker();
        EnterAt(2);
        const QStringList before = BoxTexts(*window);
        Pick(point);
        // Compared before NextPickBox, which writes a box itself. That call then shows that a miss
        // does not move the entry point on from 2.
        QCOMPARE(BoxTexts(*window), before);
        QCOMPARE(NextPickBox(), 2);
    }

    // The release counts where it happens, also when the mouse left the picture while held:
    // above the picture is row 1, below it row 6.
    void rowsOneAndSixRunOnOutsideThePicture() {
        OpenPicker();
        QTest::mousePress(ShownKeyboard(), Qt::LeftButton, {}, {10, 10});
        QTest::mouseRelease(ShownKeyboard(), Qt::LeftButton, {}, {10, -20});
        QTest::mousePress(ShownKeyboard(), Qt::LeftButton, {}, {200, 160});
        QTest::mouseRelease(ShownKeyboard(), Qt::LeftButton, {}, {200, 190});
        QCOMPARE(BoxTexts(*window).mid(0, 3), (QStringList{"1B", "20", ""}));
    }

    // Picks run on through the boxes no press reaches, up to the last one; past it a pick
    // has nowhere to write: it changes nothing, and neither does any later one.
    void picksStopAfterTheLastBox() {
        OpenPicker();
        EnterAt(81);
        // Eighteen picks, for boxes 81 to 98. Box 99 then gets a different key, so that reaching
        // the last box can be told from the run before it.
        for (int box = 81; box < 99; ++box) {
            Pick(kEsc);
        }
        QCOMPARE(BoxTexts(*window).mid(81, 18), QStringList(18, QStringLiteral("1B")));
        Pick(kEnter);
        QCOMPARE(DataBox(*window, 99)->text(), QStringLiteral("0D"));
        const QStringList before = BoxTexts(*window);
        // Tab would write 09, which none of the boxes filled here holds, so a stray write over one
        // of them would show.
        Pick(kTab);
        QCOMPARE(BoxTexts(*window), before);
        QCOMPARE(NextPickBox(), -1);
    }

    // A pick is no edit: nothing but the box and the index moves, and Clear, seeing no
    // edit, clears at once without asking.
    void aPickLeavesTheRestAsItWas() {
        OpenPicker();
        QTemporaryDir dir;
        const std::optional<ConfigFile> before =
            testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("before.zr5")));
        // Makes sure there is a configuration to compare with; otherwise two failed saves would
        // count as equal at the end.
        QVERIFY(before);
        // The main window's own focus widget and the application's are watched separately, as the
        // picker is a window of its own and a pick may move neither.
        QCOMPARE(window->focusWidget(), DataBox(*window, 0));
        QWidget* const focused = QApplication::focusWidget();
        const QString title = window->windowTitle();

        Pick(kEnter);
        Pick(kTab);

        // 09 in box 1 shows that both picks were written, Enter to box 0 and Tab to box 1.
        QCOMPARE(DataBox(*window, 1)->text(), QStringLiteral("09"));
        QCOMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(window->focusWidget(), DataBox(*window, 0));
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(testing::ShownKey(*window), kKey3);
        QCOMPARE(BoxColour(KeyNameBox(*window, kKey3)), kAqua);
        QVERIFY(Picker().isVisible());
        QVERIFY(!testing::HasUnsavedChanges(*window, prompts));
        // The saved configuration equals the earlier one although two boxes now show other text:
        // picked text stays in the boxes and does not reach the file.
        QCOMPARE(testing::SavedConfig(*window, prompts, dir.filePath(QStringLiteral("after.zr5"))),
                 before);

        QTest::mouseClick(Named<PushButton>(*window, "Button2"), Qt::LeftButton);
        QVERIFY(prompts.messages().isEmpty());
        QCOMPARE(DataBox(*window, 0)->text(), QString());
        QCOMPARE(DataBox(*window, 1)->text(), QString());
    }

    // Every key of both pictures lies inside its rectangle of the hit map, seams and row gaps
    // show the ground, and the pictures differ only on the letter keys.
    void picturesMatchTheHitMap() {
        // The pictures are read straight from the widgets, so neither a configuration nor a shown
        // window is needed.
        window = testing::MakeTestWindow(prompts);
        const QImage capitals = Picker().Image2->picture();
        const QImage small = Picker().Image3->picture();
        const QRect picture(0, 0, 422, 170);
        QCOMPARE(capitals.size(), picture.size());
        QCOMPARE(small.size(), picture.size());
        QCOMPARE(Picker().Image1->picture().size(), QSize(25, 26));

        QList<QRect> targets;
        QList<QRect> letters;
        // Turns the hit map into rectangles whose corners both count as inside. A lower end beyond
        // the picture is cut to 169, the bottom of a picture 170 high.
        for (const KeyboardRow& row : KeyboardRows()) {
            for (const KeyboardKey& key : row.keys) {
                // Open ends run to the picture's edge.
                const QRect rect(QPoint(std::max(key.xFrom, 0), std::max(row.yFrom, 0)),
                                 QPoint(key.xTo, std::min(row.yTo, picture.bottom())));
                targets << rect;
                const QPoint middle = rect.center();
                // A key counts as a letter when the hit map answers differently for capitals and
                // small letters at its middle.
                if (KeyboardKeyAt(middle.x(), middle.y(), false) !=
                    KeyboardKeyAt(middle.x(), middle.y(), true)) {
                    letters << rect;
                }
            }
        }
        // The exact counts also keep the loops below from passing on an empty or shortened map.
        QCOMPARE(targets.size(), 80);
        QCOMPARE(letters.size(), 26);
        // Print and the blank key: drawn, but not in the hit map. Without them here their pixels
        // would count as stray drawing.
        const QList<QRect> untargeted{QRect(QPoint(382, 0), QPoint(420, 26)),
                                      QRect(QPoint(356, 116), QPoint(380, 140))};

        for (const QImage& image : {capitals, small}) {
            // The top left pixel is taken as the ground colour, so that corner has to stay undrawn
            // in both pictures.
            const QRgb ground = image.pixel(0, 0);
            QList<QRect> drawn(targets.size() + untargeted.size());
            const QList<QRect> keys = targets + untargeted;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == ground) {
                        continue;
                    }
                    const auto in = std::find_if(keys.begin(), keys.end(),
                                                 [&](const QRect& r) { return r.contains(x, y); });
                    QVERIFY2(in != keys.end(), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                    // Grows the bounding box of what is drawn for this key. It starts as a null
                    // rectangle, and uniting that with a pixel gives just the pixel.
                    drawn[in - keys.begin()] |= QRect(x, y, 1, 1);
                }
            }
            for (qsizetype i = 0; i < keys.size(); ++i) {
                // The drawing may fall short of its rectangle by two pixels each way: the Print
                // key, 39 by 27, must be drawn at least 37 by 25. A key not drawn at all has width
                // 0 and fails.
                QVERIFY2(
                    drawn[i].width() >= keys[i].width() - 2 &&
                        drawn[i].height() >= keys[i].height() - 2,
                    qPrintable(
                        QStringLiteral("key at %1, %2").arg(keys[i].left()).arg(keys[i].top())));
            }
        }
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool onLetter = std::any_of(letters.begin(), letters.end(),
                                                  [&](const QRect& r) { return r.contains(x, y); });
                // Outside the letter keys the two pictures have to agree pixel for pixel.
                if (!onLetter) {
                    QVERIFY(capitals.pixel(x, y) == small.pixel(x, y));
                }
            }
        }
        // The reverse check: in each letter's rectangle at least one pixel has to differ, so a
        // letter left the same in both pictures is found.
        for (const QRect& letter : letters) {
            QVERIFY(capitals.copy(letter) != small.copy(letter));
        }
    }
};

// Supplies a main with the QApplication the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(KeyboardPickerTest)
#include "keyboard_picker_test.moc"
