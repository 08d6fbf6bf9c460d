// The host stand-in end to end: the ERP database opened, the library loaded and
// synchronised, the report window opened from the host's window.
#include "erp/host/hostsession.h"
#include "erp/host/hostwindow.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using veska::host::HostOptions;
using veska::host::HostSession;
using veska::host::HostWindow;

namespace {

QWidget* visibleReportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible())
            return w;
    return nullptr;
}

TEST(HostStandIn, OpensTheReportWindowFromItsButton) {
    veska::test::ErpDatabase erp;
    erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values (5, 'Cinco')");
    HostOptions options;
    options.databasePath = erp.path();
    options.language = 3;
    options.company = 5;
    options.libraryPath = VESKA_BINARY_DIR "/bin/libfluxocaixa.so";
    HostSession session(options);
    session.open();

    // The library took the host's rows and rides on the host's connection.
    auto* dataBase = veska::data::Session::defaultSession().findDatabase("Data_Base");
    ASSERT_NE(dataBase, nullptr);
    EXPECT_EQ(dataBase->handle(), session.database().handle());
    EXPECT_EQ(dataBase->paramValue("LANGUAGE"), "3");
    EXPECT_EQ(dataBase->paramValue("DEFAULT COMPANY"), "5");
    veska::data::Query rows;
    rows.setDatabaseName("VESKA_ERP");
    rows.setSql("select count(*) from veska.veska_session where name like '*BDE*%'");
    rows.open();
    EXPECT_EQ(rows.field(0).asInteger(), 0);

    HostWindow modeless(session, false);
    modeless.show();
    QTest::mouseClick(modeless.findChild<QPushButton*>("btnFluxoCaixa"), Qt::LeftButton);
    QWidget* report = visibleReportWindow();
    ASSERT_NE(report, nullptr);
    report->close();

    HostWindow modal(session, true);
    QString seen;
    auto closer = veska::test::whenModalShows([&](QWidget* w) {
        seen = w->windowTitle();
        w->close();
    });
    QTest::mouseClick(modal.findChild<QPushButton*>("btnFluxoCaixa"), Qt::LeftButton);
    EXPECT_EQ(seen, "Relatório Fluxo de Caixa");
    session.close();
    EXPECT_FALSE(session.isOpen());
}

TEST(HostStandIn, AMissingDatabaseIsReportedClearly) {
    HostOptions options;
    options.databasePath = "/nao/existe/erp.db";
    HostSession session(options);
    try {
        session.open();
        ADD_FAILURE() << "opened";
    } catch (const veska::Error& e) {
        EXPECT_TRUE(e.message().contains("/nao/existe/erp.db"));
        EXPECT_TRUE(e.message().contains("scripts/demo"));
    }
    EXPECT_FALSE(session.isOpen());
}

// A --db that is no file is told by what it is, and never opened: a FIFO
// would block the first read.
TEST(HostStandIn, ADatabasePathThatIsNoFileSaysWhatItIs) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fila.db");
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
            EXPECT_TRUE(e.message().contains(c.path + " não é um arquivo: " + c.what))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains('\n')) << "one line";
        }
        EXPECT_FALSE(session.isOpen());
    }
}

} // namespace
