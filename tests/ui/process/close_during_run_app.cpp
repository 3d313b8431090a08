// The main window listing DIRECTORY with its subdirectories, closed by `how` ("close" or "exit")
// a second into the run; prints "closing" just before. The program should end moments later.
// Usage: close_during_run_app DIRECTORY close|exit
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: close_during_run_app DIRECTORY close|exit\n");
        return 2;
    }
    const bool exitButton = std::strcmp(argv[2], "exit") == 0;
    TForm1 form;
    Form1 = &form;
    form.show();
    form.chooseDirectory(QString::fromLocal8Bit(argv[1]));
    form.CheckBox_ZiMuLu->setChecked(true);
    QTimer::singleShot(100, &form, [&form] { form.Button4->click(); });
    // Fires during the run, which the window's thread lives through in its event loop.
    QTimer::singleShot(1100, &form, [&form, exitButton] {
        std::printf("closing\n");
        std::fflush(stdout);
        if (exitButton) {
            form.Button1->click();
        } else {
            form.close();
        }
    });
    return QApplication::exec();
}
