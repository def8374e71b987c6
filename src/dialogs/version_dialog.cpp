#include "dialogs/version_dialog.h"

#include <QStringList>
#include <algorithm>

#include "platform/qt_big5_text.h"
#include "widgets/form_setup.h"

namespace zr5 {

namespace {

// Characters 7 to 10, counted from 1, of the panel identity: its model tag.
constexpr std::size_t kModelTagStart = 6;
constexpr std::size_t kModelTagLength = 4;

}  // namespace

// The title, the maker's notice in our own words (what the program is for, where to read of
// the maker's products, whose it is) and the model tag, which the identity carries.
QString VersionText(std::string_view identityString) {
    const std::string_view tag =
        identityString.substr(std::min(kModelTagStart, identityString.size()), kModelTagLength);
    const QStringList lines{
        QStringLiteral("QTN MX40 Editor V2.0"),
        QStringLiteral(u"本程式用於設定 ZR5 按鍵面板。"),
        QString(),
        QStringLiteral(u"本公司產品的最新消息，"),
        QStringLiteral(u"請參閱本公司網站。"),
        QString(),
        QStringLiteral(u"QTN 版權所有"),
        QStringLiteral(u"軟體序號 : ") + FromBig5(tag),
    };
    return lines.join(QLatin1Char('\n'));
}

TForm8::TForm8(std::string_view identityString, QWidget* parent)
    : QDialog(parent),
      Label1(new QLabel(this)),
      Button1(new PushButton(QStringLiteral("OK"), this)) {
    SetUpForm(this, "Form8", QStringLiteral("Version"));
    // A fixed border with the system menu only, centred over the main window when shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(247, 160);

    Label1->setObjectName(QStringLiteral("Label1"));
    QFont ming = FormFont();
    ming.setFamilies({QStringLiteral(u"新細明體")});
    ming.setPixelSize(12);
    Label1->setFont(ming);
    Label1->move(16, 16);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setText(VersionText(identityString));
    Label1->adjustSize();

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(88, 136, 73, 17);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
}

void TForm8::Button1Click() {
    close();
}

}  // namespace zr5
