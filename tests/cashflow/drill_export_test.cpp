// The preview's export of the report on screen, by its key and its button.
#include "tests/cashflow/drillfixture.h"

using namespace veska::test;
using namespace veska::test::drill;

namespace {

// The preview's Exportar, by Ctrl+E and by a click: the export dialog for
// the report on screen, whose three choices write the statement's rows, the
// report as PDF and the workbook; the preview goes on showing its pages.
TEST_F(HandMadeDay, ThePreviewExportsTheReportOnScreen) {
    veska::exporting::installReportExportServices(); // as the library does at start-up
    QStringList messages;
    Application::instance().messageBoxHandler = [&](const veska::app::MessageRequest& r) {
        messages << r.text;
        return veska::app::No; // no spreadsheet program opened afterwards
    };
    const auto restore = qScopeGuard([] { Application::instance().messageBoxHandler = nullptr; });
    CashFlowRequest asked = march2024();
    asked.minimumBalance = 1000;
    CashFlowReport report;
    report.prepare(asked);
    struct Choice {
        int format;
        QString path, written;
    };
    std::vector<Choice> choices{{2, dir.filePath("fluxo-trabalho.xlsx"), {}},
                                {1, dir.filePath("fluxo"), dir.filePath("fluxo.pdf")},
                                {0, dir.filePath("linhas.xlsx"), {}}};
    QStringList offered;
    // Acts on the export dialog once it is the modal window on top.
    const auto answer = [&](const Choice& choice) {
        auto timer = std::make_shared<QTimer>();
        timer->setInterval(5);
        // The slot holds the timer by its plain pointer: a shared one would
        // keep the timer alive through its own connection.
        QObject::connect(timer.get(), &QTimer::timeout, [&, choice, t = timer.get()] {
            auto* dialog = qobject_cast<TF_RelatorioExportar*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            t->stop();
            offered.clear();
            for (int i = 0; i < dialog->cxComboFormaExportar->count(); ++i)
                offered << dialog->cxComboFormaExportar->itemText(i);
            dialog->cxComboFormaExportar->setCurrentIndex(choice.format);
            dialog->caminho->setText(choice.path);
            QTest::mouseClick(dialog->B_Localiza, Qt::LeftButton);
            QTest::mouseClick(dialog->B_Sair, Qt::LeftButton);
        });
        timer->start();
        return timer;
    };
    std::shared_ptr<QTimer> pending;
    PreviewDriver().run(
        report, {{PreviewDriver::generated, [&](TF_Preview& w) {
                      EXPECT_TRUE(w.B_Exportar->isVisible());
                      EXPECT_EQ(w.B_Exportar->text(), "&Exportar");
                      EXPECT_TRUE(w.grab().save(shotPath("preview-exportar.png")));
                      pending = answer(choices[0]);
                      QTest::keyClick(w.NumEdit1, Qt::Key_E, Qt::ControlModifier);
                      EXPECT_EQ(offered, QStringList({"Excel", "PDF", "Planilha de trabalho"}));
                      for (std::size_t i = 1; i < choices.size(); ++i) {
                          pending = answer(choices[i]);
                          QTest::mouseClick(w.B_Exportar, Qt::LeftButton);
                      }
                      // The workbook again at the same path: the user is asked
                      // first, and "No" leaves it as it was.
                      QFile kept(choices[0].path);
                      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                      const QByteArray before = kept.readAll();
                      kept.close();
                      pending = answer(choices[0]);
                      QTest::mouseClick(w.B_Exportar, Qt::LeftButton);
                      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                      EXPECT_EQ(kept.readAll(), before);
                      EXPECT_GT(w.ppViewer1->pageCount(), 0);
                      QTest::keyClick(w.NumEdit1, Qt::Key_Escape);
                  }}});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(messages.size(), 4) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages[3].contains("existe")) << messages[3].toStdString();
    for (const Choice& c : choices) {
        const QString written = c.written.isEmpty() ? c.path : c.written;
        EXPECT_GT(QFileInfo(written).size(), 0) << written.toStdString();
    }
    EXPECT_TRUE(pdfPages(dir.filePath("fluxo.pdf"))
                    .join('\n')
                    .contains("(*) Saldo abaixo do mínimo de 1.000,00"));
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import openpyxl, sys\n"
                  "print(openpyxl.load_workbook(sys.argv[1]).sheetnames)\n"
                  "print(openpyxl.load_workbook(sys.argv[2]).sheetnames)\n",
                  dir.filePath("fluxo-trabalho.xlsx"), dir.filePath("linhas.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QString sheets = QString::fromUtf8(python.readAllStandardOutput());
    EXPECT_TRUE(sheets.contains("Documentos") && sheets.contains("Atrasados") &&
                sheets.contains("Relatório"))
        << sheets.toStdString() << python.readAllStandardError().toStdString();
}

} // namespace
