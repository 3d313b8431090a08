// The main window listing DIRECTORY, then the path column's context menu opened as the menu key
// opens it, for an accessibility client to find and use. It ends when the client ends it.
// Usage: column_menu_app DIRECTORY
#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <cstdio>

#include "ui/Unit1.h"
#include "ui/column_view.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: column_menu_app DIRECTORY\n");
        return 2;
    }
    TForm1 form;
    Form1 = &form;
    form.show();
    form.chooseDirectory(QString::fromLocal8Bit(argv[1]));
    // Once the client has had time to find the window.
    QTimer::singleShot(1000, &form, [&form] {
        form.Button4Click();
        auto* column = form.findChild<kobrana::ui::ColumnView*>(QStringLiteral("Memo2"));
        column->setFocus();
        const QPoint corner(10, 10);
        QContextMenuEvent opened(QContextMenuEvent::Keyboard, corner, column->mapToGlobal(corner));
        QCoreApplication::sendEvent(column, &opened);  // returns when the menu has closed
        std::printf("the menu closed\n");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
