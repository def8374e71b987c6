/*
 * Holds EditorStyle against a plain Fusion style made separately: the icons both give for the same
 * request must match in sizes and in pixels. The overflow button is tried with a left-to-right, a
 * right-to-left and a null option, another icon once without an option.
 */
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

#include "widgets/editor_style.h"

class EditorStyleTest : public QObject {
    Q_OBJECT

private slots:
    // The overflow button looks as the base style draws it, in every size and direction.
    void extensionIconIsTheBaseStylesOwn_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void extensionIconIsTheBaseStylesOwn() {
        QFETCH(Qt::LayoutDirection, direction);
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        zr5::EditorStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOption option;
        option.direction = direction;

        // The null pass asks without an option, so no direction reaches the style; it runs in both
        // data rows.
        for (const QStyleOption* given : {&option, static_cast<QStyleOption*>(nullptr)}) {
            const QIcon ours =
                style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, given);
            const QIcon theirs =
                base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, given);
            QCOMPARE(ours.availableSizes(), theirs.availableSizes());
            // Two empty lists would compare equal and leave the loop below with nothing to check.
            QVERIFY(!ours.availableSizes().isEmpty());
            for (const QSize size : theirs.availableSizes()) {
                QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
            }
        }
    }

    // One icon other than the overflow button, at one size, stands for the rest.
    void otherIconsComeFromTheBase() {
        const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        zr5::EditorStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        QCOMPARE(style.standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage(),
                 base->standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage());
    }
};

QTEST_MAIN(EditorStyleTest)
#include "editor_style_test.moc"
