#include "testing/response_monitor_controller.h"

#include "testing/response_monitor_window.h"

namespace zr5 {

ResponseMonitorController::ResponseMonitorController(const MainWindowUi& ui,
                                                     MadeOnFirstUse<TForm3>& monitor,
                                                     QObject* parent)
    : QObject(parent), form3_(monitor) {
    connect(ui.N9, &QAction::triggered, this, &ResponseMonitorController::N9Click);
}

void ResponseMonitorController::N9Click() {
    form3_->exec();
}

}  // namespace zr5
