// The error dialog on a real ERP database: which errors take the accounting
// path, what the translation path shows and copies, how the dialog closes,
// what becomes of an error inside the translation, and how the dialog looks.
#include "errors/erro.h"
#include "platform/app/application.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/language.h"
#include "reports/processarcontabilizacaoinconsistencia.h"
#include "tests/errors/errortestsupport.h"
#include "tests/support/messageboxes.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>

using veska::app::Application;
using veska::i18n::Failure;
using veska::i18n::Language;
using veska::test::chooseFromNextMenu;
using veska::test::ErpSession;
using veska::test::ModalWatcher;
using veska::test::recordMessageBoxes;

namespace {

// Raises errors as a failing handler would and checks what the user sees, what is copied and what
// stays in the database. raise() throws inside Application::guard, and the handler bound in SetUp
// passes the error to F_Erro->Translate, which takes the accounting or the translation path. The
// windows are modal, so a ModalWatcher is created before raising, and its callback inspects and
// closes the window while raise() is still running. The fixture logs statements to check their
// order and records message boxes, which must not appear. Released windows go only once deferred
// deletes are processed.
const QString kCrLf = QStringLiteral("\r\n");

// The clipboard text for a shown message and a technical one, written out.
QString copied(const QString& shown, const QString& technical) {
    // Neither text is converted here: the shown one is expected with CR LF already in it, the
    // technical one with the line breaks it was raised with. A blank line separates the two parts
    // and one CR LF ends the whole.
    return QStringLiteral("****** Mensagem Exibida ******\r\n") + shown +
           QStringLiteral("\r\n\r\n****** Mensagem Técnica ******\r\n") + technical + kCrLf;
}

// Opens the message's popup menu as a right click does and picks an item
// with the keyboard.
void chooseFromMemoMenu(TF_Erro* dialog, const QString& caption) {
    bool chosen = false;
    // Armed before the event is sent, because sending it may not return until the menu has closed.
    // The choice sets the flag that is awaited below.
    chooseFromNextMenu(caption, &chosen);
    // A scroll area gets its mouse and context menu events through the viewport, so the event and
    // its position refer to that widget.
    QWidget* viewport = dialog->Memo1->viewport();
    const QPoint at = viewport->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &rightClick);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen; }, 3000));
    // Waiting until the popup is gone keeps the caller's next key from landing in the menu.
    // "Fechar" has hidden the dialog by then, so the activation below applies only to a dialog
    // that stayed open.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 3000));
    // The dialog is the active window again once its menu is gone, as on a desktop.
    if (dialog->isVisible()) {
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
}

// A NULL from the ERP's translation function, on this connection only.
void translateToNull(sqlite3* db) {
    // SQLite replaces a function registered with the same name, argument count and encoding, so
    // the dialog's query meets this one. Nothing stored in the database changes.
    sqlite3_create_function_v2(
        db, "veska.pkg_erro.mensagem_erro", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); }, nullptr, nullptr,
        nullptr);
}

class ErroTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the library holds it: one dialog, created hidden, bound as the
        // application's exception event.
        F_Erro = new TF_Erro;
        auto& app = Application::instance();
        // The handler reads the global F_Erro at the time of the error and captures nothing, so it
        // works only while the dialog of the current test exists.
        app.onException = [](QObject* sender, const std::exception& e) {
            F_Erro->Translate(sender, e);
        };
        recordMessageBoxes(boxes);
    }
    // The application object outlives the test, so the handlers are unbound before the dialog is
    // deleted; a later error would otherwise reach a deleted object. Processing the deferred
    // deletes last keeps released windows out of the next test.
    void TearDown() override {
        auto& app = Application::instance();
        app.onException = nullptr;
        app.messageBoxHandler = nullptr;
        delete F_Erro;
        veska::test::processDeferredDeletes();
    }

    // A database error escaping a handler, the way a failing click raises it.
    bool raise(const QString& text) {
        // Passes on the result of guard, which the tests expect to be false for a thrown error.
        // The modal window has been shown and closed by the time this returns, so whatever holds
        // only while it is open has to be read in the watcher's callback.
        return Application::guard(nullptr, [&] { throw veska::data::DatabaseError(text); });
    }

    // Position of the first logged statement containing `word`; -1 if none.
    int ran(const QString& word) const {
        // Searches the whole log, so a test interested in a single error clears erp.statements
        // first.
        for (int i = 0; i < erp.statements.size(); ++i)
            if (erp.statements[i].contains(word, Qt::CaseInsensitive))
                return i;
        return -1;
    }

    // Counts one user's rows, so a test can tell the reset of its own session from a loss of
    // another user's entries.
    int pendingOf(const QString& user) {
        return erp.count(QStringLiteral("select count(*) from veska_fis.inconsistencia_pendente "
                                        "where usuario = '%1'")
                             .arg(user));
    }
    // Counts the whole table without a user filter, so 0 means that nobody's rows are left in the
    // list.
    int listed() {
        return erp.count(
            QStringLiteral("select count(*) from veska_fis.inconsistencia_contabilizacao"));
    }

    // Both rows belong to VESKA and company 1, the source of the 2 that the tests expect before a
    // reset.
    void addTwoPending() {
        erp.addPending("VESKA", 1, "2024-03-01", 101, "NF Entrada", "1001",
                       "Conta contábil não informada para o empenho 2");
        erp.addPending("VESKA", 1, "2024-03-02", 102, "NF Saída", "1002",
                       "Centro de custo inativo");
    }

    // As members, the session and the recorded boxes exist before SetUp and outlast TearDown, so
    // the dialog is deleted while its database is still there.
    ErpSession erp;
    QStringList boxes;
};

TEST_F(ErroTest, MarkerCtbOnlineInExactCaseChoosesTheAccountingPath) {
    const QString list = QStringLiteral("F_ProcessarContabilizacaoInconsistencia");
    const QString dialog = QStringLiteral("F_Erro");
    struct Case {
        const char* name;
        const char* text;
        QString window;
    };
    // The marker counts anywhere in the text, but only as the exact "CTB_ONLINE": another case or
    // a space for the underscore leads to the ordinary dialog.
    const Case cases[] = {
        {"in the middle of a database error",
         "ORA-20500: Falha ao contabilizar CTB_ONLINE o documento 1001\nORA-06512: em "
         "\"VESKA_FIS.PKG_CONTABIL\", line 40",
         list},
        {"the whole message", "CTB_ONLINE", list},
        {"in lower case", "ORA-20500: Falha ao contabilizar ctb_online o documento 1001", dialog},
        {"in mixed case", "ORA-20500: Ctb_Online", dialog},
        {"with a space for the underscore", "ORA-20500: CTB ONLINE", dialog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases that end in the dialog leave their pending rows behind. Emptying the table
        // first makes each case start with exactly two.
        erp.exec(R"(DELETE FROM "veska_fis.inconsistencia_pendente")");
        addTwoPending();
        // A value no case raises: if it is still there afterwards, the accounting path did not
        // write the technical text.
        F_Erro->sMensagemTecnica = QStringLiteral("anterior");
        ModalWatcher watcher;
        EXPECT_FALSE(raise(QString::fromUtf8(c.text)));
        EXPECT_EQ(watcher.seen, QStringList{c.window});
        // Only the translation path keeps the technical text of the new error.
        EXPECT_EQ(F_Erro->sMensagemTecnica,
                  c.window == dialog ? QString::fromUtf8(c.text) : QStringLiteral("anterior"));
        // The accounting path resets the session's two rows to 0; the translation path leaves
        // both.
        EXPECT_EQ(pendingOf("VESKA"), c.window == list ? 0 : 2);
        EXPECT_TRUE(boxes.isEmpty());
        // The list window is released by a deferred delete. Running it here removes the window
        // before the next case raises its error.
        veska::test::processDeferredDeletes();
    }
}

TEST_F(ErroTest, AccountingPathWithNothingRecordedShowsNothingAndStillResets) {
    {
        // This first error leaves a real message in the dialog, so the comparison at the end has
        // something other than empty texts to protect. The block ends its watcher before the
        // second one starts.
        ModalWatcher first([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        raise(QStringLiteral("ORA-00001: restrição exclusiva (VESKA.PK_CLIENTE) violada"));
    }
    const QString shown = F_Erro->memoText();
    const QString technical = F_Erro->sMensagemTecnica;
    // From here the log holds only what the accounting error runs, so the positions below cannot
    // come from the first error.
    erp.statements.clear();
    // The only pending row belongs to another user. The session's own list is therefore empty, and
    // the row must survive the reset.
    erp.addPending("MSOUZA", 2, "2024-03-05", 201, "NF Entrada", "2001", "Outro usuário");

    ModalWatcher watcher;
    EXPECT_FALSE(raise(QStringLiteral("ORA-20500: CTB_ONLINE")));
    EXPECT_TRUE(watcher.seen.isEmpty()) << watcher.seen.join(',').toStdString();
    EXPECT_TRUE(boxes.isEmpty());

    // Record, list, reset: in that order.
    const int record = ran("pkg_inconsistencia_contabil.grava_inconsistencia");
    // The query that fills the list is recognised by its substr( call.
    const int list = ran("substr(");
    const int reset = ran("pkg_inconsistencia_contabil.zera_inconsistencia");
    const int empty = ran(R"(DELETE FROM "veska_fis.inconsistencia_contabilizacao")");
    // ran() gives -1 for a statement that did not run. With record at 0 or more, the strictly
    // rising comparisons also prove that the other three ran.
    ASSERT_GE(record, 0);
    EXPECT_LT(record, list);
    EXPECT_LT(list, reset);
    EXPECT_LT(reset, empty);
    EXPECT_EQ(pendingOf("MSOUZA"), 1);

    // The dialog's last message stays as it was.
    EXPECT_EQ(F_Erro->memoText(), shown);
    EXPECT_EQ(F_Erro->sMensagemTecnica, technical);
    EXPECT_FALSE(F_Erro->isVisible());

    // The list window was released, not kept: it goes with the next events.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> form(
        F_ProcessarContabilizacaoInconsistencia);
    // The window still exists here although it was never shown. A QPointer turns null when its
    // object is destroyed, so the checks below cover the object itself as well as the global
    // pointer.
    ASSERT_TRUE(form);
    veska::test::processDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(ErroTest, AccountingPathShowsTheRecordedListThenResets) {
    addTwoPending();
    erp.addPending("MSOUZA", 2, "2024-03-05", 201, "NF Entrada", "2001", "Outro usuário");
    // Starting at -1 tells a callback that never ran from a list that was really empty.
    int rowsShown = -1;
    int rowsInTable = -1;
    ModalWatcher watcher([&](QWidget* w) {
        auto* form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        ASSERT_NE(form, nullptr);
        // Both counts are taken while the window is open, because the reset follows its closing
        // and empties the table.
        rowsShown = form->cxGrid1DBTableView1->model()->rowCount();
        rowsInTable = listed();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(raise(QStringLiteral("ORA-20500: CTB_ONLINE documento 1001")));
    EXPECT_EQ(watcher.seen, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    // Three rows are pending, but only VESKA's two are listed; the one of MSOUZA is left out.
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(rowsInTable, 2);

    // After the window closed: the session's inconsistencies are gone, the
    // other user's stay.
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(pendingOf("VESKA"), 0);
    EXPECT_EQ(pendingOf("MSOUZA"), 1);
    EXPECT_LT(ran("grava_inconsistencia"), ran("zera_inconsistencia"));
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_TRUE(boxes.isEmpty());
    veska::test::processDeferredDeletes();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(ErroTest, AccountingListThatFailsIsReleasedAndTheResetStillRuns) {
    addTwoPending();
    erp.setCompany(1);
    // The company's name cannot be read: the list window fails while it is made.
    erp.exec(R"(ALTER TABLE "veska_fis.empresa" RENAME TO "veska_fis.empresa_antiga")");
    // Kept in a variable because the technical text must later begin with exactly this error.
    const QString error = QStringLiteral("ORA-20500: CTB_ONLINE documento 1001");

    QString shown;
    ModalWatcher watcher([&](QWidget* w) {
        shown = F_Erro->memoText();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_FALSE(raise(error));
    // The failure of the list must not skip the cleanup: the two pending rows are gone although no
    // list was ever shown.
    EXPECT_EQ(pendingOf("VESKA"), 0);
    EXPECT_EQ(listed(), 0);
    EXPECT_GE(ran("zera_inconsistencia"), 0);
    veska::test::processDeferredDeletes();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

    // The failure reaches the error dialog in the database's wording; the
    // technical text holds the error it was about, then the failure.
    EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_EQ(shown, QStringLiteral("Tabela ou visão inexistente no banco de dados. Contate o "
                                    "suporte."));
    EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith(error + QStringLiteral("\n\n")))
        << F_Erro->sMensagemTecnica.toStdString();
    // The raised error does not contain "empresa", so the word can only come from the failure
    // appended after the blank line.
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(QStringLiteral("empresa")));
    EXPECT_FALSE(F_Erro->isVisible());
}

TEST_F(ErroTest, TranslationShowsTheDatabaseWordingAndCopiesBothTexts) {
    // The rule's text holds one break of each kind: LF after "Linha 1", CR after "Linha 2" and CR
    // LF after "Linha 3". If the last pair were converted as two separate breaks, an empty line
    // would appear before "Linha 4".
    erp.exec(QStringLiteral(R"(INSERT INTO "veska.mensagem_erro" (padrao, mensagem, prioridade)
        VALUES ('VSK-00042', 'Linha 1' || char(10) || 'Linha 2' || char(13) || 'Linha 3' ||
                char(13, 10) || 'Linha 4', 1))"));
    struct Case {
        const char* name;
        QString technical;
        QString shown;
    };
    const Case cases[] = {
        {"a rule of the ERP words it",
         QStringLiteral("ORA-00001: restrição exclusiva (VESKA.PK_CLIENTE) violada"),
         QStringLiteral("Registro já cadastrado. Verifique os dados informados.")},
        {"the application's own text; the technical one keeps its lines as they came",
         QStringLiteral("ORA-20001: Título já baixado.\nORA-06512: em \"VESKA_FIN.PKG\", line 3"),
         QStringLiteral("Título já baixado.")},
        {"line breaks of every kind are shown and copied as CR LF",
         QStringLiteral("VSK-00042: lote 7\r\nsegunda linha"),
         QStringLiteral("Linha 1\r\nLinha 2\r\nLinha 3\r\nLinha 4")},
        {"a text the ERP does not know is shown as it is",
         QStringLiteral("Acesso negado ao arquivo /dados/lote 7.txt"),
         QStringLiteral("Acesso negado ao arquivo /dados/lote 7.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the text compared below can only come from this case's own
        // copy.
        QGuiApplication::clipboard()->clear();
        QString memo;
        ModalWatcher watcher([&](QWidget* w) {
            ASSERT_EQ(w, F_Erro);
            memo = F_Erro->memoText();
            // Copying leaves the dialog open, so the Return that follows is what closes it. In the
            // other order there would be no visible dialog to copy from.
            chooseFromMemoMenu(F_Erro, QStringLiteral("Copiar informações técnicas"));
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        });
        EXPECT_FALSE(raise(c.technical));
        EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
        EXPECT_EQ(memo, c.shown);
        // The technical text stays exactly as raised, whatever the shown one became: "VSK-00042:
        // lote 7" keeps its second line although the dialog shows four other lines.
        EXPECT_EQ(F_Erro->sMensagemTecnica, c.technical);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copied(c.shown, c.technical));
        EXPECT_EQ(F_Erro->result(), 1);
        EXPECT_TRUE(boxes.isEmpty());
    }
}

TEST_F(ErroTest, NullTranslationShowsAnEmptyMessageAndCopiesTheTechnicalOne) {
    // The function must be replaced on the very connection the dialog queries; on another one the
    // override would have no effect.
    translateToNull(erp.db->handle()->sqliteHandle());
    const QString technical = QStringLiteral("ORA-00904: \"X\": identificador inválido");
    // A start value that cannot come from the dialog, so an empty memo proves that the callback
    // ran and found no text.
    QString memo = QStringLiteral("<not shown>");
    ModalWatcher watcher([&](QWidget*) {
        memo = F_Erro->Memo1->toPlainText();
        chooseFromMemoMenu(F_Erro, QStringLiteral("Copiar informações técnicas"));
        F_Erro->SpeedButton1->click();
    });
    raise(technical);
    EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
    EXPECT_EQ(memo, QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied(QString(), technical));
}

TEST_F(ErroTest, CopyBeforeAnyErrorGivesTheHeadersAndEmptyTexts) {
    // The action runs with the dialog hidden and no error raised. Three line breaks follow the
    // first header, its own and the two before the next part; two follow the second, its own and
    // the closing one.
    F_Erro->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\r\n\r\n\r\n"
                             "****** Mensagem Técnica ******\r\n\r\n"));
}

TEST_F(ErroTest, OkEnterAndFecharCloseWithResultOk) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // The keys go to whichever widget has the focus, as a user's would, not to a chosen one. Qt
    // reports the main Enter key and the keypad's as different keys, so both are tried.
    const Case cases[] = {
        {"OK clicked with the mouse",
         [] {
             QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton, Qt::NoModifier,
                               F_Erro->SpeedButton1->rect().center());
         }},
        {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Enter of the keypad",
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Fechar in the popup menu", [] { chooseFromMemoMenu(F_Erro, QStringLiteral("Fechar")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset to 0 so that the 1 left by the previous case cannot pass for this one's result.
        F_Erro->setResult(0);
        bool closed = false;
        ModalWatcher watcher([&](QWidget*) {
            c.close();
            // Read inside the callback, directly after the action, so the dialog must already be
            // closed by the action itself.
            closed = !F_Erro->isVisible();
        });
        raise(QStringLiteral("ORA-00001: x"));
        EXPECT_TRUE(closed);
        EXPECT_EQ(F_Erro->result(), 1);
    }
    // The OK button never takes the focus from the message.
    EXPECT_EQ(F_Erro->SpeedButton1->focusPolicy(), Qt::NoFocus);
}

// The database that words the messages is gone: the dialog still shows, in
// the session's words, with both errors in the technical text; the platform's
// box never shows, and the host goes on.
TEST_F(ErroTest, ErrorInsideTranslateStillEndsInTheDialogAndTheHostGoesOn) {
    {
        // Leaves an ordinary worded message in the dialog, so a case that merely kept the old text
        // would fail the comparisons below.
        ModalWatcher first([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        raise(QStringLiteral("ORA-00001: primeiro"));
    }

    // The connection is lost: the database file's folder is gone.
    erp.db.reset();
    auto lost = std::make_unique<veska::data::Database>();
    lost->setDatabaseName(QStringLiteral("Data_Base"));
    lost->setParams({QStringLiteral("SERVER NAME=/nonexistent/folder/erp.db"),
                     QStringLiteral("USER NAME=VESKA")});

    struct Case {
        const char* name;
        QString error;
        Language language;
        // The words shown: the table's for the error, else for the lookup's failure.
        Failure words;
    };
    // The first error has an entry of its own in the table, so ConnectionLost wins over the failed
    // lookup. The other two have none, so the words describe the lookup's failure,
    // CannotOpenDatabase. Each case uses another language to show that the session's choice is
    // followed.
    const Case cases[] = {
        {"translation path, an error of the table",
         QStringLiteral("ORA-03113: fim de arquivo no "
                        "canal de comunicação"),
         Language::Portuguese, Failure::ConnectionLost},
        {"translation path, the ERP's own error", QStringLiteral("ORA-20001: limite excedido"),
         Language::Spanish, Failure::CannotOpenDatabase},
        {"accounting path", QStringLiteral("ORA-20500: CTB_ONLINE documento 1001"),
         Language::English, Failure::CannotOpenDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        veska::report::setActiveLanguage(c.language);
        QString shown;
        ModalWatcher watcher([&](QWidget* w) {
            shown = F_Erro->memoText();
            QTest::keyClick(w, Qt::Key_Return);
        });
        EXPECT_FALSE(raise(c.error));
        // Put back before the checks, since the assertion on the number of parts can leave the
        // test early and the language would stay changed.
        veska::report::setActiveLanguage(Language::Portuguese);
        EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
        EXPECT_EQ(shown, veska::i18n::failureMessage(c.words, c.language));
        const QStringList parts = F_Erro->sMensagemTecnica.split(QStringLiteral("\n\n"));
        // An assertion, because the first and the last part are read next: the raised error comes
        // first, and the lookup's failure, recognised by the path it could not open, comes last.
        ASSERT_GE(parts.size(), 2) << F_Erro->sMensagemTecnica.toStdString();
        EXPECT_EQ(parts[0], c.error);
        EXPECT_TRUE(parts.last().contains(QStringLiteral("/nonexistent/folder/erp.db")));
        EXPECT_FALSE(F_Erro->isVisible());
    }

    // With the database back, the next error is shown as usual.
    lost.reset();
    erp.db = erp.erp.component(QStringLiteral("Data_Base"));
    boxes.clear();
    ModalWatcher back([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    raise(QStringLiteral("ORA-00001: de novo"));
    EXPECT_EQ(back.seen, QStringList{"F_Erro"});
    EXPECT_EQ(F_Erro->memoText(),
              QStringLiteral("Registro já cadastrado. Verifique os dados informados."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ORA-00001: de novo"));
    EXPECT_TRUE(boxes.isEmpty());
}

// Failures of the database or the system that the ERP has no wording for
// (it gives the text back) show in the table's words, in the session's
// language; the ERP's own rules still come first.
TEST_F(ErroTest, FailuresTheErpDoesNotWordShowInTheTablesWords) {
    struct Case {
        const char* name;
        // Holds the whole error and not just its text, because some cases depend on the source and
        // code that travel with it.
        veska::data::DatabaseError error;
        Language language;
        QString shown;
    };
    // An error may be recognised by its code, by its words alone, or by having no text at all. The
    // lock shows the order of precedence: the session is English, yet the ERP's own Portuguese
    // rule is shown. The last one matches neither a rule nor the table, so its text comes back
    // unchanged.
    const Case cases[] = {
        {"damaged file, by SQLite's code",
         veska::data::DatabaseError(QStringLiteral("database disk image is malformed"),
                                    {veska::ErrorCode::Source::Sqlite, QStringLiteral("11")}),
         Language::Portuguese,
         veska::i18n::failureMessage(Failure::DatabaseDamaged, Language::Portuguese)},
        {"statement timeout, by PostgreSQL's code, in Spanish",
         veska::data::DatabaseError(
             QStringLiteral("ERROR:  canceling statement due to statement timeout"),
             {veska::ErrorCode::Source::Postgres, QStringLiteral("57014")}),
         Language::Spanish,
         veska::i18n::failureMessage(Failure::StatementTimeout, Language::Spanish)},
        {"refused connection, by its words",
         veska::data::DatabaseError(QStringLiteral("connection to server at \"127.0.0.1\", port "
                                                   "1 failed: Connection refused")),
         Language::English,
         veska::i18n::failureMessage(Failure::ServerUnreachable, Language::English)},
        {"a lock the ERP has its own words for",
         veska::data::DatabaseError(QStringLiteral("database is locked"),
                                    {veska::ErrorCode::Source::Sqlite, QStringLiteral("5")}),
         Language::English,
         QStringLiteral("Banco de dados em uso por outro processo. Tente novamente em instantes.")},
        {"an error without any text still says that something failed",
         veska::data::DatabaseError(QString()), Language::Spanish,
         veska::i18n::textlessErrorMessage(Language::Spanish)},
        {"an error outside the table keeps the ERP's answer",
         veska::data::DatabaseError(QStringLiteral("VSK-777 sem regra"),
                                    {veska::ErrorCode::Source::Sqlite, QStringLiteral("1")}),
         Language::Portuguese, QStringLiteral("VSK-777 sem regra")},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        veska::report::setActiveLanguage(c.language);
        ModalWatcher watcher([&](QWidget* w) {
            // For a person to look at: the words fit the dialog.
            w->grab().save(veska::test::shotPath(QStringLiteral("failure-%1.png").arg(++shot)));
            EXPECT_FALSE(F_Erro->Memo1->verticalScrollBar()->isVisible()) << c.name;
            QTest::keyClick(w, Qt::Key_Return);
        });
        // Throws directly instead of using raise(), which builds an error from a text only and
        // would lose the code.
        EXPECT_FALSE(Application::guard(nullptr, [&] { throw c.error; }));
        veska::report::setActiveLanguage(Language::Portuguese);
        EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
        EXPECT_EQ(F_Erro->memoText(), c.shown);
        EXPECT_EQ(F_Erro->sMensagemTecnica, c.error.message());
        // Compares the complete information text with the same layout that the copy tests expect
        // on the clipboard, without going through the menu.
        EXPECT_EQ(F_Erro->technicalInformation(), copied(c.shown, c.error.message()));
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(ErroTest, DialogLooksFinishedWithShortAndLongMessages) {
    // Twelve sentences, numbered 1001 to 1012, are far more than the message area of 305 by 90
    // holds, so the scroll bar must appear. Each ends in a blank, and trimmed() drops the last one
    // before the text is stored.
    QString longMessage;
    for (int i = 1; i <= 12; ++i)
        longMessage += QStringLiteral("A nota fiscal %1 da série 2 não pode ser alterada porque já "
                                      "foi transmitida à Secretaria da Fazenda. ")
                           .arg(1000 + i);
    erp.exec(QStringLiteral(R"(INSERT INTO "veska.mensagem_erro" (padrao, mensagem, prioridade)
        VALUES ('VSK-00099', '%1', 1))")
                 .arg(longMessage.trimmed()));
    struct Case {
        const char* shot;
        QString error;
        bool scrolls;
    };
    const Case cases[] = {
        {"erro-mensagem-curta.png",
         QStringLiteral("ORA-00001: restrição exclusiva (VESKA.PK_CLIENTE) violada"), false},
        {"erro-mensagem-longa.png", QStringLiteral("VSK-00099: nota 1001"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ModalWatcher watcher([&](QWidget* w) {
            // Gives pending layout and paint events time to run, so the picture shows the finished
            // dialog.
            QTest::qWait(50);
            const QImage shot = w->grab().toImage();
            EXPECT_TRUE(shot.save(veska::test::shotPath(QString::fromLatin1(c.shot))));
            EXPECT_EQ(F_Erro->Memo1->verticalScrollBar()->isVisible(), c.scrolls);

            // No title bar; the parts where the design puts them.
            EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
            // The pixel checks below use fixed coordinates and hold only for this size and these
            // positions, so a change of the layout has to be carried into both.
            EXPECT_EQ(w->size(), QSize(479, 208));
            EXPECT_EQ(F_Erro->Memo1->geometry(), QRect(159, 71, 305, 90));
            EXPECT_EQ(F_Erro->SpeedButton1->geometry(), QRect(270, 169, 100, 25));
            EXPECT_EQ(F_Erro->Image2->geometry(), QRect(164, 14, 53, 57));
            EXPECT_EQ(F_Erro->Memo1, QApplication::focusWidget());

            // Blue band on the left, white panel, blue frame, white mark on
            // the dark badge.
            const auto isBlue = [](QColor c) { return c.blue() > c.red() + 60; };
            // isBlue asks for blue more than 60 above red, so different shades pass while white,
            // with both at 255, does not. The first two points lie in the left band.
            EXPECT_TRUE(isBlue(shot.pixelColor(20, 20)));
            EXPECT_TRUE(isBlue(shot.pixelColor(130, 190)));
            // This point lies right of the button, which ends at x 369, and below the message,
            // which ends at y 160, so only the bare panel can be there.
            EXPECT_EQ(shot.pixelColor(440, 190), QColor(Qt::white));
            // In a dialog 479 wide, x 478 is the last column, and y 0 is the top row: both points
            // lie on the frame.
            EXPECT_TRUE(isBlue(shot.pixelColor(478, 100)));
            EXPECT_TRUE(isBlue(shot.pixelColor(300, 0)));
            // Offsets from the corner of Image2 at (164, 14): this point is (176, 42) on the
            // badge, the next is (190, 36) on the white mark.
            EXPECT_TRUE(isBlue(shot.pixelColor(164 + 12, 14 + 28)));
            EXPECT_EQ(shot.pixelColor(164 + 26, 14 + 22), QColor(Qt::white));

            // The message's popup menu, as a right click opens it.
            QStringList items;
            // Queued before the right click, because an open menu may hold up the code below until
            // it closes. The timer then fires while the menu is up, reads it and closes it.
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                // Without an open menu the list stays empty, and the wait below reports the
                // failure after three seconds.
                if (!menu)
                    return;
                // Text and shortcut are joined by a bar, so an entry without a shortcut ends in
                // the bar: the copy item gives "...técnicas|", the other "Fechar|Enter".
                for (QAction* a : menu->actions())
                    items << a->text() + u'|' + a->shortcut().toString(QKeySequence::NativeText);
                menu->grab().save(veska::test::shotPath(QStringLiteral("erro-menu.png")));
                menu->close();
            });
            QWidget* viewport = F_Erro->Memo1->viewport();
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                                         viewport->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(viewport, &rightClick);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !items.isEmpty(); }, 3000));
            EXPECT_EQ(items, (QStringList{"Copiar informações técnicas|", "Fechar|Enter"}));
            // The menu may have taken the activation, so the dialog is made the active window
            // again before Return closes it.
            QApplication::setActiveWindow(w);
            QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
        });
        raise(c.error);
        EXPECT_EQ(watcher.seen, QStringList{"F_Erro"});
    }
}

} // namespace
