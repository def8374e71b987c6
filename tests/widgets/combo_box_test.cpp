#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include "widgets/combo_box.h"
#include "widgets/form_setup.h"

using zr5::ComboBox;

class ComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { zr5::InstallFontSubstitutions(); }

    // An editable list is an editable combo box in every way the user meets: its box, its
    // completion and its open list look and behave as Qt's own.
    void editableListIsQtsEditableComboBox() {
        const QStringList items = zr5::BaudItems();
        QWidget ours;
        QWidget qts;
        for (QWidget* form : {&ours, &qts}) {
            form->setFont(zr5::FormFont());
            form->resize(120, 40);
        }
        auto* list = new ComboBox(ComboBox::Style::DropDown, items, &ours);
        auto* reference = new QComboBox(&qts);
        reference->addItems(items);
        reference->setCurrentIndex(-1);
        reference->setEditable(true);
        for (QComboBox* box : {static_cast<QComboBox*>(list), reference}) {
            box->setGeometry(8, 8, 97, 21);
            box->setCurrentIndex(5);
        }
        QVERIFY(list->isEditable());
        QCOMPARE(list->focusPolicy(), reference->focusPolicy());
        QCOMPARE(list->lineEdit()->hasFrame(), reference->lineEdit()->hasFrame());
        QCOMPARE(list->completer()->completionMode(), reference->completer()->completionMode());
        QCOMPARE(list->completer()->caseSensitivity(), reference->completer()->caseSensitivity());
        // Grabbed before either window is shown, so that neither box has the focus.
        QCOMPARE(ours.grab().toImage(), qts.grab().toImage());

        for (QWidget* form : {&ours, &qts}) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
        }
        // One list open at a time, as a user opens them.
        QList<QImage> opened;
        for (QComboBox* box : {static_cast<QComboBox*>(list), reference}) {
            box->showPopup();
            QWidget* popup = box->view()->window();
            QTRY_VERIFY(popup->isVisible());
            opened.append(popup->grab().toImage());
            box->hidePopup();
            QTRY_VERIFY(!popup->isVisible());
        }
        QCOMPARE(list->itemDelegate()->metaObject()->className(),
                 reference->itemDelegate()->metaObject()->className());
        QCOMPARE(list->view()->verticalScrollMode(), reference->view()->verticalScrollMode());
        QCOMPARE(opened[0], opened[1]);
    }
};

QTEST_MAIN(ComboBoxTest)
#include "combo_box_test.moc"
