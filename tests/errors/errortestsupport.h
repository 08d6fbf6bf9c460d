#pragma once
// What the error-dialog and inconsistency-list tests share: the library's
// Data_Base over a fresh ERP database with a log of the statements SQLite
// runs, pending inconsistencies, and a watcher that acts on the modal windows
// that appear while a test waits in a modal call.
#include "platform/app/application.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "tests/support/erpdatabase.h"
#include "tests/support/windows.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace veska::test {

// Data_Base on a fresh ERP database (user VESKA), open, with every statement
// SQLite starts on its connection written to `statements`.
class ErpSession {
public:
    ErpSession() {
        erp.exec(QStringLiteral(R"(INSERT INTO "veska_fis.empresa" (codigo_empresa, razao_social)
                                   VALUES (1, 'Frigorífico São João Ltda'), (2, 'Agro Ávila'))"));
        db = erp.component(QStringLiteral("Data_Base"));
        db->open();
        sqlite3_trace_v2(db->handle()->sqliteHandle(), SQLITE_TRACE_STMT, &ErpSession::trace, this);
    }
    ~ErpSession() {
        if (db && db->handle())
            sqlite3_trace_v2(db->handle()->sqliteHandle(), 0, nullptr, nullptr);
    }
    ErpSession(const ErpSession&) = delete;
    ErpSession& operator=(const ErpSession&) = delete;

    // SQLite SQL on a connection of its own.
    void exec(const QString& sqliteSql) const { erp.exec(sqliteSql); }

    // One inconsistency recorded by the online posting for `user`.
    void addPending(const QString& user, int company, const QString& isoDate, int key,
                    const QString& kind, const QString& document, const QString& description) {
        erp.exec(QStringLiteral(R"(INSERT INTO "veska_fis.inconsistencia_pendente"
                   (usuario, codigo_empresa, data, chave, especie, documento, descricao_erro)
                   VALUES ('%1', %2, julianday('%3') - 2415018.5, %4, '%5', '%6', '%7'))")
                     .arg(user)
                     .arg(company)
                     .arg(isoDate)
                     .arg(key)
                     .arg(kind, document, QString(description).replace("'", "''")));
    }

    // A row of the listed table itself, as the record procedure leaves it.
    void addListed(int company, const QString& isoDate, int key, const QString& kind,
                   const QString& document, const QString& description) {
        erp.exec(QStringLiteral(R"(INSERT INTO "veska_fis.inconsistencia_contabilizacao"
                   (codigo_empresa, data, chave, especie, documento, descricao_erro)
                   VALUES (%1, julianday('%2') - 2415018.5, %3, '%4', '%5', '%6'))")
                     .arg(company)
                     .arg(isoDate)
                     .arg(key)
                     .arg(kind, document, QString(description).replace("'", "''")));
    }

    // Reads one number through the library's own connection.
    int count(const QString& oracleSelect) {
        data::Query q;
        q.setSql(oracleSelect);
        q.open();
        return int(q.field(0).asInteger());
    }

    void setCompany(int company) {
        data::Query q;
        q.setSql(QStringLiteral("BEGIN VESKA.PKG_VESKA.SET_EMPRESA(:e); END;"));
        q.paramByName(QStringLiteral("e")).setAsFloat(company);
        q.execSQL();
    }

    // The statements logged so far that mention `word` (case ignored), in order.
    QStringList statementsWith(const QString& word) const {
        QStringList found;
        for (const QString& s : statements)
            if (s.contains(word, Qt::CaseInsensitive))
                found << s;
        return found;
    }

    ErpDatabase erp;
    std::unique_ptr<data::Database> db;
    QStringList statements;

private:
    static int trace(unsigned, void* self, void*, void* sql) {
        static_cast<ErpSession*>(self)->statements << QString::fromUtf8(static_cast<char*>(sql));
        return 0;
    }
};

// Watches for modal windows while it lives. Each one that appears is recorded
// by object name and handed to `act` once it is the active window; a window
// that `act` leaves open (or every window, without `act`) is closed after a
// while so that a test can never hang, and that counts as a failure when the
// test meant to close it.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> act = {}) : act_(std::move(act)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] { look(); });
        poll_.start();
    }

    QStringList seen;

private:
    void look() {
        // The same dialog may come back for the next error.
        if (current_ && !current_->isVisible())
            current_ = nullptr;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == current_)
            return;
        current_ = modal;
        seen << modal->objectName();
        QPointer<QWidget> window(modal);
        QTimer::singleShot(0, modal, [this, window] {
            if (!window)
                return;
            window->activateWindow();
            QApplication::setActiveWindow(window);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            if (act_ && window)
                act_(window);
            if (window && window->isVisible())
                QTimer::singleShot(act_ ? 8000 : 0, window, [window, failed = bool(act_)] {
                    if (!window || !window->isVisible())
                        return;
                    if (failed)
                        ADD_FAILURE() << "the window was left open";
                    window->close();
                });
        });
    }

    std::function<void(QWidget*)> act_;
    QTimer poll_;
    QPointer<QWidget> current_;
};

// Where the pictures of the windows go for a person to look at: the folder
// named by VESKA_SCREENSHOTS, else errors-shots in the build folder.
inline QString shotPath(const QString& name) {
    QString folder = qEnvironmentVariable("VESKA_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QStringLiteral(VESKA_BINARY_DIR "/errors-shots");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// Lets the windows released with deleteLater go.
inline void processDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace veska::test
