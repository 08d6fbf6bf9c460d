// The fault table: every statement that a user action of the cash-flow window
// runs fails in turn with each kind of database fault, injected through the
// data layer. After each fault the user has seen the database's wording of it
// through the application's error handling, no dialog or window is left
// behind, the window is usable, the selection-key rows are what the
// statements before the fault wrote, and the same action then works.
#include "cashflow/rfluxocaixadorvel.h"
#include "controls/dateedit.h"
#include "controls/numedit.h"
#include "errors/erro.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "output/export/exportservices.h"
#include "platform/app/application.h"
#include "platform/data/faults.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/devices.h"
#include "tests/cashflow/cashflowfixture.h"
#include "tests/cashflow/formdriving.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modal.h"
#include "tests/support/pdfpreview.h"
#include "tests/support/printertarget.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace veska::test;
using veska::app::Application;
using veska::data::FaultSite;
using veska::data::Query;
using veska::i18n::Failure;
using veska::i18n::Language;

namespace {

struct Fault {
    const char* kind;
    const char* message; // as the database words it
};

const Fault kFaults[] = {
    {"statement refused", "ORA-01031: insufficient privileges"},
    {"connection lost", "ORA-03113: end-of-file on communication channel"},
    {"constraint violation", "ORA-00001: unique constraint (VESKA.PK_CLAUSULA_IN) violated"},
    {"routine missing", "ORA-06550: line 1, column 7:\nPLS-00201: identifier "
                        "'VESKA.PKG_VESKA.GET_EMPRESA' must be declared"},
    {"value the engine cannot convert", "ORA-01722: invalid number"},
};

// The statements an action sends, in order, as their callers wrote them.
QStringList recordStatements(const std::function<void()>& action) {
    QStringList statements;
    veska::data::setFaultHook([&](const FaultSite& site) -> std::optional<QString> {
        if (site.kind == FaultSite::Statement)
            statements << site.text.simplified();
        return std::nullopt;
    });
    action();
    veska::data::setFaultHook(nullptr);
    return statements;
}

// Fails the statement number `n` (0-based) of what runs next.
void failStatement(int n, const QString& message) {
    auto count = std::make_shared<int>(0);
    veska::data::setFaultHook([=](const FaultSite& site) -> std::optional<QString> {
        if (site.kind == FaultSite::Statement && (*count)++ == n)
            return message;
        return std::nullopt;
    });
}

class FaultTable : public ::testing::Test {
protected:
    void SetUp() override {
        erp.exec(scenario::pendingPayablesAtCompanyTwo());
        erp.exec(scenario::receivableAndPayable());
        setCurrentCompany(1);
        Application::instance().clockHandler = [] { return QDateTime(march(4), QTime(9, 0)); };
        recordMessageBoxes(messages);
        veska::forms::setPreviewWindowFactory([this] {
            return std::make_unique<PdfPreview>(dir.filePath("preview.pdf"), &previews);
        });
        veska::exporting::installReportExportServices();
        printed = std::make_unique<veska::test::PrinterToPdf>(dir.filePath("impresso.pdf"));
        openForm();
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        veska::data::setFaultHook(nullptr);
        form.reset();
        printed.reset();
        Application::instance().clockHandler = nullptr;
        Application::instance().messageBoxHandler = nullptr;
        Application::instance().onException = nullptr;
        veska::forms::setPreviewWindowFactory(nullptr);
    }

    void openForm() {
        form.reset();
        Application::guard(nullptr, [this] {
            form = std::make_unique<TF_RFluxoCaixaDorvel>();
            form->show();
            QApplication::setActiveWindow(form.get());
        });
    }
    // What the ERP's error table makes of an error text.
    static QString databaseWording(const QString& error) {
        Query q;
        q.setSql("select veska.pkg_erro.mensagem_erro(:1) m from dual");
        q.paramByName("1").setAsString(error);
        q.open();
        return q.field(0).asString();
    }
    QSet<QWidget*> topLevels() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QWidget*> all = QApplication::topLevelWidgets();
        return QSet<QWidget*>(all.begin(), all.end());
    }

    // What every faulted action must leave behind.
    void expectHandled(const QString& shown, const QSet<QWidget*>& before) {
        ASSERT_EQ(messages.size(), 1) << messages.join("\n|\n").toStdString();
        EXPECT_TRUE(messages[0].contains(shown)) << messages[0].toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(F_PesquisaMultiplaSelecao, nullptr);
        EXPECT_EQ(Application::instance().cursor(), veska::app::Cursor::Default);
        if (form) {
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(form->isEnabled());
            EXPECT_TRUE(form->B_Visualiza->isEnabled());
            EXPECT_TRUE(form->B_Imprime->isEnabled());
        }
        // The form and what it owns (the hidden popup of a combo box, made
        // when its font is set) are not left behind.
        const auto ownedByTheForm = [this](QWidget* w) {
            for (; w; w = w->parentWidget())
                if (w == form.get())
                    return true;
            return false;
        };
        QSet<QWidget*> after = topLevels();
        after.removeIf(ownedByTheForm);
        QSet<QWidget*> was = before;
        was.removeIf(ownedByTheForm);
        EXPECT_EQ(after.size(), was.size()) << "a window or dialog was left behind";
    }

    struct Action {
        const char* name;
        std::function<void()> prepare; // state before each run
        std::function<void()> run;
        std::function<void()> expectDone; // what a run without faults gives
        // The message the user sees for a database fault; the fault's own
        // wording unless the action says otherwise.
        std::function<QString(const QString&)> shown = [](const QString& m) { return m; };
        // Rows of key 2 after a fault at statement n of `statements`.
        std::function<QStringList(int n, const QStringList& statements)> keyTwoAfterFault;
    };

    // Runs `a` once per statement it sends and fault of the table.
    void runTable(const Action& a) {
        a.prepare();
        const QStringList statements = recordStatements(a.run);
        ASSERT_FALSE(statements.isEmpty()) << a.name << " sends no statement";
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        for (int n = 0; n < statements.size(); ++n)
            for (const Fault& f : kFaults) {
                SCOPED_TRACE(QStringLiteral("%1, statement %2 (%3), %4")
                                 .arg(a.name)
                                 .arg(n)
                                 .arg(statements[n].left(90))
                                 .arg(f.kind)
                                 .toStdString());
                a.prepare();
                const QSet<QWidget*> before = topLevels();
                messages.clear();
                failStatement(n, QString::fromUtf8(f.message));
                a.run();
                veska::data::setFaultHook(nullptr);
                expectHandled(a.shown(QString::fromUtf8(f.message)), before);
                if (a.keyTwoAfterFault) {
                    EXPECT_EQ(selectionKeyTwo(), a.keyTwoAfterFault(n, statements));
                }
                // The next action works.
                a.prepare();
                messages.clear();
                a.run();
                EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
                a.expectDone();
            }
    }

    // Key 2 after a fault in a store of the memo "1 2 7" (and then 12) over
    // the old rows {99}: the old rows until a delete has run, then every
    // insert before the failed statement.
    static QStringList storedBefore(int n, const QStringList& statements) {
        QStringList rows{"99"};
        const QStringList codes{"1", "2", "7", "12"};
        for (int i = 0; i < n; ++i) {
            const QString s = statements[i].toLower();
            if (s.startsWith("delete veska.clausula_in"))
                rows.clear();
            else if (s.startsWith("insert into veska.clausula_in"))
                rows << codes.value(rows.size());
        }
        return rows;
    }

    CashFlowFixture erp;
    QTemporaryDir dir;
    std::unique_ptr<veska::test::PrinterToPdf> printed;
    QStringList messages;
    int previews = 0;
    std::unique_ptr<TF_RFluxoCaixaDorvel> form;
};

TEST_F(FaultTable, OpeningTheForm) {
    runTable({.name = "opening the form",
              .prepare = [this] { form.reset(); },
              .run = [this] { openForm(); },
              .expectDone =
                  [this] {
                      ASSERT_TRUE(form);
                      EXPECT_EQ(form->empresaLocal(), 1);
                      EXPECT_EQ(form->DBLookupComboBox2->currentText(), "( 01) Alfa");
                  }});
}

TEST_F(FaultTable, LeavingTheMemo) {
    runTable({.name = "leaving the memo",
              .prepare =
                  [this] {
                      erp.selectCompanies({99});
                      form->edtEmpresa->setPlainText("1\n2\n7");
                  },
              .run = [this] { leaveControl(*form, form->edtEmpresa); },
              .expectDone =
                  [] {
                      EXPECT_EQ(selectionKeyTwo(), (QStringList{"1", "2", "7"}));
                  },
              .keyTwoAfterFault = storedBefore});
}

TEST_F(FaultTable, LeavingTheBaseDate) {
    runTable({.name = "leaving the base date",
              .prepare = [this] { form->NumEdit1->setValue(0); },
              .run = [this] { leaveControl(*form, form->AdrockDateTimeEdit1); },
              .expectDone = [this] { EXPECT_DOUBLE_EQ(form->NumEdit1->value(), 1000); }});
}

TEST_F(FaultTable, TheCompanyDialog) {
    std::unique_ptr<QTimer> picker;
    runTable({.name = "the company dialog",
              .prepare =
                  [this, &picker] {
                      erp.selectCompanies({99});
                      form->edtEmpresa->setPlainText("1\n2\n7");
                      picker = whenModalShows([](QWidget*) {
                          if (F_PesquisaMultiplaSelecao)
                              F_PesquisaMultiplaSelecao->B_OKClick(); // the one row left
                      });
                  },
              .run =
                  [this, &picker] {
                      QTest::mouseClick(form->btnEmpresa, Qt::LeftButton);
                      picker.reset();
                  },
              .expectDone =
                  [this] {
                      EXPECT_EQ(form->edtEmpresa->toPlainText(), "1\n2\n7\n12");
                      EXPECT_EQ(selectionKeyTwo(), (QStringList{"1", "2", "7", "12"}));
                  },
              .keyTwoAfterFault = storedBefore});
}

TEST_F(FaultTable, PreviewAndPrint) {
    for (bool analytic : {false, true}) {
        SCOPED_TRACE(analytic ? "analytic" : "synthetic");
        if (analytic)
            form->rbtAnalitico->click();
        runTable({.name = "preview",
                  .prepare = [this] { previews = 0; },
                  .run = [this] { QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); },
                  .expectDone = [this] { EXPECT_EQ(previews, 1); }});
        const QString printed = dir.filePath("impresso.pdf");
        runTable({.name = "print",
                  .prepare = [&] { QFile::remove(printed); },
                  .run = [this] { QTest::mouseClick(form->B_Imprime, Qt::LeftButton); },
                  .expectDone = [&] { EXPECT_TRUE(QFileInfo(printed).size() > 0); }});
    }
}

TEST_F(FaultTable, Exports) {
    // The statement of the controls' request, closed: the export reads the
    // database again.
    const auto closedStatement = [this]() -> Query& {
        form->cashFlow.prepare(form->request());
        Query& statement = form->cashFlow.statement();
        statement.close();
        return statement;
    };
    Query* rows = nullptr;
    const QString pdf = dir.filePath("fluxo.pdf");
    runTable({.name = "PDF export",
              .prepare =
                  [&] {
                      QFile::remove(pdf);
                      // The controls' request, read again by the export.
                      form->cashFlow.prepare(form->request());
                  },
              .run =
                  [&] {
                      Application::guard(form.get(),
                                         [&] { form->exportar_pdf(form->cashFlow.layout(), pdf); });
                      // The success message is not a fault.
                      messages.removeAll(QStringLiteral("Relatório exportado com sucesso"));
                  },
              .expectDone = [&] { EXPECT_TRUE(QFileInfo(pdf).size() > 0); }});
    // The export through the spreadsheet application hands its failures to
    // the caller, and says when it succeeded.
    const QString automation = dir.filePath("fluxo-automacao.xlsx");
    runTable({.name = "spreadsheet application export",
              .prepare =
                  [&] {
                      QFile::remove(automation);
                      rows = &closedStatement();
                  },
              .run =
                  [&] {
                      Application::guard(form.get(),
                                         [&] { form->exportar_excel(*rows, automation, 0); });
                      messages.removeAll(QStringLiteral("Relatório exportado com sucesso"));
                  },
              .expectDone = [&] { EXPECT_TRUE(QFileInfo(automation).size() > 0); }});
    // The spreadsheet component's export swallows its failures behind its own
    // message, and asks whether to open the file when it succeeded.
    const QString xlsx = dir.filePath("fluxo.xlsx");
    runTable({.name = "spreadsheet export",
              .prepare =
                  [&] {
                      QFile::remove(xlsx);
                      rows = &closedStatement();
                  },
              .run =
                  [&] {
                      Application::guard(form.get(), [&] { form->exportar_excel2(*rows, xlsx); });
                      messages.removeIf(
                          [](const QString& m) { return m.startsWith("Exportação concluída!"); });
                  },
              .expectDone = [&] { EXPECT_TRUE(QFileInfo(xlsx).size() > 0); },
              .shown = [](const QString&) { return QStringLiteral("Erro ao Gerar Arquivo"); }});
}

// With the error dialog bound as DBSync binds it, a database fault reaches the
// dialog in the database's wording; when the dialog's own lookup of that
// wording fails, the dialog still shows (in the table's words for the lookup's
// failure, or saying that the database could not be asked), its technical
// text holds both errors, and nothing stays open.
TEST_F(FaultTable, TheErrorDialogsOwnLookup) {
    auto dialog = std::make_unique<TF_Erro>();
    F_Erro = dialog.get();
    Application::instance().onException = [](QObject* sender, const std::exception& e) {
        F_Erro->Translate(sender, e);
    };
    QStringList dialogTexts;
    const auto closeDialog = [&] {
        return whenModalShows([&](QWidget* w) {
            if (w == F_Erro) {
                dialogTexts << F_Erro->memoText();
                F_Erro->SpeedButton1Click(nullptr);
            }
        });
    };
    const QString original = QString::fromUtf8(kFaults[0].message);
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.kind);
        // The preview's first statement fails; the dialog's lookup is the next one.
        messages.clear();
        dialogTexts.clear();
        auto closer = closeDialog();
        auto count = std::make_shared<int>(0);
        veska::data::setFaultHook([&, count](const FaultSite& site) -> std::optional<QString> {
            if (site.kind != FaultSite::Statement)
                return std::nullopt;
            if (site.text.contains("mensagem_erro"))
                return QString::fromUtf8(f.message);
            if ((*count)++ == 0)
                return original;
            return std::nullopt;
        });
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        veska::data::setFaultHook(nullptr);
        closer.reset();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_EQ(dialogTexts.size(), 1);
        const Failure lookup = veska::i18n::failureOfText(QString::fromUtf8(f.message));
        EXPECT_EQ(dialogTexts[0], lookup == Failure::None
                                      ? veska::i18n::unwordedErrorMessage(Language::Portuguese)
                                      : veska::i18n::failureMessage(lookup, Language::Portuguese));
        EXPECT_EQ(F_Erro->sMensagemTecnica,
                  original + QStringLiteral("\n\n") + QString::fromUtf8(f.message));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_FALSE(F_Erro->isVisible());
        EXPECT_TRUE(form->isVisible() && form->B_Visualiza->isEnabled());

        // The lookup working again: the dialog shows the fault in its own wording.
        messages.clear();
        dialogTexts.clear();
        closer = closeDialog();
        failStatement(0, original);
        QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
        veska::data::setFaultHook(nullptr);
        closer.reset();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_EQ(dialogTexts.size(), 1);
        EXPECT_EQ(dialogTexts[0], databaseWording(original));
    }
    F_Erro = nullptr;
}

// The library connecting by itself (no DBSync): a connection that cannot be
// made fails the action with the engine's wording, and the next action connects.
TEST_F(FaultTable, AConnectionThatCannotBeMade) {
    const QString lost = QString::fromUtf8(kFaults[1].message);
    veska::data::Session::defaultSession().findDatabase("Data_Base")->close();
    const QSet<QWidget*> before = topLevels();
    veska::data::setFaultHook([&](const FaultSite& site) -> std::optional<QString> {
        if (site.kind == FaultSite::Connect)
            return lost;
        return std::nullopt;
    });
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    veska::data::setFaultHook(nullptr);
    expectHandled(lost, before);
    messages.clear();
    previews = 0;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(previews, 1);
}

// Memo lines written to get into the statement: each is read as a company
// code, fails the conversion with its own text in the message, and leaves
// the codes before it stored; nothing else in the table changes.
TEST_F(FaultTable, MemoLinesThatTryToGetIntoTheStatement) {
    const char* attempts[] = {
        "1 or 1=1",
        "2; delete from veska.clausula_in --",
        "7) union select numero from veska.clausula_in where (1=1",
        "3/* */",
        "'",
    };
    {
        Query otherKey; // on the window's connection, whose selection keys these are
        otherKey.setSql("insert into veska.clausula_in(chave, numero) values (5, 42)");
        otherKey.execSQL();
    }
    for (const char* attempt : attempts) {
        SCOPED_TRACE(attempt);
        messages.clear();
        form->edtEmpresa->setPlainText(QStringLiteral("1\n%1\n7").arg(QString::fromUtf8(attempt)));
        leaveControl(*form, form->edtEmpresa);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(u'\'' + QString::fromUtf8(attempt) + u'\''))
            << messages[0].toStdString();
        EXPECT_EQ(selectionKeyTwo(), QStringList{"1"});
        Query other;
        other.setSql("select count(*) from veska.clausula_in where chave = 5 and numero = 42");
        other.open();
        EXPECT_EQ(other.field(0).asInteger(), 1);
    }
}

} // namespace
