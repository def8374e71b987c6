#include <memory>

#include "app/editor_application.h"
#include "app/editor_windows.h"

int main(int argc, char* argv[]) {
    zr5::QtPrompts prompts;
    zr5::EditorApplication application(argc, argv, prompts);
    const std::unique_ptr<zr5::TForm1> form1 = zr5::CreateWindows(prompts);
    prompts.setParent(form1.get());
    form1->show();
    return application.exec();
}
