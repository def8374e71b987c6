#pragma once

#include <QObject>

#include "widgets/made_on_first_use.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

class TForm3;

// The hidden menu item "測試": opens the response monitor `monitor`.
class ResponseMonitorController : public QObject {
    Q_OBJECT

public:
    ResponseMonitorController(const MainWindowUi& ui, MadeOnFirstUse<TForm3>& monitor,
                              QObject* parent = nullptr);

    void N9Click();

private:
    MadeOnFirstUse<TForm3>& form3_;
};

}  // namespace zr5
