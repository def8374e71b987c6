// What the command line asks of the main window: a file opened at start-up, and the service
// view. Runs on an offscreen screen large enough for the service view to need no scrolling.

#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>
#include <optional>

#include "files/file_window.h"
#include "support/captions.h"
#include "support/load_on_port_choice.h"
#include "support/window_as_user.h"

using zr5::ComboBox;
using zr5::PictureBox;
using zr5::testing::FileWindow;
using zr5::testing::Named;
using zr5::testing::SeenCaption;

namespace {

// The system's wording for a missing file. It is compared letter for letter as the second line of
// the prompt, so the test relies on the system giving its messages in English.
const QString kNoSuchFile = QStringLiteral("No such file or directory");

// The controls the designed window keeps beyond its client area, by name.
QList<QWidget*> ControlsOutside(const QWidget& window) {
    QList<QWidget*> controls;
    for (const char* name :
         {"ComboBox3", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "ComboBox4", "Edit183",
          "Edit184", "Edit185", "Button3", "Edit118", "ComboBox1"}) {
        controls << Named(window, QString::fromLatin1(name));
    }
    // Indices count from 0 while the captions in CaptionsOutside start at 30, so index 29 goes
    // with number 30.
    for (int i = 29; i < zr5::kKeyCount; ++i) {
        controls << zr5::testing::KeyNameBox(window, i);
    }
    return controls;
}

// Their captions: the keys' numbers as far as they go, and the lists' and boxes' labels.
QStringList CaptionsOutside() {
    // The trailing spaces in two of these texts matter, because CaptionNamed compares whole
    // strings and would find nothing without them.
    QStringList captions{QString::fromUtf8("發射方式"), QString::fromUtf8("讀取值設定"),
                         QStringLiteral("1 ON"),        QStringLiteral("OFF"),
                         QStringLiteral("2 ON"),        QString::fromUtf8("鮑率 "),
                         QString::fromUtf8("結果:  ")};
    for (int key = 30; key <= 56; ++key) {
        captions << QString::number(key);
    }
    return captions;
}

// Returns the first caption whose text matches exactly, or nullopt if there is none, so callers
// must test the result before they use its geometry. Should two captions share a text, only the
// first is judged.
std::optional<SeenCaption> CaptionNamed(QWidget* area, const QString& text) {
    for (const SeenCaption& caption : zr5::testing::CaptionsOn(area)) {
        if (caption.text == text) {
            return caption;
        }
    }
    return std::nullopt;
}

// Whether `place`, on `area`, lies wholly in the part of the window one sees.
bool SeenInWindow(QWidget* area, const QRect& place, QWidget* window, QWidget* viewport) {
    // `place` is in the coordinates of `area`, and mapTo() needs both `window` and `viewport` to
    // be ancestors of `area`. The viewport check catches what is scrolled away, the window check a
    // viewport that itself reaches past the window's edge.
    const QRect inWindow(area->mapTo(window, place.topLeft()), place.size());
    const QRect inViewport(area->mapTo(viewport, place.topLeft()), place.size());
    return window->rect().contains(inWindow) && viewport->rect().contains(inViewport);
}

// Whether `control` is shown and lies wholly in the part of the window one sees.
bool SeenInWindow(QWidget* control, QWidget* window, QWidget* viewport) {
    // isVisible() stays true for a control that is scrolled or clipped out of sight, hence the
    // geometry check as well. geometry() is relative to the parent, so the parent serves as the
    // area.
    return control->isVisible() &&
           SeenInWindow(control->parentWidget(), control->geometry(), window, viewport);
}

}  // namespace

class StartOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // The file of the other product's tag is for the 6170 panel, so that its picture shows the
    // model was read although the file cannot be saved back.
    void fileOnTheCommandLineOpensAsOpenDoes_data() {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("covered");
        QTest::newRow("ordinary file") << QByteArray("5170") << zr5::kModel5170 << false;
        QTest::newRow("other product's tag") << QByteArray("6170") << zr5::kModel6170 << true;
    }
    void fileOnTheCommandLineOpensAsOpenDoes() {
        QFETCH(QByteArray, tag);
        QFETCH(int, model);
        QFETCH(bool, covered);
        FileWindow f;
        zr5::ConfigFile sample = zr5::testing::SampleConfig(0, model);
        std::copy_n(tag.constData(), 4, sample.FileTag.begin());
        const QString path = f.path(QStringLiteral("door.zr5"));
        zr5::testing::WriteBytes(path, zr5::testing::Bytes(sample));

        f.window->OpenFileAtStartUp(path);

        QVERIFY(f.prompts.messages().isEmpty());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("QTN MX40 Editor V2.0 - ") + path);
        QCOMPARE(Named<ComboBox>(*f.window, "ComboBox8")->currentIndex(), 8);
        const bool is6170 = model == zr5::kModel6170;
        QCOMPARE(Named<PictureBox>(*f.window, "Image2")->isHidden(), is6170);
        QCOMPARE(Named<PictureBox>(*f.window, "Image5")->isHidden(), !is6170);
        QCOMPARE(Named<ComboBox>(*f.window, "ComboBox2")->isHidden(), is6170);
        QCOMPARE(Named<QFrame>(*f.window, "Panel1")->isHidden(), !covered);
        QCOMPARE(Named<QAction>(*f.window, "N7")->isEnabled(), !covered);
        // The window's port counts as chosen, so Load follows the tag check alone.
        QCOMPARE(Named<QAction>(*f.window, "N3")->isEnabled(), !covered);
        QCOMPARE(zr5::testing::LoadComesBackWithAPort(*f.window), !covered);
        if (covered) {
            QCOMPARE(Named<QLabel>(*f.window, "Label64")->text(),
                     QString::fromUtf8("版本錯誤，請檢查檔案版本。"));
        } else {
            const std::optional<zr5::ConfigFile> saved =
                zr5::testing::SavedConfig(*f.window, f.prompts, f.path(QStringLiteral("back.zr5")));
            QVERIFY(saved);
            QCOMPARE(saved->Image, sample.Image);
            QCOMPARE(saved->ModelNumber, zr5::kModel5170);
        }
    }

    // The window starts as without a file: nothing read, nothing forgotten.
    void unreadableFileIsReportedAndTheWindowStartsEmpty() {
        FileWindow f;
        const QString path = f.path(QStringLiteral("missing.zr5"));

        f.window->OpenFileAtStartUp(path);

        QCOMPARE(f.prompts.messages().size(), 1);
        const zr5::Prompts::Message& shown = f.prompts.messages().first();
        QCOMPARE(shown.text, QString::fromUtf8("無法讀取檔案 ") + path + '\n' + kNoSuchFile);
        QCOMPARE(shown.caption, QString::fromUtf8("錯誤"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("QTN MX40 Editor V2.0 - NU.zr5"));
        QVERIFY(!Named<QFrame>(*f.window, "Panel1")->isHidden());
        QVERIFY(zr5::testing::LoadComesBackWithAPort(*f.window));
    }

    void serviceViewShowsWhatTheWindowHides() {
        FileWindow f;
        zr5::TForm1& window = *f.window;
        window.ShowServiceView();
        // A resize once the window exists would make its position the client area's and put
        // the title bar above the screen, so the size is settled before it is shown.
        const QSize settled = window.size();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), settled);
        const QRect available = window.screen()->availableGeometry();
        // The window's position may settle only after it is exposed, so this comparison is retried
        // before the frame is measured.
        QTRY_COMPARE(window.frameGeometry().topLeft(), available.topLeft());
        // The frame must start above the client area, which proves there is a title bar for the
        // next check to include.
        QVERIFY(window.frameGeometry().top() < window.geometry().top());
        QVERIFY(available.contains(window.frameGeometry()));

        // The cover still keeps everything out of reach until there is a configuration.
        QCOMPARE(Named<QFrame>(window, "Panel1")->geometry(), Named(window, "ClientArea")->rect());
        QVERIFY(Named<QFrame>(window, "Panel1")->isVisible());
        // Triggering this action lifts the cover. That is checked on its own because isVisible()
        // on the controls below would not notice a panel lying over them.
        Named<QAction>(window, "N51701")->trigger();
        QVERIFY(Named<QFrame>(window, "Panel1")->isHidden());

        for (QAction* item : {Named<QAction>(window, "N9"), Named<QAction>(window, "N10"),
                              Named<QAction>(window, "N11")}) {
            QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
            // An action can be marked visible and still find no room on the menu bar, in which
            // case its geometry is empty.
            QVERIFY2(!Named<QMenuBar>(window, "MainMenu1")->actionGeometry(item).isEmpty(),
                     qPrintable(item->objectName()));
        }
        QVERIFY(Named<QAction>(window, "N8")->isVisible());

        auto* view = window.findChild<QScrollArea*>(QStringLiteral("ServiceView"));
        QVERIFY(view);
        for (QWidget* control : ControlsOutside(window)) {
            QVERIFY2(SeenInWindow(control, &window, view->viewport()),
                     qPrintable(control->objectName()));
        }
        for (const QString& text : CaptionsOutside()) {
            const std::optional<SeenCaption> caption =
                CaptionNamed(Named(window, "ClientArea"), text);
            // The optional is tested first, so a missing caption fails with its text as the
            // message rather than being dereferenced.
            QVERIFY2(caption && caption->paintedBy->isVisible() &&
                         SeenInWindow(Named(window, "ClientArea"), caption->geometry, &window,
                                      view->viewport()),
                     qPrintable(text));
        }
    }

    void withoutServiceViewAllOfItStaysHidden() {
        FileWindow f;
        zr5::TForm1& window = *f.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With the cover lifted as in the service view test, what stays hidden below can't be put
        // down to a missing configuration.
        Named<QAction>(window, "N51701")->trigger();

        for (QAction* item : {Named<QAction>(window, "N9"), Named<QAction>(window, "N10"),
                              Named<QAction>(window, "N11"), Named<QAction>(window, "N8")}) {
            QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
        }
        const QRect client = Named(window, "ClientArea")->rect();
        // Pins the area the checks below measure against. It spans x from 0 to 666, so a control
        // starting at 667 passes, while one at 660 that is 20 wide overlaps and fails.
        QCOMPARE(client.size(), QSize(667, 543));
        for (QWidget* control : ControlsOutside(window)) {
            QVERIFY2(!client.intersects(control->geometry()), qPrintable(control->objectName()));
        }
        for (const QString& text : CaptionsOutside()) {
            const std::optional<SeenCaption> caption =
                CaptionNamed(Named(window, "ClientArea"), text);
            // The caption must still be found: it is kept out of sight by its position beyond the
            // client area, not by being removed.
            QVERIFY2(caption && !client.intersects(caption->geometry), qPrintable(text));
        }
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StartOptionsTest)
#include "start_options_test.moc"
