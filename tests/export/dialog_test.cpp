// The PDF export and the export dialog under the offscreen platform, driven
// with key and mouse events; every file it writes is read back (PDF with
// pdftotext, workbooks with openpyxl).
#include "forms/print_form5.h"
#include "forms/toolbar.h"
#include "output/export/exportservices.h"
#include "output/export/messages.h"
#include "output/export/relatorioexportar.h"
#include "output/export/savedialog.h"
#include "platform/report/querypipeline.h"
#include "platform/report/report.h"
#include "tests/export/exporttestsupport.h"
#include "tests/forms/formtestsupport.h"
#include "tests/support/pdftext.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using veska::app::Application;
using veska::data::Query;
using veska::test::clickWithMouse;
using veska::test::fileBytes;
using veska::test::MessageLog;
using veska::test::ProductDatabase;
using veska::test::readXlsx;
using veska::test::showActive;
namespace messages = veska::exporting::messages;

namespace {

// A report of the products: a title and one line per product.
class ProductReport {
public:
    // The pipeline member is declared before the report, so it is built first and destroyed last;
    // the report keeps using its address in between. The query passed in must outlive this object.
    explicit ProductReport(Query& q) : pipeline(q) {
        report.setPipeline(&pipeline);
        report.pageHeader().setHeight(12);
        report.pageHeader().addLabel("ppTitulo", "Lista de Produtos", {10, 0, 120, 8});
        report.detail().setHeight(6);
        // The band prints the DESCRICAO field of the current record, so the text expected in a PDF
        // comes from the query's descricao column. One of the standard rows has a null there.
        report.detail().addDBText("ppDescricao", "DESCRICAO", {10, 0, 120, 5});
    }
    veska::report::QueryPipeline pipeline;
    veska::report::Report report;
};

// Files are written where the test runs: a path as typed ("C:\temp\rel",
// blanks) names a file of the working folder on this platform.
class ExportDialogTest : public ::testing::Test {
protected:
    // The old working folder is read in the initializer list, before the body moves to the
    // temporary one. The report can be built on q here because q is declared ahead of products_.
    ExportDialogTest() : previousFolder(QDir::currentPath()), products_(q) {
        veska::exporting::installReportExportServices();
        // From here a relative path typed in the dialog, such as "rel", lands in the temporary
        // folder, where inDir("rel") finds it again.
        QDir::setCurrent(dir.path());
        products.addStandardRows();
        products.open(q);
        dialog.Q_Registro = &q;
        dialog.ppRelatorio = &products_.report;
    }
    // Both the file chooser and the working folder belong to the process, so they would leak into
    // the next test. The body runs before the members are destroyed, so the process has left the
    // temporary folder by the time that folder is removed.
    ~ExportDialogTest() override {
        veska::exporting::fileChooser() = nullptr;
        QDir::setCurrent(previousFolder);
    }
    QString inDir(const QString& name) const { return dir.filePath(name); }

    // Replaces the whole path through the keyboard: the old text is selected and deleted first, so
    // a second call in the same test does not append to the first. The dialog must already be
    // shown.
    void typePath(const QString& text) {
        dialog.caminho->setFocus(Qt::TabFocusReason);
        dialog.caminho->selectAll();
        QTest::keyClick(dialog.caminho, Qt::Key_Delete);
        QTest::keyClicks(dialog.caminho, text);
    }
    // Home goes to the first entry whatever was selected before, then Down is pressed index times:
    // 0 stays on Excel, 1 ends on PDF. The focus is left on the combo box.
    void chooseFormat(int index) {
        dialog.cxComboFormaExportar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog.cxComboFormaExportar, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(dialog.cxComboFormaExportar, Qt::Key_Down);
    }
    void save() { clickWithMouse(dialog.B_Localiza); }

    // The order of these members matters. The dialog comes last because it points at q and at the
    // report, so it is destroyed before them, and the temporary folder goes after the database,
    // query and dialog.
    QString previousFolder;
    QTemporaryDir dir;
    ProductDatabase products;
    Query q;
    ProductReport products_;
    TF_RelatorioExportar dialog;
};

TEST_F(ExportDialogTest, LooksLikeASmallExportWindow) {
    ASSERT_TRUE(showActive(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Exportar");
    EXPECT_EQ(dialog.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(dialog.B_Localiza->toolTip(), "Salvar");
    EXPECT_TRUE(dialog.B_Localiza->isVisible());
    EXPECT_TRUE(dialog.B_Sair->isVisible());
    // These three buttons exist on the form but must stay out of sight. The object name is printed
    // because a failure inside the loop would not otherwise tell which one showed.
    for (QWidget* hidden : {dialog.b_detalhe, dialog.b_imprime, dialog.b_grafico})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    ASSERT_EQ(dialog.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(dialog.cxComboFormaExportar->itemText(0), "Excel");
    EXPECT_EQ(dialog.cxComboFormaExportar->itemText(1), "PDF");
    EXPECT_EQ(dialog.cxComboFormaExportar->currentIndex(), 0);
    EXPECT_EQ(dialog.cxComboFormaExportar->width(), 219);
    EXPECT_EQ(dialog.caminho->width(), 331);
    EXPECT_EQ(dialog.b_arquivo->size(), QSize(20, 22));
    EXPECT_EQ(dialog.SaveDialog1->DefaultExt, "xlsx");
    EXPECT_EQ(dialog.Label1->text(), "Formato");
    EXPECT_EQ(dialog.Label11->text(), "Caminho");
    // Labels stand right-aligned beside their controls, on the same line.
    EXPECT_TRUE(dialog.Label1->alignment() & Qt::AlignRight);
    // Comparing vertical centres rather than tops lets the label and the combo box differ in
    // height and still count as standing on one line.
    EXPECT_EQ(dialog.Label1->geometry().center().y(),
              dialog.cxComboFormaExportar->geometry().center().y());
    EXPECT_LT(dialog.caminho->geometry().right(), dialog.b_arquivo->geometry().left());
    // Tab goes from the format to the path.
    dialog.cxComboFormaExportar->setFocus(Qt::TabFocusReason);
    // The key is sent to whichever widget has the focus, not to the combo box by name, so the
    // check follows the focus as a user would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.caminho);

    // An unset variable reads as an empty string, and then no picture is taken. When set, it names
    // the folder that receives export-dialog.png.
    const QString shots = qEnvironmentVariable("VESKA_SCREENSHOTS");
    if (!shots.isEmpty())
        dialog.grab().save(shots + "/export-dialog.png");
}

TEST_F(ExportDialogTest, ShowingAgainSelectsExcel) {
    ASSERT_TRUE(showActive(&dialog));
    chooseFormat(1);
    EXPECT_EQ(dialog.cxComboFormaExportar->currentIndex(), 1);
    // The same dialog object is hidden and shown again, so index 0 afterwards proves that showing
    // resets the format; a freshly built dialog would prove nothing.
    dialog.hide();
    ASSERT_TRUE(showActive(&dialog));
    EXPECT_EQ(dialog.cxComboFormaExportar->currentIndex(), 0);
}

TEST_F(ExportDialogTest, AnEmptyPathIsRefusedAndGetsTheFocus) {
    ASSERT_TRUE(showActive(&dialog));
    MessageLog log;
    for (int format : {0, 1}) {
        // The log lives across both formats, so it is emptied for each one; otherwise the second
        // pass would count two messages instead of one.
        log.requests.clear();
        chooseFormat(format);
        save();
        ASSERT_EQ(log.requests.size(), 1u);
        EXPECT_EQ(log.requests[0].text, messages::caminhoNaoInformado());
        EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Information);
        // chooseFormat left the focus on the combo box and save clicked a button, so finding it on
        // the path field shows that the refusal moved it there.
        EXPECT_EQ(QApplication::focusWidget(), dialog.caminho);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ExportDialogTest, ExcelWritesThePathAsTypedAndReplacesItSilently) {
    ASSERT_TRUE(showActive(&dialog));
    // The log answers No wherever that button is offered. If the Excel export did ask before
    // replacing, the question would appear in the list of texts and break the comparison below.
    MessageLog log(veska::app::No);
    typePath("rel");
    save();
    save();
    // No extension is added, and the second save asks nothing more.
    EXPECT_EQ(log.texts(),
              (QStringList{messages::exportacaoConcluida(), messages::exportacaoConcluida()}));
    const auto book = readXlsx(inDir("rel"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0].title, "Relatório");
    // Three products were added, so four rows means one row besides the data. The product with
    // null fields still takes a row of its own.
    EXPECT_EQ(book.sheets[0].rows.size(), 4u);
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open after a save";
}

TEST_F(ExportDialogTest, APathOfBlanksIsNotRefused) {
    ASSERT_TRUE(showActive(&dialog));
    MessageLog log(veska::app::No);
    // Three blanks are a usable file name here. The path is not trimmed before the empty check or
    // before writing, so the workbook is found under exactly those three blanks.
    typePath("   ");
    save();
    EXPECT_EQ(log.texts(), QStringList{messages::exportacaoConcluida()});
    EXPECT_EQ(readXlsx(inDir("   ")).sheets.at(0).rows.size(), 4u);
}

TEST_F(ExportDialogTest, PdfAppendsTheExtensionToWhateverWasTyped) {
    ASSERT_TRUE(showActive(&dialog));
    // In the first case the backslashes are ordinary characters of one file name. In the second
    // the extension is added although it is already there, giving rel.pdf.pdf.
    struct Case {
        QString typed;
        QString written;
    } cases[] = {
        {R"(C:\temp\rel)", R"(C:\temp\rel.pdf)"},
        {"rel.pdf", "rel.pdf.pdf"},
    };
    for (const Case& c : cases) {
        // A new log per case starts with no messages, so a single success text is expected each
        // time. Its destructor removes the handlers before the next case installs its own.
        MessageLog log(veska::app::Yes);
        chooseFormat(1);
        typePath(c.typed);
        save();
        EXPECT_EQ(log.texts(), QStringList{messages::exportadoComSucesso()})
            << c.typed.toStdString();
        ASSERT_TRUE(QFile::exists(inDir(c.written))) << c.written.toStdString();
        // The pages are joined because the check is about the text being in the document, not
        // about the page it falls on.
        const QString text = veska::test::pdfPages(inDir(c.written)).join("\n");
        EXPECT_TRUE(text.contains("Lista de Produtos")) << text.toStdString();
        EXPECT_TRUE(text.contains("Porca sextavada longa")) << text.toStdString();
    }
}

TEST_F(ExportDialogTest, PdfAsksBeforeReplacingAndNoLeavesEverything) {
    ASSERT_TRUE(showActive(&dialog));
    {
        // The inner block closes the file before the dialog looks at it, so the old content is on
        // disk when the export checks for an existing file.
        QFile f(inDir("rel.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("o relatório de ontem");
    }
    MessageLog log(veska::app::No);
    chooseFormat(1);
    typePath("rel");
    save();
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0].text, messages::arquivoExiste());
    EXPECT_EQ(log.requests[0].icon, veska::app::MessageIcon::Warning);
    EXPECT_EQ(fileBytes(inDir("rel.pdf")), QByteArray("o relatório de ontem"));

    // Changing the answer does not clear what was recorded, so the requests are emptied
    // separately. The second save must then show the question first and the success message after
    // it.
    log.answer(veska::app::Yes);
    log.requests.clear();
    save();
    EXPECT_EQ(log.texts(),
              (QStringList{messages::arquivoExiste(), messages::exportadoComSucesso()}));
    EXPECT_TRUE(veska::test::pdfPages(inDir("rel.pdf")).join("").contains("Lista de Produtos"));
}

TEST_F(ExportDialogTest, APdfThatCannotBeWrittenIsAnErrorNotASuccess) {
    ASSERT_TRUE(showActive(&dialog));
    MessageLog log(veska::app::Yes);
    chooseFormat(1);
    typePath("sem-pasta/rel");
    save();
    // The folder sem-pasta does not exist, so the write fails. The failure arrives as an exception
    // in the application's handler, and the empty request list shows that no success message was
    // displayed as well.
    EXPECT_EQ(log.errors.size(), 1) << "the failure reaches the application's error handling";
    EXPECT_TRUE(log.requests.empty()) << log.texts().join('|').toStdString();
    EXPECT_TRUE(dialog.isVisible());
}

// A typed path is a file name and nothing more: parent folders resolve as
// the file system resolves them, and shell characters are part of the name;
// no command runs and no other file appears.
TEST_F(ExportDialogTest, PathsWithParentFoldersAndShellCharactersAreOnlyNames) {
    ASSERT_TRUE(showActive(&dialog));
    // The folder must exist, because the file system resolves "sub/.." only through a real
    // directory.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // The string holds no slash, so the file system takes it as one name. If a shell ever ran it,
    // files named pwned1 to pwned3 or z could appear and the final listing would differ.
    const QString odd = "rel; touch pwned1 $(touch pwned2) `touch pwned3` | x & y > z";
    // The third case climbs above the test folder and comes back in through the folder's own name,
    // so the file still ends up as planilha inside it.
    struct Case {
        int format; // 0 Excel, 1 PDF
        QString typed;
        QString written;
    } cases[] = {
        {0, "sub/../" + odd, odd},
        {1, "sub/../" + odd, odd + ".pdf"},
        {0, "sub/../../" + QFileInfo(dir.path()).fileName() + "/planilha", "planilha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        MessageLog log(veska::app::No);
        chooseFormat(c.format);
        typePath(c.typed);
        save();
        EXPECT_TRUE(log.errors.isEmpty()) << log.errors.join('|').toStdString();
        // The size of a missing file is reported as 0, so this one check covers both that the file
        // exists and that it has content.
        EXPECT_TRUE(QFileInfo(inDir(c.written)).size() > 0);
    }
    QStringList expected{"sub", odd, odd + ".pdf", "planilha"};
    // Folders are listed along with files, which is why sub is among the expected names. Both
    // lists are sorted so that the directory's own order plays no part.
    QStringList present = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    expected.sort();
    present.sort();
    EXPECT_EQ(present, expected);
    EXPECT_TRUE(QDir(dir.path() + "/sub").isEmpty());
}

TEST_F(ExportDialogTest, TheChooserProposesXlsxWhateverTheFormat) {
    ASSERT_TRUE(showActive(&dialog));
    std::vector<veska::exporting::FileChooserRequest> asked;
    // The chooser below captures this variable by reference, so assigning to it later changes what
    // the next click on the button receives.
    std::optional<QString> answer = inDir("escolhido");
    veska::exporting::fileChooser() = [&](const veska::exporting::FileChooserRequest& r) {
        asked.push_back(r);
        return answer;
    };
    chooseFormat(1);
    clickWithMouse(dialog.b_arquivo);
    ASSERT_EQ(asked.size(), 1u);
    // PDF is the selected format at this point, yet the proposed extension stays xlsx, and a
    // chosen name without an extension gets it: escolhido becomes escolhido.xlsx.
    EXPECT_EQ(asked[0].defaultExt, "xlsx");
    EXPECT_EQ(asked[0].parent, &dialog);
    EXPECT_EQ(dialog.caminho->text(), inDir("escolhido.xlsx"));
    // A name with its own extension keeps it; a cancelled chooser changes nothing.
    answer = inDir("relatorio.pdf");
    clickWithMouse(dialog.b_arquivo);
    EXPECT_EQ(dialog.caminho->text(), inDir("relatorio.pdf"));
    answer = std::nullopt;
    clickWithMouse(dialog.b_arquivo);
    EXPECT_EQ(dialog.caminho->text(), inDir("relatorio.pdf"));
}

TEST_F(ExportDialogTest, EscClosesTheDialog) {
    ASSERT_TRUE(showActive(&dialog));
    dialog.caminho->setFocus();
    QTest::keyClick(dialog.caminho, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// "&Sair" and "&Salvar" share Alt+S: the key clicks the first of them in the
// window's tab order, Sair, so the dialog closes and nothing is written.
TEST_F(ExportDialogTest, AltSClicksTheFirstButtonWithTheLetter) {
    ASSERT_TRUE(showActive(&dialog));
    MessageLog log;
    typePath("rel");
    QTest::keyClick(dialog.caminho, Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(dialog.isVisible());
    // Had the key reached the save button, a message would have been recorded, since the path is
    // filled in.
    EXPECT_TRUE(log.requests.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(ExportDialogLifetime, TheHiddenPrintFormLivesExactlyAsLongAsTheDialog) {
    veska::exporting::installReportExportServices();
    // A QPointer turns null when its object is destroyed, so it can be tested after the inner
    // block without touching freed memory.
    QPointer<TF_Print_Form5> hidden;
    {
        TF_RelatorioExportar dialog;
        hidden = dialog.printForm();
        ASSERT_TRUE(hidden);
        EXPECT_EQ(F_Print_Form5, hidden.data());
        EXPECT_FALSE(hidden->isVisible());
        // The form is also listed among the application's owned objects, so the checks after the
        // block matter: the form must go with the dialog and not wait for the application to end.
        EXPECT_TRUE(Application::instance().ownedObjects().contains(hidden.data()));
    }
    EXPECT_FALSE(hidden);
    EXPECT_EQ(F_Print_Form5, nullptr);
}

TEST(ExportDialogLifetime, ExportarRelatorioShowsTheDialogModallyAndReleasesIt) {
    veska::exporting::installReportExportServices();
    veska::test::ProductDatabase products;
    products.addStandardRows();
    Query q;
    products.open(q);
    ProductReport rep(q);
    TF_Print_Form5 form;

    QPointer<TF_RelatorioExportar> seen;
    QPointer<TF_Print_Form5> hidden;
    bool modal = false;
    // exportar_relatorio does not return until the dialog closes, so the checks on the open dialog
    // run from a timer inside its event loop.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
        if (!shown || seen)
            return;
        poll.stop();
        seen = shown;
        modal = shown->isModal();
        hidden = shown->printForm();
        EXPECT_EQ(shown, F_RelatorioExportar);
        EXPECT_EQ(shown->Q_Registro, &q);
        EXPECT_EQ(shown->ppRelatorio, &rep.report);
        EXPECT_EQ(shown->NumeroTotalColunas, 7);
        // The click is queued so that it happens after this callback has returned. The dialog is
        // the context object, so the click is dropped if the dialog is gone by then.
        QTimer::singleShot(0, shown, [shown] { clickWithMouse(shown->B_Sair); });
    });
    poll.start();
    // If the dialog is never closed by the click, this closes the modal window after ten seconds,
    // so the test fails instead of hanging.
    QTimer::singleShot(10000, [&] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // The query has five columns, so the 7 seen in NumeroTotalColunas can come only from this
    // argument.
    form.exportar_relatorio(q, rep.report, 7);

    ASSERT_TRUE(modal) << "the dialog did not show modally";
    EXPECT_FALSE(seen) << "released when it closed";
    EXPECT_FALSE(hidden) << "the hidden print form went with it";
    EXPECT_EQ(F_RelatorioExportar, nullptr);
}

} // namespace
