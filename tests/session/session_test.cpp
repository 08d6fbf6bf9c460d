// The data module and the shared database operations on an ERP stand-in.
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/sql/sqlitesession.h"
#include "session/datamodule.h"
#include "session/installationsettings.h"
#include "session/shareddb.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/errorof.h"
#include "tests/support/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using veska::app::Application;
using veska::data::Query;
using veska::session::EmpresaAtual;
using veska::session::GravaClausulaIn;
using veska::session::LimpaClausulaIn;
using veska::session::NomeEmpresa;
using veska::session::TDataModule_Library;
using veska::session::Variant;

using veska::test::errorOf;
using veska::test::recordMessageBoxes;
namespace {

// The library's Data_Base over a fresh ERP database, as after DBSync.
class SharedOperationsTest : public ::testing::Test {
protected:
    // The quotes make "veska_fis.empresa" a single table name with a dot in it. The two company
    // names mix case and accents on purpose, since the test of NomeEmpresa depends on which
    // letters change.
    void SetUp() override {
        erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values "
                 "(1, 'Frigorífico São João'), (7, 'agro ávila ltda')");
        db = erp.component("Data_Base");
    }
    // Reads the table back as "chave|numero|data|caracter", with nothing between the bars for a
    // column without a value. Ordering by rowid gives the order of insertion, so tests can compare
    // whole lists.
    QStringList clausulaRows() {
        Query q;
        q.setSql("select chave, numero, data, caracter from veska.clausula_in order by rowid");
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << QStringList{q.field(0).asString(), q.field(1).asString(),
                                q.field(2).displayText(), q.field(3).asString()}
                        .join('|');
        return rows;
    }
    // Declared before db, so it is destroyed after it and the database is still there when the
    // component closes.
    veska::test::ErpDatabase erp;
    std::unique_ptr<veska::data::Database> db;
};

TEST_F(SharedOperationsTest, CurrentCompanyAndCompanyName) {
    EXPECT_EQ(EmpresaAtual(), QVariant(0)); // the package returns NULL until a company is set
    Query set;
    set.setSql("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:e); END;");
    // The number goes in as a float, yet EmpresaAtual() must hand back an int. The check of
    // typeId() below pins that conversion.
    set.paramByName("e").setAsFloat(7);
    set.execSQL();
    EXPECT_EQ(EmpresaAtual().toInt(), 7);
    EXPECT_EQ(EmpresaAtual().typeId(), QMetaType::Int);

    // Only a to z change case; accented letters keep theirs.
    EXPECT_EQ(NomeEmpresa(1), "FRIGORíFICO SãO JOãO");
    EXPECT_EQ(NomeEmpresa(7), "AGRO áVILA LTDA");
    // An unknown code gives an empty name and no error, unlike 0 and negative codes, which give a
    // fixed text.
    EXPECT_EQ(NomeEmpresa(99), "");
    db.reset(); // no Data_Base at all: codes of 0 or less never reach it
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-5), "<Todas>");
}

TEST_F(SharedOperationsTest, ServerClock) {
    const QDateTime fixed(QDate(2026, 12, 15), QTime(9, 30, 15));
    veska::sql::setFixedServerClock(fixed);
    EXPECT_EQ(veska::session::DataHoraServidor(), fixed);
    // The fixed clock is global and would leak into later tests, so a null QDateTime takes it away
    // again. The check above is an EXPECT and not an ASSERT, so this line is reached even when it
    // fails.
    veska::sql::setFixedServerClock(QDateTime());
}

TEST_F(SharedOperationsTest, SelectionKeyWritesByKindOfValue) {
    struct Case {
        const char* name;
        Variant value;
        const char* row; // chave|numero|data|caracter
    };
    // Every kind fills exactly one of the three value columns. Numbers go to numero with a decimal
    // comma, so 1.5 reads back as "2|1,5||". A date prints its time only if it was made with one,
    // and a string is stored as it is, quote and semicolon included.
    const Case cases[] = {
        {"32-bit integer", Variant::integer(15), "2|15||"},
        {"negative small integer", Variant::smallint(-3), "2|-3||"},
        {"byte", Variant::byte(200), "2|200||"},
        {"double with the decimal comma", Variant::real(1.5), "2|1,5||"},
        {"currency", Variant::currency(1234.56), "2|1234,56||"},
        {"date without time", Variant::date(QDate(2024, 3, 5)), "2||05/03/2024|"},
        {"date and time", Variant::dateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 30))),
         "2||05/03/2024 10:30:00|"},
        {"string", Variant::string("ABC'; drop table x --"), "2|||ABC'; drop table x --"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so the row of the previous case must go before the table
        // is compared as a whole.
        LimpaClausulaIn(2);
        GravaClausulaIn(2, c.value);
        EXPECT_EQ(clausulaRows(), QStringList{c.row});
    }
    EXPECT_EQ(Variant::date(QDate(2024, 3, 5)).toText(), "05/03/2024");
    EXPECT_EQ(Variant::integer(15).toText(), "15");
}

TEST_F(SharedOperationsTest, RefusedKindsWriteNothing) {
    // One good row is written first. The comparison at the end then shows both that no refused
    // value added a row and that none removed this one.
    LimpaClausulaIn(2);
    GravaClausulaIn(2, Variant::integer(1));
    // What counts is the kind of the value and not whether it would fit: int64 5 and the word 3
    // are refused although both are small numbers. A default Variant and a null are refused too.
    const Variant refused[] = {Variant::boolean(true),
                               Variant::null(),
                               Variant(),
                               Variant::int64(5),
                               Variant(Variant::Kind::OleStr, "x"),
                               Variant(Variant::Kind::Word, 3)};
    for (const Variant& v : refused)
        EXPECT_EQ(errorOf([&] { GravaClausulaIn(2, v); }), "Tipo de dado inválido!");
    EXPECT_EQ(clausulaRows(), QStringList{"2|1||"});
}

TEST_F(SharedOperationsTest, ClearingTouchesOnlyItsKey) {
    LimpaClausulaIn(2); // a key without rows is no error
    // Two keys are needed here. With rows under key 2 alone, a delete without a condition on the
    // key would pass as well.
    GravaClausulaIn(2, Variant::integer(3));
    GravaClausulaIn(5, Variant::integer(4));
    LimpaClausulaIn(2);
    EXPECT_EQ(clausulaRows(), QStringList{"5|4||"});
}

TEST_F(SharedOperationsTest, AFailedInsertKeepsTheRowsBeforeIt) {
    LimpaClausulaIn(2);
    GravaClausulaIn(2, Variant::integer(3));
    // Text that the database cannot turn into a date fails in the database.
    EXPECT_NE(errorOf([&] { GravaClausulaIn(2, Variant(Variant::Kind::Date, QString("lixo"))); }),
              "");
    EXPECT_EQ(clausulaRows(), QStringList{"2|3||"});
}

// The data module connecting by itself, with the installation's settings.
class DataModuleTest : public ::testing::Test {
protected:
    // Order matters: the companies and the password hash must be in the database, and the settings
    // file written, before a test creates a data module. The file gets the same password as the
    // hash, so connecting succeeds unless a test rewrites it.
    void SetUp() override {
        erp.exec("insert into \"veska_fis.empresa\"(codigo_empresa, razao_social) values "
                 "(1, 'Um'), (12, 'Doze')");
        // The database knows the role's password only as a salted hash.
        erp.exec(QStringLiteral("insert into \"veska.configuracao\"(nome, valor) values "
                                "('senha_funcao_veska_user', '%1')")
                     .arg(erp::rolePasswordSetting(kRolePassword, "sal")));
        writeSettings(kRolePassword);
        // A value left in the environment could stand in the way of the password written to the
        // file above.
        qunsetenv("VESKA_ROLE_PASSWORD");
        // The translation file is looked up beside the executable, so this points the lookup at
        // the temporary directory.
        Application::instance().setExeName(dir.path() + "/veska-host");
        // Messages are collected in the list instead of being shown, because a modal box would
        // block the test with nobody there to close it.
        recordMessageBoxes(messages);
    }
    void TearDown() override {
        // Environment and Application belong to the whole process. googletest calls TearDown()
        // even after a failed assertion, so the next test does not inherit these values. The
        // message handler must go as well, since the list it fills dies with the fixture.
        for (const char* v : {"VESKA_SETTINGS", "VESKA_SERVER_NAME", "VESKA_USER_NAME",
                              "VESKA_ROLE_PASSWORD", "VESKA_PASSWORD", "VESKA_ERP_ROUTINES"})
            qunsetenv(v);
        Application::instance().messageBoxHandler = nullptr;
        Application::instance().setExeName(QString());
    }
    // Writes the settings and points VESKA_SETTINGS at them. It may be called again to replace the
    // file, because Truncate drops the old contents, but that must happen before the data module
    // connects.
    void writeSettings(const QString& rolePassword) {
        const QString path = dir.path() + "/fluxocaixa.ini";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Database]\nServerName=%1\nUserName=VESKA\nRolePassword=%2\n")
                    .arg(erp.path(), rolePassword)
                    .toUtf8());
        f.close();
        // Loading refuses a file that others can read, so the rights are cut down to the owner
        // whatever the umask gave.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        qputenv("VESKA_SETTINGS", path.toUtf8());
    }
    static constexpr const char* kRolePassword = "SENHA29CARACTERESMAIUSCULAS01";
    veska::test::ErpDatabase erp;
    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(DataModuleTest, AfterConnectSetsRoleLanguageAndCompany) {
    struct Case {
        const char* name;
        const char* defaultCompany; // nullptr: no such line
        int expected;
    };
    const Case cases[] = {{"missing", nullptr, 1},
                          {"twelve", "12", 12},
                          {"empty", "", 1},
                          {"not a number", "doze", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDataModule_Library dm;
        // Any company line among the design-time parameters is removed first, so the case alone
        // decides. A null adds no line at all, while an empty string adds "DEFAULT COMPANY="
        // without a value. Both must fall back to company 1, as must text that is no number.
        QStringList params = TDataModule_Library::designTimeParams();
        params.removeIf([](const QString& l) { return l.startsWith("DEFAULT COMPANY"); });
        if (c.defaultCompany)
            params << QStringLiteral("DEFAULT COMPANY=") + c.defaultCompany;
        dm.Database1->setParams(params);
        // This first query makes the module connect, and the statements that run after connecting
        // have set the company by the time the answer comes. For "12" the result is therefore 12,
        // one of the two companies inserted in SetUp().
        EXPECT_EQ(EmpresaAtual().toInt(), c.expected);
        EXPECT_TRUE(dm.Database1->ownsHandle());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(DataModuleTest, AWrongRolePasswordStopsTheStatementsAfterIt) {
    writeSettings("OUTRASENHA");
    TDataModule_Library dm;
    // Creating the module raises nothing. The error appears at the first query, which opens the
    // connection and runs the statements that follow it.
    const QString error = errorOf([] { EmpresaAtual(); });
    EXPECT_TRUE(error.contains("ORA-01979")) << error.toStdString();
    EXPECT_FALSE(error.contains("OUTRASENHA")) << "the password must not be shown";
    EXPECT_TRUE(dm.Database1->connected()); // the connection itself stays open
    // The second call finds the connection already open, so the failing statements do not run
    // again and it succeeds. It returns 0, the value for no company set.
    EXPECT_EQ(EmpresaAtual().toInt(), 0);   // SET_EMPRESA never ran
}

// Without a host the library's own connection to a SQLite file has the ERP's
// routines only from the ERP side's extension.
TEST_F(DataModuleTest, ConnectingAloneLoadsTheErpRoutinesExtension) {
    // The test support gives the routines to every connection through this hook. With the hook in
    // place the test would pass even if the extension were not loaded.
    veska::data::Database::unregisterConnectionHook("erp-routines");
    // The hook is shared by the whole process. The guard puts it back on every way out of the
    // test, including an early return from a failed assertion.
    const auto restore = qScopeGuard([] { veska::test::installErpRoutinesOnEveryConnection(); });
    {
        TDataModule_Library dm; // the extension beside the library (build/bin)
        EXPECT_EQ(EmpresaAtual().toInt(), 1) << "the after-connect statements need the routines";
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    // The first module is gone by now, so the second one connects afresh and reads this path. The
    // file does not exist, and the error has to name it so that an installer can see what is
    // missing.
    qputenv("VESKA_ERP_ROUTINES", dir.filePath("nenhuma.so").toUtf8());
    TDataModule_Library dm;
    const QString error = errorOf([] { EmpresaAtual(); });
    EXPECT_TRUE(error.contains("nenhuma.so")) << error.toStdString();
    qunsetenv("VESKA_ERP_ROUTINES");
}

TEST_F(DataModuleTest, LocalizerFileBesideTheExecutable) {
    {
        // The file is looked for while the module is being created, which is why each state of the
        // file gets a new module in a scope of its own.
        TDataModule_Library dm; // no file: no error, inactive
        EXPECT_FALSE(dm.cxLocalizer.isActive());
    }
    const QString path = dir.path() + "/traducaodevexpress.ini";
    {
        // Leaving the block closes the file and flushes it, so the module created next reads the
        // whole text.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Portuguese]\nDateToday=Hoje\n");
    }
    {
        TDataModule_Library dm; // one language: that one
        EXPECT_TRUE(dm.cxLocalizer.isActive());
        EXPECT_EQ(dm.cxLocalizer.text("DateToday", "Today"), "Hoje");
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The explicit length is needed because the first byte is zero. Taken as a C string, the
        // data would be empty and the file would not be broken at all.
        f.write(QByteArray("\x00\x01\x02binario", 10));
    }
    TDataModule_Library dm; // broken: reported, module created anyway
    EXPECT_FALSE(dm.cxLocalizer.isActive());
    // Exactly one recorded message, so the failure is reported but not repeated, and creating the
    // module still goes through.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_NE(dm.Database1, nullptr);
}

// The message boxes the library shows, read on the screen in the session's
// language: a Spanish or English user never meets Qt's own button texts.
TEST(MessageBoxCaptions, EveryBoxSpeaksTheSessionsLanguage) {
    struct Case {
        const char* name;
        int language;
        std::vector<veska::app::MessageButton> buttons;
        veska::app::MessageIcon icon;
        QString caption;
        QStringList shownButtons;
        QString shownTitle;
    };
    using veska::app::MessageIcon;
    // An empty caption asks for a title chosen by icon and language, such as "Advertencia" for a
    // Spanish warning. A caption given by the caller must come out untouched.
    const Case cases[] = {
        {"Spanish question",
         2,
         {veska::app::Yes, veska::app::No, veska::app::Cancel},
         MessageIcon::Question,
         {},
         {"&Sí", "&No", "Cancelar"},
         "Confirmar"},
        {"Spanish warning", 2, {veska::app::Ok}, MessageIcon::Warning, {}, {"OK"}, "Advertencia"},
        {"English retry",
         3,
         {veska::app::Abort, veska::app::Retry, veska::app::Ignore},
         MessageIcon::Error,
         {},
         {"&Abort", "&Retry", "&Ignore"},
         "Error"},
        {"a title of its own stays",
         2,
         {veska::app::Ok},
         MessageIcon::Information,
         ".:: Processo Concluído ::.",
         {"OK"},
         ".:: Processo Concluído ::."},
        {"Portuguese keeps the designed texts",
         1,
         {veska::app::Yes, veska::app::No},
         MessageIcon::Question,
         {},
         {"&Yes", "&No"},
         "Confirm"},
    };
    // One module serves all cases. Switching its active language must be enough to change the next
    // box, without creating the module again.
    TDataModule_Library dm;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm.siLangDispatcher_Main->setActiveLanguage(c.language);
        QStringList shownButtons;
        QString shownTitle;
        // messageBox() blocks in its own event loop, so the timer is set beforehand and fires
        // while the box is open. It reads the texts and then closes the box, without which the
        // call below would not return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda leaves only the lambda. The test then goes on with an
            // empty list and title, and the comparisons below fail too.
            ASSERT_NE(box, nullptr);
            shownTitle = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                shownButtons << b->text();
            box->done(QMessageBox::Cancel);
        });
        Application::instance().messageBox("Continuar?", c.caption, c.buttons, c.icon);
        // The order of buttons depends on the platform's style, so both lists are sorted and only
        // the texts are compared.
        std::sort(shownButtons.begin(), shownButtons.end());
        QStringList expected = c.shownButtons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shownButtons, expected);
        EXPECT_EQ(shownTitle, c.caption.isEmpty() ? c.shownTitle : c.caption);
    }
}

TEST(InstallationSettings, FileReadableByOthersIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/fluxocaixa.ini";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Database]\nServerName=/srv/erp.db\nUserName=ana\nPassword=segredo\n");
    }
    qputenv("VESKA_SETTINGS", path.toUtf8());
    // ReadOther alone is enough for the refusal. The message must tell the user the remedy, "chmod
    // 600", without repeating the password that stands in the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString error = errorOf([] { veska::session::InstallationSettings::load(); });
    EXPECT_TRUE(error.contains("chmod 600")) << error.toStdString();
    EXPECT_FALSE(error.contains("segredo"));

    // Same file, same contents: only the rights change, so the earlier refusal can have had no
    // other cause.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("VESKA_USER_NAME", "bruno");
    const auto s = veska::session::InstallationSettings::load();
    EXPECT_EQ(s.serverName, "/srv/erp.db");
    EXPECT_EQ(s.userName, "bruno"); // the environment wins
    EXPECT_EQ(s.password, "segredo");
    // There is no fixture here to clean up, so the test removes its own variables from the
    // process.
    qunsetenv("VESKA_USER_NAME");
    qunsetenv("VESKA_SETTINGS");
}

// The bounds on a server's answers: defaults, the file, the environment over
// the file, and a clear error for a value that is no number of seconds.
TEST(InstallationSettings, BoundsInSecondsWithDefaults) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/fluxocaixa.ini";
    struct Case {
        const char* name;
        const char* file; // the [Database] lines
        const char* connectEnv;
        const char* runEnv;
        int connect, run;
        const char* error;
    };
    // A non-empty error text selects the failing branch, and the two numbers of such a case are
    // not looked at. The third case gives 7 and 90 because the environment beats the 45 in the
    // file. Zero seconds counts as invalid and does not mean "no limit".
    const Case cases[] = {
        {"no file, no environment: the defaults", nullptr, nullptr, nullptr, 10, 600, ""},
        {"from the file", "ConnectTimeout=3\nRunTimeout=45\n", nullptr, nullptr, 3, 45, ""},
        {"the environment over the file", "RunTimeout=45\n", "7", "90", 7, 90, ""},
        {"zero seconds", nullptr, nullptr, "0", 0, 0, "VESKA_RUN_TIMEOUT"},
        {"not a number", "ConnectTimeout=dez\n", nullptr, nullptr, 0, 0, "ConnectTimeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a case that has no file would read the one written by the case before it.
        QFile::remove(path);
        if (c.file) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[Database]\n") + c.file);
            f.close();
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        // The variable is set even when the case has no file. A path to a missing file must then
        // lead to the defaults of 10 and 600 seconds and not to an error.
        qputenv("VESKA_SETTINGS", path.toUtf8());
        // A null has to unset the variable, because a value from the previous case would otherwise
        // remain and override the file.
        const auto setOrUnset = [](const char* name, const char* value) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        };
        setOrUnset("VESKA_CONNECT_TIMEOUT", c.connectEnv);
        setOrUnset("VESKA_RUN_TIMEOUT", c.runEnv);
        if (*c.error) {
            const QString error = errorOf([] { veska::session::InstallationSettings::load(); });
            // The message names the place the bad value came from, either the environment variable
            // or the key in the file, so the user knows which one to correct.
            EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
            EXPECT_TRUE(error.contains("segundos")) << error.toStdString();
        } else {
            const auto s = veska::session::InstallationSettings::load();
            EXPECT_EQ(s.connectTimeout, c.connect);
            EXPECT_EQ(s.runTimeout, c.run);
        }
    }
    qunsetenv("VESKA_CONNECT_TIMEOUT");
    qunsetenv("VESKA_RUN_TIMEOUT");
    qunsetenv("VESKA_SETTINGS");
}

} // namespace
