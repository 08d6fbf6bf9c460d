// The README's commands, run as a newcomer pastes them: the shell blocks of
// its batch and PostgreSQL sections, in order, in one shell, from a folder
// laid out as a clone after scripts/demo (build/bin, build/demo with the demo
// database, scripts/). The README cannot drift from the programs again.
#include "tests/support/golden.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The ```sh blocks under a "## " heading of the README.
QStringList shellBlocks(const QString& readme, const QString& heading) {
    const qsizetype start = readme.indexOf(QStringLiteral("\n## ") + heading + u'\n');
    if (start < 0)
        return {};
    qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + 4);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    static const QRegularExpression block(QStringLiteral("```sh\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    for (auto it = block.globalMatch(section); it.hasNext();)
        blocks << it.next().captured(1);
    return blocks;
}

int lines(const QString& path) {
    return static_cast<int>(veska::test::fileBytes(path).count('\n'));
}

class Readme : public ::testing::Test {
protected:
    void SetUp() override {
        QFile f(VESKA_SOURCE_DIR "/README.md");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        readme = QString::fromUtf8(f.readAll());
        const QDir clone(dir.path());
        ASSERT_TRUE(clone.mkpath("build/demo"));
        ASSERT_TRUE(QFile::link(VESKA_BINARY_DIR "/bin", clone.filePath("build/bin")));
        ASSERT_TRUE(QFile::link(VESKA_SOURCE_DIR "/scripts", clone.filePath("scripts")));
        // What scripts/demo leaves: the demo database around today.
        QProcess demo;
        demo.start(VESKA_BINARY_DIR "/bin/veska-demo-db",
                   {"--out", clone.filePath("build/demo/veska-demo.db")});
        ASSERT_TRUE(demo.waitForFinished(240000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    void TearDown() override {
        // A server the README started stops even when a command failed.
        QProcess::execute(VESKA_SOURCE_DIR "/scripts/pgcluster",
                          {"stop", dir.filePath("build/pg")});
    }
    // Runs the blocks in one shell; its output when it fails.
    void run(const QStringList& blocks) {
        ASSERT_FALSE(blocks.isEmpty()) << "no ```sh block found";
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start("bash", {"-euo", "pipefail", "-c", blocks.join('\n')});
        ASSERT_TRUE(shell.waitForFinished(600000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAll().toStdString();
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    QString readme;
    QTemporaryDir dir;
};

TEST_F(Readme, BatchAndPostgresSectionsRunAsWritten) {
    const QStringList batch = shellBlocks(readme, "Batch mode");
    const QStringList postgres = shellBlocks(readme, "On PostgreSQL");
    // The day and chart examples use the demos the batch section makes.
    const QStringList beyond =
        shellBlocks(readme, "Find in the preview, drill-down and the balance chart");
    run(batch + beyond + postgres);
    // Reports with rows, not empty ones: the examples ask for the demo's dates.
    EXPECT_GT(lines(at("fluxo.csv")), 10) << "the synthetic example printed no days";
    EXPECT_GT(lines(at("marco.csv")), 10) << "the example for March 2024 printed no days";
    EXPECT_GT(QFileInfo(at("pagar.xlsx")).size(), 0);
    for (const char* pdf : {"fluxo.pdf", "marco.pdf", "fluxo-pg.pdf"}) {
        const QString text = veska::test::pdfPages(at(pdf)).join('\n');
        EXPECT_TRUE(text.contains("TOTAL")) << pdf << ":\n" << text.toStdString();
    }
    EXPECT_TRUE(veska::test::pdfPages(at("dia.pdf")).join('\n').contains("19/03/2024"));
    EXPECT_TRUE(veska::test::pdfPages(at("fluxo-grafico.pdf")).last().contains("Saldo por dia"));
}

} // namespace
