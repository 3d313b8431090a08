// The web links: which address each control opens, handed over exactly as built.
#include "ui/web_links.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "form_test_support.h"
#include "qt_printers.h"
#include "ui/Unit1.h"
#include "ui/clickable_label.h"
#include "ui/site_root.h"

namespace {

// Stands in for the browser: records every address the program asks the desktop to open.
class AddressRecorder : public QObject {
    Q_OBJECT

  public:
    AddressRecorder() {
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~AddressRecorder() override {
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    QList<QByteArray> opened;

  public slots:
    void open(const QUrl& url) { opened << url.toEncoded(); }
};

class WebLinks : public kobrana::ui::testing::ShownForm {
  protected:
    QByteArray opens(const std::function<void()>& click) {
        recorder.opened.clear();
        click();
        EXPECT_EQ(recorder.opened.size(), 1);
        return recorder.opened.value(0);
    }
    void clickUpdateButton() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
    void clickAboutLabel() {
        form->PageControl1->setCurrentIndex(1);
        QTest::mouseClick(form->Label1, Qt::LeftButton);
    }
    void clickSlogan() { QTest::mouseClick(form->Label2, Qt::LeftButton); }

    AddressRecorder recorder;
};

const QByteArray kSiteRoot(kobrana::ui::kSiteRoot);

TEST_F(WebLinks, UpdateButtonAndAboutLabelOpenTheUpdatePageAndTheSloganItsLink) {
    const QByteArray update = kSiteRoot + "/?qq=Kobrana1.0.20131114";
    EXPECT_EQ(opens([&] { clickUpdateButton(); }), update);
    EXPECT_EQ(opens([&] { clickAboutLabel(); }), update);
    EXPECT_EQ(opens([&] { clickSlogan(); }),
              kSiteRoot + "/Links/Go.asp?ID=Ng&qq=Kobrana1.0.20131114");
}

TEST_F(WebLinks, AddressesCarryTheVersionFieldAsItIsAtTheClick) {
    struct Row {
        QString version;
        QByteArray update;
        QByteArray slogan;
    };
    // Reserved characters stay as they are: nothing is escaped or tidied on the way.
    const std::vector<Row> rows = {
        {"2.0.1", "/?qq=Kobrana2.0.1", "/Links/Go.asp?ID=Ng&qq=Kobrana2.0.1"},
        {"1.0+beta;r=2&x=[3]", "/?qq=Kobrana1.0+beta;r=2&x=[3]",
         "/Links/Go.asp?ID=Ng&qq=Kobrana1.0+beta;r=2&x=[3]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version.toStdString());
        form->Edit_SoftVer->setText(row.version);
        EXPECT_EQ(opens([&] { clickUpdateButton(); }), kSiteRoot + row.update);
        EXPECT_EQ(opens([&] { clickSlogan(); }), kSiteRoot + row.slogan);
    }
}

TEST_F(WebLinks, AnAddressThatIsNoValidUrlAsItStandsOpensNothing) {
    // Escaping the blank would hand over a different address than the one built.
    form->Edit_SoftVer->setText(QStringLiteral("1.0 beta"));
    clickUpdateButton();
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST(SiteRoot, IsSchemeAndHostAndTheAboutLabelShowsTheHost) {
    const QUrl root(kobrana::ui::SiteRoot());
    EXPECT_TRUE(root.isValid());
    EXPECT_FALSE(root.host().isEmpty());
    EXPECT_TRUE(root.path().isEmpty());
    TForm1 form;
    EXPECT_TRUE(form.Label1->text().contains(root.host())) << form.Label1->text().toStdString();
}

}  // namespace

#include "web_links_test.moc"
