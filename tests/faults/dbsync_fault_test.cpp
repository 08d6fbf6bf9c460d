// DBSync's own statements (reading and then deleting the host's session
// rows) failing with each fault of the table, the library loaded as the host
// loads it. The error reaches the error dialog in the database's wording;
// Database1 keeps the host's handle, its previous parameters and the
// language; the host's rows are only consumed by a DBSync that succeeds, and
// the next DBSync works.
#include "platform/app/application.h"
#include "platform/data/faults.h"
#include "platform/data/query.h"
#include "tests/support/hostsessionrows.h"
#include "tests/support/loadedlibrary.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using veska::data::FaultSite;
using veska::data::Query;

using veska::test::addHostSessionRow;
using veska::test::hostSessionRows;

namespace {

class DBSyncFaults : public veska::test::LoadedLibraryTest {
protected:
    void TearDown() override {
        veska::data::setFaultHook(nullptr);
        if (libExit)
            libExit();
    }

    // Runs DBSync; returns what the error dialog showed, if it showed.
    QStringList sync() {
        QStringList shown;
        auto closer = veska::test::whenModalShows([&](QWidget* w) {
            if (auto* memo = w->findChild<QPlainTextEdit*>("Memo1"))
                shown << memo->toPlainText();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Accepted);
        });
        LoadedLibraryTest::sync();
        return shown;
    }
    // What the ERP's error table makes of an error text.
    QString databaseWording(const QString& error) {
        Query q;
        q.setDatabaseName("VESKA_HOST");
        q.setSql("select veska.pkg_erro.mensagem_erro(:1) m from dual");
        q.paramByName("1").setAsString(error);
        q.open();
        return q.field(0).asString();
    }
};

TEST_F(DBSyncFaults, TheSessionRowsStatementsFailWithEachFault) {
    const char* faults[] = {
        "ORA-01031: insufficient privileges",
        "ORA-03113: end-of-file on communication channel",
        "ORA-00001: unique constraint (VESKA.PK_VESKA_SESSION) violated",
        "ORA-00942: table or view does not exist",
        "ORA-01722: invalid number",
    };
    addHostSessionRow("*BDE*LANGUAGE", "2", 1);
    EXPECT_TRUE(sync().isEmpty());
    const QStringList previous = dataBase()->params();
    ASSERT_EQ(previous, QStringList{"LANGUAGE=2"});

    for (const char* which : {"select", "delete"})
        for (const char* fault : faults) {
            SCOPED_TRACE(std::string(which) + ": " + fault);
            addHostSessionRow("*BDE*LANGUAGE", "3", 1);
            const QString message = QString::fromUtf8(fault);
            veska::data::setFaultHook([&](const FaultSite& site) -> std::optional<QString> {
                if (site.kind == FaultSite::Statement &&
                    site.text.contains("veska.veska_session") &&
                    site.text.trimmed().startsWith(QLatin1String(which)))
                    return message;
                return std::nullopt;
            });
            const QStringList shown = sync();
            veska::data::setFaultHook(nullptr);
            EXPECT_EQ(shown, QStringList{databaseWording(message)});
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(dataBase()->handle(), host->handle());
            EXPECT_EQ(dataBase()->params(), previous);
            EXPECT_EQ(hostSessionRows(), 1) << "the host's row stays for the next DBSync";

            // The next DBSync takes the row and consumes it.
            EXPECT_TRUE(sync().isEmpty());
            EXPECT_EQ(dataBase()->params(), QStringList{"LANGUAGE=3"});
            EXPECT_EQ(hostSessionRows(), 0);
            addHostSessionRow("*BDE*LANGUAGE", "2", 1);
            EXPECT_TRUE(sync().isEmpty());
            ASSERT_EQ(dataBase()->params(), previous);
        }
}

} // namespace
