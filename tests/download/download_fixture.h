#pragma once

// What the end-to-end tests of "載入" share: the editor's windows with COM1 opened on a virtual
// panel, and a download run from inside the modal dialog it brings up.
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "download/download_dialog.h"
#include "platform/qt_scripted_prompts.h"
#include "roomy_panel.h"
#include "status_texts.h"
#include "support/test_window.h"
#include "virtual_panel.h"

Q_DECLARE_METATYPE(zr5::PanelBehaviour)

namespace zr5::testing {

// Only reached when something is broken: the longest download the panel can drag out, every
// block answered just before its time-out, takes about two minutes.
inline constexpr int kPatienceMs = 180'000;

// The editor's windows, with COM1 opened on the panel.
inline std::unique_ptr<TestWindow> WindowOn(const VirtualPanel& panel, ScriptedPrompts& prompts) {
    qputenv("ZR5_COM1", QByteArray::fromStdString(panel.DevicePath()));
    auto window = MakeTestWindow(prompts);
    if (!prompts.messages().isEmpty()) {
        qWarning("start-up said: %s", qPrintable(prompts.messageTexts().join(" | ")));
    }
    return window;
}

// Runs `start`, which brings up the download dialog. Inside the dialog's modal loop `beforeOk`
// runs, then OK is clicked and `afterOk` runs. Whatever happens, the dialog is closed once no
// exchange runs, so that a failure cannot leave the test waiting for ever.
inline void InsideDownloadDialog(TestWindow& window, const std::function<void()>& start,
                                 const std::function<void(TForm5&)>& beforeOk,
                                 const std::function<void(TForm5&)>& afterOk = {}) {
    TForm5& dialog = *window.Form5;
    QTimer::singleShot(0, &dialog, [&] {
        beforeOk(dialog);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        if (afterOk) {
            afterOk(dialog);
        }
        if (QTest::qWaitFor([&] { return !dialog.Exchanging(); }, kPatienceMs)) {
            dialog.close();
        }
    });
    start();
}

}  // namespace zr5::testing
