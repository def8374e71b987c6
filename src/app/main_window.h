#pragma once

#include <QMainWindow>
#include <functional>

#include "app/enabled_commands.h"
#include "model/editor_state.h"
#include "widgets/made_on_first_use.h"
#include "widgets/main_window_ui.h"

namespace zr5 {

class Prompts;
class SerialPort;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class FileController;
class KeyEditorController;
class LoadController;
class ModelController;
class PortMenuController;
class TestTransmissionController;
class ResponseMonitorController;

inline constexpr int kClientWidth = 667;
inline constexpr int kClientHeight = 543;

// The main editor window. It builds its controls, makes the program's other windows, holds the
// key table and the editor state, and hands both to one controller per subsystem, which
// handles the controls' events: the key editor, the file commands, the model commands, the
// port menu, the Load command and the test transmission. The window itself only sets which
// commands are enabled, when a controller reports an occasion for it.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Message boxes and file dialogs go through `prompts`, so tests can answer for the user.
    // `port` is the program's serial port, open or not; it must outlive the window.
    TForm1(Prompts& prompts, SerialPort& port, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the command line may ask at start-up: a file opened as Open opens the file its
    // dialog chose, and the technicians' view of what the window keeps out of sight.
    void OpenFileAtStartUp(const QString& fileName);
    void ShowServiceView();

    // Runs when the window is about to close with unsaved changes; answers whether the
    // window may close. Without it the window closes.
    std::function<bool()> saveOnClose;

    // The other windows, each made when first wanted and hidden until a command shows it.
    MadeOnFirstUse<TForm5> Form5;
    MadeOnFirstUse<TForm3> Form3;
    MadeOnFirstUse<TForm2> Form2;
    MadeOnFirstUse<TForm6> Form6;
    MadeOnFirstUse<TForm4> Form4;
    MadeOnFirstUse<TForm7> Form7;
    MadeOnFirstUse<TForm8> Form8;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MainWindowUi ui;
    EditorState state;

    void PlaceFrameAt(QPoint topLeft);
    void CreateControls();
    void CreateEditBoxes();
    void CreateLists();
    void CreateOtherControls();
    void CreateCaptions();
    void CreateCover();
    void CreateMenus();
    void CreatePopupMenus();
    void SetKeyNameTabOrder();
    void CreateControllers();

    void FormCreate();
    void FillBoxTables();
    void SelectStartUpListItems();
    void ShowCover();
    void FormClose(QCloseEvent* event);
    void ShowEnabledCommands(CommandOccasion occasion);

    Prompts& prompts_;
    SerialPort& port_;
    KeyEditorController* keyEditor_ = nullptr;
    FileController* files_ = nullptr;
    ModelController* models_ = nullptr;
    PortMenuController* portMenu_ = nullptr;
    LoadController* load_ = nullptr;
    TestTransmissionController* testTransmission_ = nullptr;
    ResponseMonitorController* responseMonitor_ = nullptr;
};

}  // namespace zr5
