#include <QTest>

#include "platform/qt_big5_text.h"

using namespace zr5;

class Big5CodecTest : public QObject {
    Q_OBJECT

private slots:
    void decodesChineseTexts() {
        QCOMPARE(FromBig5("\xB0\x54\xAE\xA7"), QString::fromUtf8("訊息"));
        QCOMPARE(FromBig5("\xA1\xF6"), QString::fromUtf8("←"));
        QCOMPARE(ToBig5(QString::fromUtf8("錯誤")), std::string("\xBF\xF9\xBB\x7E"));
    }

    void everyByteStringRoundTrips() {
        // All single bytes, all lead/trail pairs, and a few strings that break sequences.
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            QVERIFY2(ToBig5(FromBig5(one)) == one, qPrintable(QStringLiteral("byte %1").arg(b)));
        }
        for (int lead = 0x80; lead < 0x100; ++lead) {
            for (int trail = 0; trail < 0x100; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                if (ToBig5(FromBig5(pair)) != pair) {
                    QFAIL(qPrintable(QStringLiteral("pair %1 %2").arg(lead).arg(trail)));
                }
            }
        }
        const std::string mixed("A\xB0\x54\xFF\x81\x00\xA1", 7);
        QCOMPARE(ToBig5(FromBig5(mixed)), mixed);
    }

    void unpairedSurrogatesLoseNoNeighbour() {
        // A surrogate that is not half of a pair has no Big5 form and becomes "?" on its own;
        // the characters beside it keep theirs.
        const QChar high(char16_t(0xD800));
        const QChar low(char16_t(0xDC10));  // below the escapes, so no escape either
        const QString error = QString::fromUtf8("錯");
        const struct {
            QString text;
            std::string big5;
        } cases[] = {
            {QString(high) + u'A', "?A"},         {QString(high) + error, "?\xBF\xF9"},
            {QString(high) + high + u'B', "??B"}, {QString(u'A') + high, "A?"},
            {QString(low) + u'A', "?A"},
        };
        for (const auto& c : cases) {
            QCOMPARE(ToBig5(c.text), c.big5);
        }
    }

    void charactersWithoutBig5FormLoseNoNeighbour() {
        // Hangul and an emoji have no Big5 form; the Chinese character after them has one.
        const struct {
            QString text;
            std::string big5;
        } cases[] = {
            {QString::fromUtf8("가錯"), "?\xBF\xF9"},
            {QString::fromUtf8("😀錯"), "?\xBF\xF9"},
            {QString::fromUtf8("錯가訊"), "\xBF\xF9?\xB0\x54"},
        };
        for (const auto& c : cases) {
            QCOMPARE(ToBig5(c.text), c.big5);
        }
    }
};

QTEST_GUILESS_MAIN(Big5CodecTest)
#include "big5_codec_test.moc"
