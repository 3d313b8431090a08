// The web links: which address each control opens, handed over exactly as built.
#include "ui/web_links.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

#include "program/web_addresses.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/clickable_label.h"
#include "ui/link_failure_box.h"

namespace {

using kobrana::ui::LinkFailureBox;

// Handlers are registered per scheme for the whole process, and a new one replaces the one before.
// Qt calls the method by its name, with the address as a QUrl.
void HandleWebAddresses(QObject* handler, const char* method) {
    for (const char* scheme : {"http", "https"}) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), handler, method);
    }
}

void StopHandlingWebAddresses() {
    for (const char* scheme : {"http", "https"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

// Stands in for the browser: records every address the program asks the desktop to open.
class AddressRecorder : public QObject {
    Q_OBJECT

  public:
    AddressRecorder() { HandleWebAddresses(this, "open"); }
    ~AddressRecorder() override { StopHandlingWebAddresses(); }

    // Kept in encoded form, so a test compares the bytes handed to the desktop and not a
    // prettified display text.
    QList<QByteArray> opened;

  public slots:
    // Has to be a slot of a Q_OBJECT class, because Qt looks it up by the name given in the
    // constructor.
    void open(const QUrl& url) { opened << url.toEncoded(); }
};

// Stands in for a desktop without a browser: Qt reports an address as not opened when its
// handler cannot be called, and this one names a method it does not have.
class NoBrowser : public QObject {
  public:
    NoBrowser() { HandleWebAddresses(this, "openNowhere"); }
    ~NoBrowser() override { StopHandlingWebAddresses(); }
};

class WebLinks : public kobrana::ui::testing::ShownForm {
  protected:
    // Runs one click and returns the address it opened. Earlier addresses are cleared first, so
    // the count covers this click alone. value(0) gives an empty array when nothing was opened, so
    // the comparison fails without reading past the end.
    QByteArray opens(const std::function<void()>& click) {
        recorder.opened.clear();
        click();
        EXPECT_EQ(recorder.opened.size(), 1);
        return recorder.opened.value(0);
    }
    void clickUpdateButton() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
    void clickAboutLabel() {
        // The label's page is brought to the front first, as the click is meant for a visible
        // label.
        form->PageControl1->setCurrentIndex(1);
        QTest::mouseClick(form->Label1, Qt::LeftButton);
    }
    void clickSlogan() { QTest::mouseClick(form->Label2, Qt::LeftButton); }

    // The box that says a link could not open, if one shows.
    LinkFailureBox* failureBox() const {
        auto* box = form->findChild<LinkFailureBox*>();
        // A box that exists but is hidden counts as none.
        return box != nullptr && box->isVisible() ? box : nullptr;
    }

    AddressRecorder recorder;
};

// QByteArray copies the characters, so it does not depend on the string that SiteRoot() returned.
const QByteArray kSiteRoot(kobrana::program::SiteRoot().c_str());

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
        // The form is already up when the text changes, so an address built once at start would
        // fail here. With 2.0.1 in the field the update button must open the site root followed by
        // /?qq=Kobrana2.0.1.
        form->Edit_SoftVer->setText(row.version);
        EXPECT_EQ(opens([&] { clickUpdateButton(); }), kSiteRoot + row.update);
        EXPECT_EQ(opens([&] { clickSlogan(); }), kSiteRoot + row.slogan);
    }
}

TEST_F(WebLinks, ALinkThatOpensShowsNoBox) {
    clickUpdateButton();
    clickSlogan();
    // These clicks do not go through opens(), so nothing is cleared between them and both
    // addresses add up.
    EXPECT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(failureBox(), nullptr);
}

TEST_F(WebLinks, ALinkThatCannotOpenShowsItsAddressToCopy) {
    // Takes the place of the fixture's recorder for both schemes. Its destructor removes the
    // handlers without bringing the recorder's back, so the recorder sees nothing more in this
    // test.
    const NoBrowser noBrowser;
    struct Row {
        const char* link;
        std::function<void()> click;
        QByteArray address;
    };
    const QByteArray update = kSiteRoot + "/?qq=Kobrana1.0.20131114";
    const std::vector<Row> rows = {
        {"update button", [&] { clickUpdateButton(); }, update},
        {"about label", [&] { clickAboutLabel(); }, update},
        {"slogan", [&] { clickSlogan(); },
         kSiteRoot + "/Links/Go.asp?ID=Ng&qq=Kobrana1.0.20131114"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        // The first two rows share one address. Without clearing, the text copied in the first
        // would let the second pass even if its copy button did nothing.
        QGuiApplication::clipboard()->clear();
        row.click();
        // click() returns with the box still open, so it can be examined here. The QPointer turns
        // null when the box is deleted, which the last check of the loop relies on.
        const QPointer<LinkFailureBox> box = failureBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), form.get());
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(box->findChild<QLabel*>("message")->text().contains("无法打开网页"));

        const QLineEdit* field = box->addressField();
        EXPECT_EQ(field->text().toUtf8(), row.address);
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->isEnabled());
        // The whole address is already selected when the box appears, ready to be copied by hand
        // too.
        EXPECT_EQ(field->selectedText().toUtf8(), row.address);

        QTest::mouseClick(box->findChild<QPushButton*>("copyButton"), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), row.address);

        QTest::mouseClick(box->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
        // A deleteLater() is not carried out by ordinary event processing outside an event loop,
        // so the deferred deletions are delivered explicitly. The next row then finds its own box
        // and not this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull()) << "the box stays after it was closed";
    }
}

TEST_F(WebLinks, AnAddressThatIsNoValidUrlAsItStandsIsNotHandedOverButShown) {
    // Escaping the blank would hand over a different address than the one built.
    form->Edit_SoftVer->setText(QStringLiteral("1.0 beta"));
    clickUpdateButton();
    // Nothing may reach the recorder, although it is registered and would accept the address. The
    // box shows the text with its blank, just as it was built.
    EXPECT_TRUE(recorder.opened.isEmpty());
    ASSERT_NE(failureBox(), nullptr);
    EXPECT_EQ(failureBox()->addressField()->text().toUtf8(), kSiteRoot + "/?qq=Kobrana1.0 beta");
}

TEST(SiteRoot, IsSchemeAndHostAndTheAboutLabelShowsTheHost) {
    const QUrl root(QString::fromStdString(kobrana::program::SiteRoot()));
    EXPECT_TRUE(root.isValid());
    EXPECT_FALSE(root.host().isEmpty());
    // The links append paths that begin with a slash, such as /?qq=, so a root ending in one would
    // double it.
    EXPECT_TRUE(root.path().isEmpty());
    TForm1 form;
    EXPECT_TRUE(form.Label1->text().contains(root.host())) << form.Label1->text().toStdString();
}

}  // namespace

#include "web_links_test.moc"
