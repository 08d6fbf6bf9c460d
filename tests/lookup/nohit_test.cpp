// A search that finds nothing, in each of the five lookup dialogs, driven with
// the keys: the dialog says so over the empty grid, the focus stays in the
// search text with the text selected (so typing replaces it), Enter searches
// again instead of closing the dialog with nothing chosen, and a search that
// finds rows takes the note away.
#include "lookup/pesquisaglobal.h"
#include "lookup/pesquisaglobal2.h"
#include "lookup/pesquisaglobal5.h"
#include "lookup/pesquisaglobal5report.h"
#include "lookup/pesquisamultiplaselecao.h"
#include "tests/lookup/lookuptestsupport.h"

#include <QAbstractItemView>
#include <QLabel>

using namespace veska::test;

namespace {

using Steps = std::function<void(QDialog&)>;

struct Case {
    const char* name;
    // Opens the dialog over the customer table and runs the steps while it is up.
    std::function<void(const Steps&)> run;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"PesquisaGlobal",
     [](const Steps& steps) {
         TF_PesquisaGlobal dialog;
         dialog.Query.setSql(
             QStringList{"select codigo_cliente, razao_social, cidade from veska_fin.cliente",
                         "where upper(razao_social) like :WordSearch"});
         dialog.ResultField = 1;
         dialog.WordSearch = true;
         EXPECT_FALSE(whileModal(
                          &dialog, [&] { steps(dialog); }, [&] { return dialog.Open(); })
                          .isValid());
     }},
    {"PesquisaGlobal2",
     [](const Steps& steps) {
         TF_PesquisaGlobal2 dialog;
         EXPECT_FALSE(whileModal(
                          &dialog, [&] { steps(dialog); },
                          [&] { return dialog.Open(kCustomerSql, 1, 2, 3, pgWordSearch); })
                          .isValid());
     }},
    {"PesquisaGlobal5",
     [](const Steps& steps) {
         TF_PesquisaGlobal5 dialog;
         EXPECT_FALSE(whileModal(
                          &dialog, [&] { steps(dialog); },
                          [&] { return dialog.Open(kCustomerSql, 1, 2, 3, pgWordSearch, {}); })
                          .isValid());
     }},
    {"PesquisaMultiplaSelecao",
     [](const Steps& steps) {
         TF_PesquisaMultiplaSelecao dialog;
         EXPECT_FALSE(whileModal(
             &dialog, [&] { steps(dialog); },
             [&] { return dialog.Open(kCustomerSql, 1, 2, 3, QString()); }));
     }},
    {"PesquisaGlobal5Report",
     [](const Steps& steps) {
         TF_PesquisaGlobal5Report dialog;
         dialog.parametrosPesquisa.Sql = kCustomerSql;
         EXPECT_FALSE(whileModal(
             &dialog, [&] { steps(dialog); }, [&] { return dialog.Open(); }));
     }},
};

class LookupNoHit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { createCustomerTable(db); }
    TempDatabase db;
    MessageRecorder messages;
};

TEST_P(LookupNoHit, SaysSoKeepsTheFocusInTheSearchTextAndEnterDoesNotClose) {
    GetParam().run([&](QDialog& dialog) {
        auto* word = dialog.findChild<QLineEdit*>("Word_Search");
        auto* note = dialog.findChild<QLabel*>("lblNenhumRegistro");
        ASSERT_TRUE(word);
        ASSERT_TRUE(note);
        auto* grid = qobject_cast<QAbstractItemView*>(note->parentWidget()->parentWidget());
        ASSERT_TRUE(grid);
        EXPECT_FALSE(note->isVisible());

        word->setFocus();
        typeInto(word, "nada assim");
        QTest::keyClick(word, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(grid->model()->rowCount(), 0);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), "Nenhum registro encontrado");
        EXPECT_EQ(QApplication::focusWidget(), word);
        EXPECT_EQ(word->selectedText(), "nada assim");
        saveScreenshot(&dialog, QStringLiteral("lookup-nohit-") + GetParam().name);

        // Enter again searches again; the dialog stays, nothing chosen.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), word);
        EXPECT_TRUE(note->isVisible());
        EXPECT_TRUE(messages.texts.empty()) << "a search without rows is no error";

        // Typing replaces the text; rows found take the note away.
        QTest::keyClicks(QApplication::focusWidget(), "o");
        EXPECT_EQ(word->text(), "o");
        QTest::keyClick(word, Qt::Key_Return);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_GT(grid->model()->rowCount(), 1);
        EXPECT_FALSE(note->isVisible());
        dialog.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(Dialogs, LookupNoHit, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
