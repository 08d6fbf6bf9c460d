// The cash-flow window when its database goes away under it: a PostgreSQL
// connection terminated by the server (pg_terminate_backend from another
// connection), a SQLite file damaged under an open connection. Every attempt
// ends in the error dialog, with a message in the session's language that
// says what happened and what to do, the engine's own text under the copied
// technical information, never an empty dialog and never the platform's box;
// once the host's connection is made again, the next action works.
#include "cashflow/rfluxocaixadorvel.h"
#include "errors/erro.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/devices.h"
#include "platform/report/language.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/errors/errortestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modal.h"
#include "tests/support/pdfpreview.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace veska::test;
using veska::app::Application;
using veska::i18n::Failure;

namespace {

// What the error dialog showed and copied for one attempt.
struct Shown {
    QString memo;
    QString clipboard;
    bool visible = false;
};

class LostDatabase : public EngineTest {
protected:
    void SetUpOnEngine() override {
        erp = std::make_unique<CashFlowFixture>();
        erp->exec(scenario::receivableAndPayable());
        setCurrentCompany(1);
        auto& app = Application::instance();
        app.clockHandler = [] { return QDateTime(march(4), QTime(9, 0)); };
        recordMessageBoxes(boxes);
        F_Erro = new TF_Erro;
        app.onException = [](QObject* sender, const std::exception& e) {
            F_Erro->Translate(sender, e);
        };
        veska::forms::setPreviewWindowFactory(
            // The report goes to a file no one reads: the tests are about what
            // happens before it shows.
            [this] { return std::make_unique<PdfPreview>(QString(), &previews); });
        Application::guard(nullptr, [this] {
            form = std::make_unique<TF_RFluxoCaixaDorvel>();
            form->show();
            QApplication::setActiveWindow(form.get());
        });
        ASSERT_TRUE(form);
        ASSERT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    }
    void TearDown() override {
        form.reset();
        auto& app = Application::instance();
        app.onException = nullptr;
        app.messageBoxHandler = nullptr;
        app.clockHandler = nullptr;
        veska::forms::setPreviewWindowFactory(nullptr);
        veska::report::setActiveLanguage(veska::i18n::Language::Portuguese);
        delete F_Erro;
        processDeferredDeletes();
        erp.reset();
        EngineTest::TearDown();
    }

    // Clicks Visualiza; when the error dialog shows, copies its technical
    // information as the popup item does and closes it with OK.
    Shown clickVisualiza() {
        Shown shown;
        QGuiApplication::clipboard()->clear();
        auto closer = whenModalShows([&](QWidget* w) {
            if (w != F_Erro) {
                w->close();
                return;
            }
            shown.visible = true;
            shown.memo = F_Erro->memoText();
            // For a person to look at.
            F_Erro->grab().save(shotPath(QStringLiteral("lost-database-%1.png").arg(shots++)));
            F_Erro->Copiarinformaestcnicas1->trigger();
            shown.clipboard = QGuiApplication::clipboard()->text();
            QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton);
        });
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        return shown;
    }

    // The server ends every connection to the test's database but the
    // administrator's own, as an administrator or a restart would.
    void terminateConnections() {
        // With a timeout the call waits until each connection is gone.
        erp->exec("select pg_terminate_backend(pid, 10000) from pg_stat_activity "
                  "where datname = current_database() and pid <> pg_backend_pid()");
    }

    // Overwrites every page of the file after the first ones with garbage,
    // under the open connection.
    void damageFile() {
        QFile f(erp->path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        for (qint64 at = 4096 * 2; at < size; at += 4096) {
            f.seek(at);
            f.write(QByteArray(4096, '\xA5'));
        }
    }

    std::unique_ptr<CashFlowFixture> erp;
    std::unique_ptr<TF_RFluxoCaixaDorvel> form;
    QStringList boxes;
    int previews = 0;
    int shots = 0;
};

TEST_P(LostDatabase, EveryAttemptEndsInTheErrorDialogInTheSessionsWords) {
    const bool server = GetParam() == veska::sql::Engine::Postgres;
    if (server)
        terminateConnections();
    else
        damageFile();
    const Failure failure = server ? Failure::ConnectionLost : Failure::DatabaseDamaged;

    struct Attempt {
        const char* name;
        veska::i18n::Language language;
    };
    const Attempt attempts[] = {
        {"first attempt, Portuguese", veska::i18n::Language::Portuguese},
        {"second attempt: the same words, not an empty box", veska::i18n::Language::Portuguese},
        {"third attempt in an English session", veska::i18n::Language::English},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        veska::report::setActiveLanguage(a.language);
        const Shown shown = clickVisualiza();
        ASSERT_TRUE(shown.visible) << "no error dialog; boxes: " << boxes.join('\n').toStdString();
        EXPECT_EQ(shown.memo, veska::i18n::failureMessage(failure, a.language));
        // The copy: the words shown, then the engine's own text.
        const QStringList parts = shown.clipboard.split(QStringLiteral("\r\n"));
        ASSERT_GE(parts.size(), 6) << shown.clipboard.toStdString();
        EXPECT_EQ(parts[0], "****** Mensagem Exibida ******");
        EXPECT_EQ(parts[1], shown.memo);
        EXPECT_EQ(parts[3], QStringLiteral("****** Mensagem Técnica ******"));
        const QString technical = shown.clipboard.section(QStringLiteral("Técnica ******\r\n"), 1);
        EXPECT_EQ(technical, F_Erro->sMensagemTecnica + QStringLiteral("\r\n"));
        EXPECT_FALSE(F_Erro->sMensagemTecnica.trimmed().isEmpty());
        EXPECT_EQ(veska::i18n::failureOfText(F_Erro->sMensagemTecnica), failure)
            << F_Erro->sMensagemTecnica.toStdString();
        EXPECT_TRUE(boxes.isEmpty()) << "the platform's box: " << boxes.join('\n').toStdString();
        EXPECT_EQ(previews, 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(form->isVisible() && form->B_Visualiza->isEnabled());
    }
    if (!server)
        return;

    // The connection made again under the same handle, as a host that
    // reconnects its session does: the next Visualiza works.
    veska::data::Database* db =
        veska::data::Session::defaultSession().findDatabase(QStringLiteral("Data_Base"));
    QSqlDatabase connection = db->handle()->connection();
    connection.close();
    ASSERT_TRUE(connection.open()) << connection.lastError().text().toStdString();
    setCurrentCompany(1);
    const Shown again = clickVisualiza();
    EXPECT_FALSE(again.visible) << again.memo.toStdString() << "\n"
                                << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// A SQLite file removed (or renamed) under the open connection is no lost
// database: the connection keeps the file it opened, and the report still
// comes from it, with no error at all.
class LostSqliteFile : public LostDatabase {};

TEST_P(LostSqliteFile, RemovedUnderTheConnectionItStillServesTheReport) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(erp->path() + suffix);
    const Shown shown = clickVisualiza();
    EXPECT_FALSE(shown.visible) << shown.memo.toStdString();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(previews, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LostDatabase, ::testing::ValuesIn(allEngines()), engineName);
INSTANTIATE_TEST_SUITE_P(Engine, LostSqliteFile, ::testing::Values(veska::sql::Engine::Sqlite),
                         engineName);

} // namespace
