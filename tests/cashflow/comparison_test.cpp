// Two runs compared document by document: each kind of change is named, its
// effect is what it moved the closing balance by, and per day the balance
// then, with the effects up to that day, is the balance now, to the cent; the
// comparison's report says it in each language.
#include "cashflow/comparison.h"
#include "cashflow/comparisonlayout.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace veska::cashflow;

namespace {

QDate march(int d) {
    return QDate(2024, 3, d);
}

// A run as the statement would report it: its documents, and lines whose
// running balance counts receipts in, approved payments out and pending
// payments not at all.
Snapshot run(double opening, const std::vector<SnapshotDocument>& documents) {
    Snapshot s;
    s.from = march(1);
    s.to = march(31);
    s.openingBalance = opening;
    s.documents = documents;
    std::map<QDate, FlowLine> lines;
    for (const SnapshotDocument& d : documents) {
        FlowLine& l = lines[d.dataFluxo];
        l.first = l.last = d.dataFluxo;
        if (d.tipo == QLatin1String("D"))
            (d.aprovacao == QLatin1String("N") ? l.pendente : l.despesa) += d.valor;
        else
            l.receita += d.valor;
    }
    double balance = opening;
    for (auto& [day, l] : lines) {
        balance += l.receita - l.despesa;
        l.saldoDia = l.receita - l.despesa;
        l.saldoFinal = balance;
        s.lines.push_back(l);
    }
    return s;
}

SnapshotDocument doc(const char* key, const char* tipo, int day, double valor,
                     const char* aprovacao = "A") {
    return {key,        tipo, QString::fromLatin1(key).toUpper(), "Entidade", aprovacao, march(day),
            march(day), valor};
}

class ComparisonTest : public ::testing::Test {
protected:
    const Snapshot then = run(1000, {
                                        doc("a", "R", 4, 100),
                                        doc("b", "R", 5, 200),
                                        doc("c", "D", 6, 50),
                                        doc("d", "D", 7, 30, "N"),
                                        doc("e", "D", 8, 80),
                                        doc("f", "RC", 9, 40),
                                        doc("g", "R", 12, 10),
                                        doc("s1", "D", 14, 20), // a payable in two cost shares
                                        doc("s1", "D", 14, 5),
                                    });
    const Snapshot now = run(1000.25, {
                                          doc("b", "R", 5, 150.5), // settled in part
                                          doc("c", "D", 10, 50),   // re-dated
                                          doc("d", "D", 7, 30),    // approved
                                          doc("e", "D", 8, 95.3),  // re-valued
                                          doc("h", "R", 11, 70),   // new
                                          doc("g", "R", 12, 10),   // unchanged
                                          doc("s1", "D", 14, 25),  // the shares as one: unchanged
                                      });
    // The cheque f was cancelled; the title a was received.
    const Comparison c = compareSnapshots(
        then, now, [](const SnapshotDocument& gone) { return gone.key != QLatin1String("f"); });
};

TEST_F(ComparisonTest, NamesEachChangeWithItsEffect) {
    struct Expected {
        const char* key;
        const char* code;
        double effect;
    };
    const Expected expected[] = {
        {"a", "QUITADO", -100}, {"b", "PARCIAL", -49.5},    {"c", "PRORROGADO", 0},
        {"d", "SAIU", -30},     {"e", "REAVALIADO", -15.3}, {"f", "SAIU", -40},
        {"h", "NOVO", 70},
    };
    ASSERT_EQ(c.changes.size(), std::size(expected));
    std::map<QString, DocumentChange> byKey;
    for (const DocumentChange& change : c.changes)
        byKey[change.key] = change;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(byKey.count(QLatin1String(e.key)));
        const DocumentChange& change = byKey[QLatin1String(e.key)];
        EXPECT_EQ(changeCode(change.change), QLatin1String(e.code));
        EXPECT_DOUBLE_EQ(change.effect, e.effect);
    }
    EXPECT_EQ(byKey[QStringLiteral("c")].dayThen, march(6));
    EXPECT_EQ(byKey[QStringLiteral("c")].dayNow, march(10));
    EXPECT_EQ(byKey[QStringLiteral("b")].amountThen, 200);
    EXPECT_EQ(byKey[QStringLiteral("b")].amountNow, 150.5);
    EXPECT_FALSE(byKey[QStringLiteral("h")].dayThen.isValid());
    // Largest effect first: the headline's five documents are the first five.
    EXPECT_EQ(c.changes.front().key, QStringLiteral("a"));
    for (std::size_t i = 1; i < c.changes.size(); ++i)
        EXPECT_GE(std::abs(c.changes[i - 1].effect), std::abs(c.changes[i].effect));
}

TEST_F(ComparisonTest, TheEffectsReconcileThenWithNowOnEveryDay) {
    double effects = 0;
    for (const DocumentChange& change : c.changes)
        effects += change.effect;
    EXPECT_NEAR(c.openingEffect, 0.25, 1e-9);
    EXPECT_NEAR(c.closingThen + c.openingEffect + effects, c.closingNow, 0.001);
    ASSERT_FALSE(c.days.empty());
    double sofar = c.openingEffect;
    for (const DayComparison& d : c.days) {
        SCOPED_TRACE(d.day.toString().toStdString());
        sofar += d.effect;
        EXPECT_NEAR(d.balanceThen + sofar, d.balanceNow, 0.001);
    }
    // The day the re-dated payment left and the day it came to are both there.
    const auto on = [&](int day) {
        return std::find_if(c.days.begin(), c.days.end(),
                            [&](const DayComparison& d) { return d.day == march(day); });
    };
    ASSERT_NE(on(6), c.days.end());
    EXPECT_DOUBLE_EQ(on(6)->effect, 50);
    EXPECT_DOUBLE_EQ(on(10)->effect, -50);
    EXPECT_DOUBLE_EQ(on(6)->paymentsThen, 50);
    EXPECT_DOUBLE_EQ(on(6)->paymentsNow, 0);
}

// The comparison's report speaks the language it is given: its title,
// headline, headings, the names of the kinds of change and of document, and
// the closing sentence.
TEST_F(ComparisonTest, TheReportSpeaksItsLanguage) {
    struct Case {
        const char* name;
        veska::report::Language language;
        QStringList words;
    };
    using veska::report::Language;
    const Case cases[] = {
        {"Portuguese",
         Language::Portuguese,
         {"Fluxo de Caixa - Comparação", "O que mudou desde", "Empresa Local:", "Data Base:",
          "Resumo: o saldo no fim do período", "Maiores efeitos", "Diferença", "Por dia do período",
          "Receb. então", "Saldo agora", "Novos documentos", "Quitados em parte",
          "Prorrogados (outro dia)", "Reavaliados (outro valor)", "Título a receber", "Pagamento",
          "Espécie", "Efeito", "Saldo então + efeitos dos documentos = saldo agora, dia a dia."}},
        {"Spanish",
         Language::Spanish,
         {"Flujo de Caja - Comparación", "Qué cambió desde",
          "Empresa Local:", "Fecha Base:", "Resumen: el saldo al final del período",
          "Mayores efectos", "Diferencia", "Por día del período", "Cobros entonces", "Saldo ahora",
          "Documentos nuevos", "Liquidados en parte", "Prorrogados (otro día)",
          "Revaluados (otro importe)", "Título a cobrar", "Pago", "Especie", "Efecto",
          "Saldo entonces + efectos de los documentos = saldo ahora, día a día."}},
        {"English",
         Language::English,
         {"Cash Flow - Comparison", "What changed since",
          "Local Company:", "Base Date:", "Summary: the balance at the end of the period",
          "Largest effects", "Difference", "By day of the period", "Receipts then", "Balance now",
          "New documents", "Partly settled", "Moved (another day)", "Revalued (another amount)",
          "Receivable", "Payment", "Kind", "Effect",
          "Balance then + the documents' effects = balance now, day by "
          "day."}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonReport printed(this->c, c.language);
        const QString path = dir.filePath(QStringLiteral("comparacao.pdf"));
        printed.writePdf(path);
        const QString text = veska::test::pdfPages(path).join(u'\n');
        for (const QString& word : c.words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    }
}

TEST(ComparisonWithoutChanges, IsEmptyAndBalancesAgree) {
    const Snapshot s = run(500, {doc("a", "R", 4, 100), doc("b", "D", 6, 40)});
    const Comparison c = compareSnapshots(s, s);
    EXPECT_TRUE(c.changes.empty());
    EXPECT_EQ(c.openingEffect, 0);
    for (const DayComparison& d : c.days)
        EXPECT_EQ(d.balanceThen, d.balanceNow);
}

} // namespace
