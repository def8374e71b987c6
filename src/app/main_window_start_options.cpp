// What the command line may ask of the main window at start-up.

#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

#include "app/main_window.h"
#include "files/file_controller.h"
#include "widgets/caption_layer.h"

namespace zr5 {

namespace {

// Room for the window's frame and title, which the window system adds around the window.
constexpr QSize kFrameAllowance{16, 48};
// Space between the farthest controls and the edge of the enlarged area.
constexpr int kServiceMargin = 8;

// Every designed control and caption, wherever it lies, but not the cover, which start-up
// stretches over the area it is given. The caption layer spans the whole area, so it counts by
// its captions.
QRect DesignedControlsRect(const MainWindowUi& ui) {
    QRect all;
    for (const QWidget* control :
         ui.ClientArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (const auto* captions = qobject_cast<const CaptionLayer*>(control)) {
            all |= captions->extent();
        } else if (control != ui.Panel1) {
            all |= control->geometry();
        }
    }
    return all;
}

}  // namespace

void TForm1::OpenFileAtStartUp(const QString& fileName) {
    files_->OpenNamedFile(fileName);
}

// The window keeps its layout; its client area grows until the controls beyond 667 x 543 are
// inside it, and scrolls where the screen is too small for that. The cover grows with it, so
// it still keeps every field out of reach until a configuration exists.
void TForm1::ShowServiceView() {
    for (QAction* hidden : {ui.N9, ui.N10, ui.N11, ui.N8}) {
        hidden->setVisible(true);
    }

    const QRect controls = DesignedControlsRect(ui);
    const QSize area = QSize(controls.right() + 1, controls.bottom() + 1)
                           .grownBy({0, 0, kServiceMargin, kServiceMargin})
                           .expandedTo(ui.ClientArea->size());
    ui.ClientArea->setFixedSize(area);
    ui.Panel1->setGeometry(0, 0, area.width(), area.height());
    ui.Image4->setGeometry(ui.Panel1->rect());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ServiceView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(takeCentralWidget());
    setCentralWidget(scroll);

    const QRect available = screen()->availableGeometry();
    const QSize room =
        available.size() - kFrameAllowance - QSize(0, menuBar()->sizeHint().height());
    scroll->setFixedSize(area.boundedTo(room));
    PlaceFrameAt(available.topLeft());
}

// Until the window is shown Qt knows no frame, and a resize after the window exists makes the
// point the client area's, leaving the title bar above the screen. With the final size taken
// now, the point stays the frame's and the window system places the frame there.
void TForm1::PlaceFrameAt(QPoint topLeft) {
    layout()->activate();
    move(topLeft);
}

}  // namespace zr5
