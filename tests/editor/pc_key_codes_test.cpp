/*
 * Pins PcKeyCode() to a table of Qt keys and the numbers expected for them: the data function
 * supplies the rows, and the test turns each into a key press without modifiers and compares the
 * code.
 */
#include <QKeyEvent>
#include <QTest>

#include "editor/key_editor_controller.h"

using namespace zr5;

class PcKeyCodesTest : public QObject {
    Q_OBJECT

private slots:
    void mapsToolkitKeysToPcCodes_data() {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("code");
        // Several keys may share a code, as Return and Enter both give 13, and a key without one,
        // such as Menu or F13, gives 0.
        const QList<QPair<int, int>> rows = {
            {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13},
            {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},  {Qt::Key_Control, 17},
            {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},  {Qt::Key_CapsLock, 20},
            {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},
            {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},    {Qt::Key_Home, 36},
            {Qt::Key_Left, 37},     {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
            {Qt::Key_Down, 40},     {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
            {Qt::Key_F1, 112},      {Qt::Key_F12, 123},   {Qt::Key_ScrollLock, 145},
            {Qt::Key_A, 65},        {Qt::Key_Z, 90},      {Qt::Key_0, 48},
            {Qt::Key_9, 57},        {Qt::Key_Menu, 0},    {Qt::Key_F13, 0},
        };
        for (const auto& [qtKey, code] : rows) {
            QTest::addRow("%s", qPrintable(QKeySequence(qtKey).toString())) << qtKey << code;
        }
    }

    void mapsToolkitKeysToPcCodes() {
        QFETCH(int, qtKey);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCOMPARE(PcKeyCode(event), code);
    }
};

// The events are passed straight to the function and not dispatched, so no GUI application is
// started.
QTEST_GUILESS_MAIN(PcKeyCodesTest)
#include "pc_key_codes_test.moc"
