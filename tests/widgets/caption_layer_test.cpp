/*
 * Draws the same text once through a QLabel and once through a CaptionLayer, on forms of equal
 * font and size, then compares geometry and pixels. A second test lays a layer over a line edit
 * and checks its bounds and which widget a mouse position finds.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "widgets/caption_layer.h"
#include "widgets/form_setup.h"

using zr5::CaptionLayer;

class CaptionLayerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so both forms draw with the same substituted
    // fonts.
    void initTestCase() { zr5::InstallFontSubstitutions(); }

    // A caption of the layer must be indistinguishable from the label it stands in for.
    void captionLiesAndLooksAsItsLabel_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << QStringLiteral(u"按鍵區");
        QTest::newRow("Latin") << QStringLiteral("Bytes");
        QTest::newRow("mixed, trailing spaces") << QStringLiteral(u"TX輸出設定欄位:      ");
        QTest::newRow("key number") << QStringLiteral("56");
    }
    void captionLiesAndLooksAsItsLabel() {
        QFETCH(QString, text);
        const QPoint place(7, 5);
        QWidget labelled;
        QWidget layered;
        for (QWidget* form : {&labelled, &layered}) {
            form->setFont(zr5::FormFont());
            form->resize(200, 30);
        }
        auto* label = new QLabel(text, &labelled);
        label->move(place);
        label->adjustSize();
        auto* layer = new CaptionLayer(&layered);
        layer->addCaption(text, place);

        // Both geometries are in the form's coordinates; checking them first tells a misplaced
        // caption from one drawn differently.
        QCOMPARE(layer->captions().front().geometry, label->geometry());
        QCOMPARE(layered.grab().toImage(), labelled.grab().toImage());
    }

    // The layer spans its captions, lying over whatever is between them, and leaves the
    // mouse to the controls there.
    void layerSpansItsCaptionsAndLetsTheMouseThrough() {
        QWidget area;
        area.setFont(zr5::FormFont());
        area.resize(300, 100);
        auto* box = new QLineEdit(&area);
        box->setGeometry(40, 30, 50, 21);
        auto* layer = new CaptionLayer(&area);
        layer->addCaption(QStringLiteral("1"), {24, 34});
        layer->addCaption(QStringLiteral(u"連結"), {200, 8});

        const auto& captions = layer->captions();
        QCOMPARE(layer->geometry(), captions[0].geometry | captions[1].geometry);
        // The point is also inside the box, which covers x 40 to 89 and y 30 to 50.
        QVERIFY(layer->geometry().contains(QPoint(50, 35)));
        // The layer was created after the box and so lies above it; childAt() passes over a widget
        // only if it is transparent to the mouse or masked out there.
        QCOMPARE(area.childAt(50, 35), box);
    }
};

QTEST_MAIN(CaptionLayerTest)
#include "caption_layer_test.moc"
