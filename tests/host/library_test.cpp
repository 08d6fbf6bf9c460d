// The library as the host sees it: loaded with dlopen, driven through its three
// exports. Each test needs a process of its own (ctest runs them so), since
// loading, DBSync and LibExit change process-wide state.
#include "host/fluxocaixa.h"
#include "platform/app/application.h"
#include "platform/data/displayformat.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/i18n/languagedispatcher.h"
#include "platform/sql/sqlitesession.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/hostsessionrows.h"
#include "tests/support/loadedlibrary.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using veska::app::Application;
using veska::data::Query;

using veska::test::addHostSessionRow;
using veska::test::hostSessionRows;

namespace {

int gTestsInThisProcess = 0;

class LibraryTest : public veska::test::LoadedLibraryTest {
protected:
    void SetUp() override {
        if (++gTestsInThisProcess > 1)
            GTEST_SKIP() << "needs a process of its own: run it through ctest";
        erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values "
                 "(1, 'Frigorífico Modelo'), (5, 'Agropecuária Serra Azul')");
        LoadedLibraryTest::SetUp();
    }

    void hostExec(const QString& oracleSql) {
        Query q;
        q.setDatabaseName("VESKA_HOST");
        q.setSql(oracleSql);
        q.execSQL();
    }

    static QStringList ownedNames() {
        QStringList names;
        for (QObject* o : Application::instance().ownedObjects())
            names << o->objectName();
        return names;
    }
    static int activeLanguage() {
        for (QObject* o : Application::instance().ownedObjects())
            if (auto* d = o->findChild<veska::i18n::LanguageDispatcher*>("siLangDispatcher_Main"))
                return d->activeLanguage();
        return -1;
    }
    static QWidget* reportWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible())
                return w;
        return nullptr;
    }
};

TEST_F(LibraryTest, LoadCreatesTheGlobalObjectsInOrderAndSetsTheDateFormat) {
    EXPECT_EQ(ownedNames(),
              (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                           "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"}));
    for (QObject* o : Application::instance().ownedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        }
    }
    // Before any export: two-digit day and month, four-digit year, in that order.
    EXPECT_EQ(veska::data::shortDateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(veska::data::formatDateTime(QDateTime(QDate(2024, 3, 5), QTime()),
                                          veska::data::shortDateFormat(), QLocale()),
              "05/03/2024");
    ASSERT_NE(dataBase(), nullptr);
    EXPECT_FALSE(dataBase()->connected()); // nothing touches the database at load
    EXPECT_EQ(activeLanguage(), 1);
}

TEST_F(LibraryTest, LibExitWithoutDBSyncReleasesWithoutDatabaseWork) {
    libExit();
    EXPECT_EQ(ownedNames(), QStringList{"F_PesquisaGlobal5Report"});
    EXPECT_EQ(dataBase(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    // A call after LibExit does nothing.
    openReport(0, 1);
    EXPECT_EQ(reportWindow(), nullptr);
}

TEST_F(LibraryTest, DBSyncTakesTheHostParametersAndLanguage) {
    addHostSessionRow("OUTRO", "fica", 0);
    struct Case {
        const char* name;
        std::vector<std::tuple<QString, QString, int>> rows;
        QStringList expectedParams;
        int expectedLanguage;
    };
    const Case cases[] = {
        {"no rows of interest", {}, {}, 1},
        {"language and user in n_value order",
         {{"*BDE*USER NAME", "ana", 2}, {"*BDE*LANGUAGE", "3", 1}},
         {"LANGUAGE=3", "USER NAME=ana"},
         3},
        {"language that is not a number",
         {{"*BDE*LANGUAGE", "Espanhol", 1}},
         {"LANGUAGE=Espanhol"},
         1},
        {"the lower n_value wins a repeated name",
         {{"*BDE*LANGUAGE", "2", 1}, {"*BDE*LANGUAGE", "3", 2}},
         {"LANGUAGE=2", "LANGUAGE=3"},
         2},
        {"lower-case name", {{"*BDE*language", "3", 1}}, {"language=3"}, 3},
        {"marker inside the name", {{"*BDE*A*BDE*B", "x", 1}}, {"AB=x"}, 1},
        {"value with equals signs",
         {{"*BDE*LANGUAGE", "2", 1}, {"*BDE*URL", "a=b=c", 2}},
         {"LANGUAGE=2", "URL=a=b=c"},
         2},
        {"NULL value", {{"*BDE*SERVER NAME", QString(), 1}}, {"SERVER NAME="}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value, order] : c.rows)
            addHostSessionRow(name, value, order);
        sync();
        ASSERT_NE(dataBase(), nullptr);
        EXPECT_EQ(dataBase()->params(), c.expectedParams);
        EXPECT_EQ(activeLanguage(), c.expectedLanguage);
        EXPECT_EQ(dataBase()->handle(), host->handle());
        EXPECT_EQ(hostSessionRows(), 1); // the rows of interest are consumed, the other stays
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

TEST_F(LibraryTest, AfterDBSyncTheLibraryRunsInTheHostSession) {
    hostExec("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(5); END;");
    addHostSessionRow("*BDE*DEFAULT COMPANY", "1", 1);
    sync();
    // The host's company, not the DEFAULT COMPANY an own connection would set.
    Query q;
    q.setSql("select VESKA.PKG_VESKA.Get_Empresa EMPRESA from dual");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 5);
    // A repeated DBSync without new rows leaves an empty list and language 1.
    sync();
    EXPECT_TRUE(dataBase()->params().isEmpty());
    EXPECT_EQ(activeLanguage(), 1);
    EXPECT_TRUE(host->connected());
}

TEST_F(LibraryTest, ModalCallChecksTheServerClock) {
    sync();
    const QDateTime local(QDate(2026, 12, 15), QTime(10, 0, 0));
    Application::instance().clockHandler = [&] { return local; };
    struct Case {
        const char* name;
        qint64 serverMinusLocalSecs;
        bool shown;
    };
    const Case cases[] = {
        {"exactly three hours ahead", 3 * 3600, true},
        {"exactly three hours behind", -3 * 3600, true},
        {"three hours and a second ahead", 3 * 3600 + 1, false},
        {"three hours and a second behind", -3 * 3600 - 1, false},
        {"same time", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        veska::sql::setFixedServerClock(local.addSecs(c.serverMinusLocalSecs));
        QString seenTitle;
        // A refused call shows no window; the timer then stops with the test.
        auto closer = veska::test::whenModalShows([&](QWidget* modal) {
            seenTitle = modal->windowTitle();
            modal->close();
        });
        openReport(0, 1);
        EXPECT_EQ(seenTitle == "Relatório Fluxo de Caixa", c.shown);
        if (c.shown) {
            EXPECT_TRUE(messages.isEmpty());
        } else {
            EXPECT_EQ(messages,
                      QStringList{"Data/hora do servidor é muito diferente do computador local."});
        }
        // The modal call destroys its form either way.
        EXPECT_FALSE(ownedNames().contains("F_RFluxoCaixaDorvel"));
    }
    veska::sql::setFixedServerClock(QDateTime());
}

TEST_F(LibraryTest, ModelessCallsOpenIndependentWindowsWhateverTheClock) {
    sync();
    veska::sql::setFixedServerClock(QDateTime::currentDateTime().addSecs(10 * 3600));
    openReport(0, 0);
    openReport(0, 0);
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible())
            windows << w;
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(messages.isEmpty());
    windows[1]->close();
    EXPECT_FALSE(windows[1]->isVisible());
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(ownedNames().count("F_RFluxoCaixaDorvel"), 2); // hidden, not destroyed
    veska::sql::setFixedServerClock(QDateTime());
}

TEST_F(LibraryTest, AnErrorInsideAnExportReachesTheErrorHandlingNotTheCaller) {
    // No DBSync and no installation settings: the clock read cannot connect.
    openReport(0, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("SERVER NAME")) << messages[0].toStdString();
    // The form created before the failing read stays with the application object.
    EXPECT_EQ(ownedNames().count("F_RFluxoCaixaDorvel"), 1);
    EXPECT_EQ(reportWindow(), nullptr);
}

// The host closes its database after DBSync: the library's component loses
// the handle it rode on, and every export refuses with a clear error instead
// of running on the freed connection (or connecting as someone else).
TEST_F(LibraryTest, AHandleTheHostClosedIsRefusedNotUsed) {
    sync();
    const uintptr_t word = reinterpret_cast<uintptr_t>(host->handle());
    host->close();
    EXPECT_TRUE(dataBase()->handleLost());
    EXPECT_FALSE(dataBase()->connected());

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* expected;
    };
    const Case cases[] = {
        {"the report, whose first step reads the server clock", [&] { openReport(0, 1); },
         "has been closed by its owner"},
        {"DBSync with the word of the closed handle", [&] { dbSync(0, word, 0); },
         "Database handle is not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // After DBSync an error reaches the error dialog: what it shows and
        // the technical details it copies count as one message.
        QGuiApplication::clipboard()->clear();
        auto closer = veska::test::whenModalShows([this](QWidget* dialog) {
            QStringList texts;
            for (const QPlainTextEdit* e : dialog->findChildren<QPlainTextEdit*>())
                texts << e->toPlainText();
            if (auto* copy = dialog->findChild<QAction*>("Copiarinformaestcnicas1")) {
                copy->trigger();
                texts << QGuiApplication::clipboard()->text();
            }
            messages << texts.join(u'\n');
            dialog->close();
        });
        c.call();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.expected))) << messages[0].toStdString();
        EXPECT_EQ(reportWindow(), nullptr);
    }

    // An open handle handed over again is taken as before.
    host->open();
    messages.clear();
    sync();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(dataBase()->handleLost());
    Query q;
    q.setSql("select 1 um from dual");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST_F(LibraryTest, OnlyTheThreeExportsAreVisible) {
    EXPECT_EQ(dlsym(library, "_ZN5veska4host5dbSyncEPv"), nullptr);
    EXPECT_EQ(dlsym(library, "F_Erro"), nullptr);
}

// Two copies of the library in one process (loaded from two paths), loaded
// and unloaded in any order: the copy in use works, the other refuses its
// exports with a line on stderr until the first is unloaded, and nothing
// crashes. Each row starts with no copy loaded.
TEST_F(LibraryTest, TwoCopiesInAnyOrderWorkOrRefuseCleanly) {
    ASSERT_EQ(dlclose(library), 0);
    library = nullptr;
    const QString second = VESKA_BINARY_DIR "/bin/libfluxocaixa-second-copy.so";
    QFile::remove(second);
    ASSERT_TRUE(QFile::copy(VESKA_BINARY_DIR "/bin/libfluxocaixa.so", second));
    const auto cleanUp = qScopeGuard([&] { QFile::remove(second); });
    struct Copy {
        void* handle = nullptr;
        int windows = 0; // opened through this copy
        DBSyncFn sync = nullptr;
        Ex_F_RFluxoCaixaDorvelFn open = nullptr;
        LibExitFn exit = nullptr;
    };
    // Steps: "+A" load A, "-A" unload A, "oA" sync and open a window with A
    // (expecting it to work), "rA" the same expecting a refusal, "xA" LibExit.
    struct Case {
        const char* name;
        QStringList steps;
    };
    const Case cases[] = {
        {"second unloaded after the first ended", {"+A", "+B", "oA", "xA", "-A", "oB", "-B"}},
        {"second refused while the first is in use", {"+A", "+B", "rB", "oA", "-B", "oA", "-A"}},
        {"first unloaded before the second is used", {"+A", "oA", "+B", "-A", "oB", "xB", "-B"}},
        {"loaded the other way round", {"+B", "+A", "rA", "oB", "-B", "oA", "-A"}},
        {"both unloaded without use", {"+A", "+B", "-A", "-B"}},
    };
    const auto visibleWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->windowTitle() == "Relatório Fluxo de Caixa" && w->isVisible();
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<QChar, Copy> copies;
        const auto windowsOfLoadedCopies = [&] {
            int n = 0;
            for (const auto& [name, copy] : copies)
                n += copy.windows;
            return n;
        };
        for (const QString& step : c.steps) {
            SCOPED_TRACE(step.toStdString());
            const QChar which = step[1];
            Copy& copy = copies[which];
            const QByteArray path = which == u'A'
                                        ? QByteArray(VESKA_BINARY_DIR "/bin/libfluxocaixa.so")
                                        : QFile::encodeName(second);
            switch (step[0].toLatin1()) {
            case '+':
                copy.handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
                ASSERT_NE(copy.handle, nullptr) << dlerror();
                copy.sync = reinterpret_cast<DBSyncFn>(dlsym(copy.handle, "DBSync"));
                copy.open = reinterpret_cast<Ex_F_RFluxoCaixaDorvelFn>(
                    dlsym(copy.handle, "Ex_F_RFluxoCaixaDorvel"));
                copy.exit = reinterpret_cast<LibExitFn>(dlsym(copy.handle, "LibExit"));
                break;
            case '-':
                ASSERT_EQ(dlclose(copy.handle), 0);
                copy = {};
                EXPECT_EQ(visibleWindows(), windowsOfLoadedCopies())
                    << "windows go with their library, and only with it";
                break;
            case 'o':
            case 'r': {
                const int before = visibleWindows();
                copy.sync(0, reinterpret_cast<uintptr_t>(host->handle()), 0);
                copy.open(0, 0);
                const int opened = step[0] == u'o' ? 1 : 0;
                EXPECT_EQ(visibleWindows(), before + opened);
                copy.windows += opened;
                break;
            }
            case 'x':
                copy.exit();
                break;
            default:
                FAIL() << "unknown step";
            }
        }
        EXPECT_FALSE(Application::isClaimed()) << "every copy unloaded lets the object go";
    }
}

// The library carries none of the ERP's side: the host owns the database and
// its routines; a SQLite database opened by the library itself gets them
// from the ERP's extension at run time.
TEST(LibraryLinks, NeitherTheErpStandInNorTheDemoNorLibpq) {
    QProcess ldd;
    ldd.start("ldd", {VESKA_BINARY_DIR "/bin/libfluxocaixa.so"});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains("libveska_data.so")) << libraries.toStdString();
    for (const char* absent : {"libveska_erp", "libpq"})
        EXPECT_FALSE(libraries.contains(absent)) << absent << "\n" << libraries.toStdString();
}

} // namespace
