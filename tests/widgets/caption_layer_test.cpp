/*
 * Holds a caption layer to the look of real labels: two parents of equal font and size are built,
 * one with QLabel children and one with a CaptionLayer given the same texts and places, then
 * geometry and grabbed pixels are compared. A further test checks how the layer sits over its
 * parent and the controls on it.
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
        // A label outside a layout keeps its default size until told otherwise; without this its
        // rectangle would not be the one its text needs.
        label->adjustSize();
        auto* layer = new CaptionLayer(&layered);
        layer->addCaption(text, place);

        // Compared first because a failed QCOMPARE ends the test, and differing rectangles say
        // more than differing images.
        QCOMPARE(layer->captions().front().geometry, label->geometry());
        QCOMPARE(layered.grab().toImage(), labelled.grab().toImage());
    }

    // The layer covers its parent as it grows, so that every caption lies on it, reports
    // the rectangle its captions span, and leaves the mouse to the controls beneath.
    void layerCoversItsParentAndLetsTheMouseThrough() {
        QWidget area;
        area.setFont(zr5::FormFont());
        area.resize(300, 100);
        auto* box = new QLineEdit(&area);
        box->setGeometry(40, 30, 50, 21);
        auto* layer = new CaptionLayer(&area);
        layer->addCaption(QStringLiteral("1"), {24, 34});
        layer->addCaption(QStringLiteral(u"連結"), {200, 8});

        const auto& captions = layer->captions();
        QCOMPARE(layer->extent(), captions[0].geometry | captions[1].geometry);
        // The corner belongs to neither caption: x 24 comes from the first, y 8 from the second.
        QCOMPARE(layer->extent().topLeft(), QPoint(24, 8));
        QCOMPARE(layer->geometry(), QRect(0, 0, 300, 100));
        // The layer was created after the box and so is stacked above it, yet the point, inside
        // the box's 40 to 89 by 30 to 50, must still find the box.
        QCOMPARE(area.childAt(50, 35), box);
        // Qt holds back the resize event of a hidden widget until it is shown, so the area is
        // shown before it grows.
        area.show();
        area.resize(500, 400);
        QCOMPARE(layer->geometry(), QRect(0, 0, 500, 400));
    }

    // Captions added to a layer already on screen are measured and painted too.
    void captionsAddedLaterArePainted() {
        QWidget labelled;
        QWidget layered;
        for (QWidget* form : {&labelled, &layered}) {
            form->setFont(zr5::FormFont());
            form->resize(200, 60);
        }
        auto* first = new QLabel(QStringLiteral("Bytes"), &labelled);
        first->move(4, 4);
        first->adjustSize();
        auto* second = new QLabel(QStringLiteral(u"連結"), &labelled);
        second->move(60, 30);
        second->adjustSize();
        auto* layer = new CaptionLayer(&layered);
        layer->addCaption(QStringLiteral("Bytes"), {4, 4});
        // The image is discarded: this grab makes the layer paint once with a single caption, so
        // the next one is added after a paint.
        layered.grab();
        layer->addCaption(QStringLiteral(u"連結"), {60, 30});

        QCOMPARE(layer->captions().back().geometry, second->geometry());
        QCOMPARE(layered.grab().toImage(), labelled.grab().toImage());
    }
};

QTEST_MAIN(CaptionLayerTest)
#include "caption_layer_test.moc"
