#include <QFrame>
#include <QTest>

#include "widgets/picture_box.h"

using zr5::PictureBox;

class PictureBoxTest : public QObject {
    Q_OBJECT

private slots:
    // A picture that a cover hides as its window first appears is not decoded for nothing,
    // and shows whole once the cover goes.
    void pictureUnderTheCoverWaitsForItsFirstPaint() {
        QWidget window;
        window.resize(240, 320);
        auto* picture = new PictureBox(&window);
        picture->setGeometry(10, 10, 186, 290);
        picture->setPicture(QStringLiteral(":/assets/panel5170.bmp"),
                            PictureBox::Placement::TopLeft);
        auto* cover = new QFrame(&window);
        cover->setAutoFillBackground(true);
        cover->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(picture->pixmap().isNull());

        cover->hide();
        const QImage shown = window.grab(QRect(10, 10, 183, 285)).toImage();
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
                 picture->picture().convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(PictureBoxTest)
#include "picture_box_test.moc"
