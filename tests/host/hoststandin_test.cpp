// The host stand-in end to end: the ERP database opened, the library loaded and
// synchronised, the report window opened from the host's window.
#include "erp/host/hostsession.h"
#include "erp/host/hostwindow.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using veska::host::HostOptions;
using veska::host::HostSession;
using veska::host::HostWindow;

namespace {

// Finds the report by its title, since the library creates it and the test holds no pointer.
// Hidden windows are passed over because a top-level widget may outlive its closing; null means
// none is showing.
QWidget* visibleReportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible())
            return w;
    return nullptr;
}

TEST(HostStandIn, OpensTheReportWindowFromItsButton) {
    veska::test::ErpDatabase erp;
    // The company must be in the database before the session opens with company 5.
    erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (5, 'Cinco')");
    HostOptions options;
    options.databasePath = erp.path();
    options.language = veska::i18n::Language::English;
    options.company = 5;
    options.libraryPath = VESKA_BINARY_DIR "/bin/libfluxocaixa.so";
    HostSession session(options);
    session.open();

    // The library took the host's rows and rides on the host's connection.
    auto* dataBase = veska::data::Session::defaultSession().findDatabase("Data_Base");
    ASSERT_NE(dataBase, nullptr);
    // An equal handle means one shared connection, not a second one opened to the same file.
    EXPECT_EQ(dataBase->handle(), session.database().handle());
    // English is language 3, and parameters are kept as text.
    EXPECT_EQ(dataBase->paramValue("LANGUAGE"), "3");
    EXPECT_EQ(dataBase->paramValue("DEFAULT COMPANY"), "5");
    veska::data::Query rows;
    rows.setDatabaseName("VESKA_ERP");
    // Asterisks are ordinary characters in LIKE, so this counts names holding the literal text
    // *BDE*.
    rows.setSql("select count(*) from veska.veska_session where name like '*BDE*%'");
    rows.open();
    EXPECT_EQ(rows.field(0).asInteger(), 0);

    // Without modality the click returns while the report stays open, so it can be looked up
    // directly afterwards.
    HostWindow modeless(session, false);
    modeless.show();
    QTest::mouseClick(modeless.findChild<QPushButton*>("btnFluxoCaixa"), Qt::LeftButton);
    QWidget* report = visibleReportWindow();
    ASSERT_NE(report, nullptr);
    report->close();

    HostWindow modal(session, true);
    QString seen;
    // Has to be set up before the click: a modal report keeps the click from returning until
    // something closes it.
    auto closer = veska::test::whenModalShows([&](QWidget* w) {
        seen = w->windowTitle();
        w->close();
    });
    QTest::mouseClick(modal.findChild<QPushButton*>("btnFluxoCaixa"), Qt::LeftButton);
    // Stays empty if no modal window ever showed, which fails here.
    EXPECT_EQ(seen, "Relatório Fluxo de Caixa");
    session.close();
    EXPECT_FALSE(session.isOpen());
}

// veska-host --modeless: every choice of the menu opens another report
// window, and each steps off the one before instead of covering it; a closed
// window's place is taken again by the next one.
TEST(HostStandIn, ModelessReportWindowsCascade) {
    veska::test::ErpDatabase erp;
    HostOptions options;
    options.databasePath = erp.path();
    options.libraryPath = VESKA_BINARY_DIR "/bin/libfluxocaixa.so";
    HostSession session(options);
    session.open();
    HostWindow host(session, false);
    host.show();
    auto* menuItem = host.findChild<QAction*>("actionFluxoCaixa");
    ASSERT_NE(menuItem, nullptr);
    // Qt gives the top-level widgets in no promised order, so the loop below finds each new window
    // by what was not there before.
    const auto openWindows = [] {
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible())
                windows << w;
        return windows;
    };
    QList<QWidget*> opened;
    for (int i = 0; i < 3; ++i) {
        menuItem->trigger();
        // Lets pending show and move events run before the frames are measured.
        QApplication::processEvents();
        for (QWidget* w : openWindows())
            if (!opened.contains(w))
                opened << w;
    }
    // Fatal, because the checks below index the list.
    ASSERT_EQ(opened.size(), 3);
    const QRect available = opened[0]->screen()->availableGeometry();
    // A step of a title bar's height, down and right.
    const int step = opened[1]->frameGeometry().left() - opened[0]->frameGeometry().left();
    EXPECT_GE(step, 20);
    // The top left corner that centres the first frame in the screen area free of panels.
    const QPoint centred = available.center() - QPoint(opened[0]->frameGeometry().width() / 2,
                                                       opened[0]->frameGeometry().height() / 2);
    EXPECT_EQ(opened[0]->frameGeometry().topLeft(), centred);
    EXPECT_EQ(opened[1]->frameGeometry().topLeft(), centred + QPoint(step, step));
    EXPECT_EQ(opened[2]->frameGeometry().topLeft(), centred + QPoint(2 * step, 2 * step));
    for (QWidget* w : opened)
        EXPECT_TRUE(available.contains(w->frameGeometry())) << "on the screen";

    // The second one closed, the next one comes where it was.
    opened[1]->close();
    menuItem->trigger();
    QApplication::processEvents();
    QWidget* fourth = nullptr;
    for (QWidget* w : openWindows())
        if (!opened.contains(w))
            fourth = w;
    ASSERT_NE(fourth, nullptr);
    // The freed second place, one step from the centre, and not a fourth place three steps away.
    EXPECT_EQ(fourth->frameGeometry().topLeft(), centred + QPoint(step, step));
    for (QWidget* w : openWindows())
        w->close();
    session.close();
}

TEST(HostStandIn, AMissingDatabaseIsReportedClearly) {
    HostOptions options;
    options.databasePath = "/nao/existe/erp.db";
    HostSession session(options);
    // Caught by hand because the message is checked too; reaching the line after open is itself a
    // failure.
    try {
        session.open();
        ADD_FAILURE() << "opened";
    } catch (const veska::Error& e) {
        EXPECT_TRUE(e.message().contains("/nao/existe/erp.db"));
        EXPECT_TRUE(e.message().contains("scripts/demo"));
    }
    // A failed open must not leave the session half open.
    EXPECT_FALSE(session.isOpen());
}

// A --db that is no file is told by what it is, and never opened: a FIFO
// would block the first read.
TEST(HostStandIn, ADatabasePathThatIsNoFileSaysWhatItIs) {
    // Deletes the folder and the FIFO in it when the test ends.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fila.db");
    // Fatal, since without the FIFO its case would only test a missing path.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* what;
    };
    const Case cases[] = {
        {dir.path(), "é uma pasta"},
        {fifo, "é um FIFO (pipe)"},
        {"/dev/null", "é um dispositivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        HostOptions options;
        options.databasePath = c.path;
        HostSession session(options);
        try {
            session.open();
            ADD_FAILURE() << "opened";
        } catch (const veska::Error& e) {
            // The full phrase must appear, for example "/dev/null não é um arquivo: é um
            // dispositivo".
            EXPECT_TRUE(e.message().contains(c.path + " não é um arquivo: " + c.what))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains('\n')) << "one line";
        }
        EXPECT_FALSE(session.isOpen());
    }
}

} // namespace
