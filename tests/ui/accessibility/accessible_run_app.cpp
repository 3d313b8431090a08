// The main window listing DIRECTORY with its subdirectories once, for an accessibility client to
// question while the run goes on; it ends when the run has.
// Usage: accessible_run_app DIRECTORY
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_run_app DIRECTORY\n");
        return 2;
    }
    TForm1 form;
    Form1 = &form;
    form.show();
    form.chooseDirectory(QString::fromLocal8Bit(argv[1]));
    form.CheckBox_ZiMuLu->setChecked(true);
    // Once the client has had time to find the window.
    QTimer::singleShot(1500, &form, [&form] {
        form.Button4Click();
        QApplication::quit();
    });
    return QApplication::exec();
}
