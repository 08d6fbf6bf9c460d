/*
 * Turns a Comparison into a printable landscape A4 report. fillRows first writes every figure as
 * finished text into one memory pipeline, where each row carries its section's number, title and
 * nine headings beside its nine cells. The layout then binds a group on the section number, one
 * header band and one detail band to those columns, so sections with quite different headings
 * share the same bands. Page header and closing line are labels filled straight from the
 * comparison. Everything is taken over during construction, so the Comparison need not outlive the
 * constructor.
 */
#include "cashflow/comparisonlayout.h"

#include "cashflow/layoutparts.h"
#include "platform/data/displayformat.h"
#include "platform/i18n/wordtable.h"
#include "platform/report/language.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace veska::report;
using namespace veska::cashflow::layout;

namespace veska::cashflow {

namespace {

// The comparison's words: the titles of the changes' sections (first, in the
// order of Change), titles, headings and the lines' names.
enum class Word {
    // These first six are reached by a cast from Change, not by name: they must keep its order and
    // values, and nothing may be put before or among them.
    New,
    Settled,
    Partial,
    Redated,
    Revalued,
    Gone,
    Receivable,
    Cheque,
    PaymentAwaiting,
    Payment,
    Summary,
    Then,
    Now,
    Difference,
    OpeningBalance,
    FromTo,
    LargestEffects,
    BaseDateOf,
    ThenWithBaseDate,
    ByDay,
    Day,
    ReceiptsThen,
    ReceiptsNow,
    PaymentsThen,
    PaymentsNow,
    BalanceThen,
    BalanceNow,
    Amount,
    Document,
    Entity,
    Kind,
    DayThen,
    DayNow,
    AmountThen,
    AmountNow,
    Change,
    Effect,
    Title,
    Subject,
    Company,
    LocalCompany,
    All,
    Period,
    PeriodTo,
    BaseDate,
    BaseDates,
    NothingChanged,
    Reconciles,
};

// One row per Word, in the enum's order, with Portuguese, Spanish and English texts. The size 48
// goes up with each word added. Placeholders such as %1 and %2 are filled with arg() where the
// word is used, so all three texts of a row need the same ones.
constexpr i18n::WordTable<Word, 48> kWords{{{
    {Word::New, "Novos documentos", "Documentos nuevos", "New documents"},
    {Word::Settled, "Quitados", "Liquidados", "Settled"},
    {Word::Partial, "Quitados em parte", "Liquidados en parte", "Partly settled"},
    {Word::Redated, "Prorrogados (outro dia)", "Prorrogados (otro día)", "Moved (another day)"},
    {Word::Revalued, "Reavaliados (outro valor)", "Revaluados (otro importe)",
     "Revalued (another amount)"},
    {Word::Gone, "Saíram por outro motivo (cancelados, aprovação alterada)",
     "Salieron por otro motivo (cancelados, aprobación cambiada)",
     "Gone for another reason (cancelled, approval changed)"},
    {Word::Receivable, "Título a receber", "Título a cobrar", "Receivable"},
    {Word::Cheque, "Cheque", "Cheque", "Cheque"},
    {Word::PaymentAwaiting, "Pagamento (ag. aprov.)", "Pago (esp. aprob.)",
     "Payment (awaiting approval)"},
    {Word::Payment, "Pagamento", "Pago", "Payment"},
    {Word::Summary, "Resumo: o saldo no fim do período", "Resumen: el saldo al final del período",
     "Summary: the balance at the end of the period"},
    {Word::Then, "Então", "Entonces", "Then"},
    {Word::Now, "Agora", "Ahora", "Now"},
    {Word::Difference, "Diferença", "Diferencia", "Difference"},
    {Word::OpeningBalance, "Saldo inicial", "Saldo inicial", "Opening balance"},
    {Word::FromTo, "de %1 para %2", "de %1 a %2", "from %1 to %2"},
    {Word::LargestEffects, "Maiores efeitos", "Mayores efectos", "Largest effects"},
    {Word::BaseDateOf, "data base %1", "fecha base %1", "base date %1"},
    {Word::ThenWithBaseDate, "%1 (data base %2)", "%1 (fecha base %2)", "%1 (base date %2)"},
    {Word::ByDay, "Por dia do período", "Por día del período", "By day of the period"},
    {Word::Day, "Dia", "Día", "Day"},
    {Word::ReceiptsThen, "Receb. então", "Cobros entonces", "Receipts then"},
    {Word::ReceiptsNow, "Receb. agora", "Cobros ahora", "Receipts now"},
    {Word::PaymentsThen, "Pag. então", "Pagos entonces", "Payments then"},
    {Word::PaymentsNow, "Pag. agora", "Pagos ahora", "Payments now"},
    {Word::BalanceThen, "Saldo então", "Saldo entonces", "Balance then"},
    {Word::BalanceNow, "Saldo agora", "Saldo ahora", "Balance now"},
    {Word::Amount, "Valor", "Importe", "Amount"},
    {Word::Document, "Documento", "Documento", "Document"},
    {Word::Entity, "Entidade", "Entidad", "Party"},
    {Word::Kind, "Espécie", "Especie", "Kind"},
    {Word::DayThen, "Dia então", "Día entonces", "Day then"},
    {Word::DayNow, "Dia agora", "Día ahora", "Day now"},
    {Word::AmountThen, "Valor então", "Importe entonces", "Amount then"},
    {Word::AmountNow, "Valor agora", "Importe ahora", "Amount now"},
    {Word::Change, "Variação", "Variación", "Change"},
    {Word::Effect, "Efeito", "Efecto", "Effect"},
    {Word::Title, "Fluxo de Caixa - Comparação", "Flujo de Caja - Comparación",
     "Cash Flow - Comparison"},
    {Word::Subject, "O que mudou desde %1", "Qué cambió desde %1", "What changed since %1"},
    {Word::Company, "Empresa:", "Empresa:", "Company:"},
    {Word::LocalCompany, "Empresa Local:", "Empresa Local:", "Local Company:"},
    {Word::All, "< Todas >", "< Todas >", "< All >"},
    {Word::Period, "Período:", "Período:", "Period:"},
    {Word::PeriodTo, "%1 a %2", "%1 al %2", "%1 to %2"},
    {Word::BaseDate, "Data Base:", "Fecha Base:", "Base Date:"},
    {Word::BaseDates, "%1 (então), %2 (agora)", "%1 (entonces), %2 (ahora)", "%1 (then), %2 (now)"},
    {Word::NothingChanged, "Nada mudou desde então.", "Nada cambió desde entonces.",
     "Nothing has changed since then."},
    {Word::Reconciles, "Saldo então + efeitos dos documentos = saldo agora, dia a dia.",
     "Saldo entonces + efectos de los documentos = saldo ahora, día a día.",
     "Balance then + the documents' effects = balance now, day by day."},
}}};
static_assert(kWords.followsTheEnum(), "the rows of the comparison's words must follow Word");
// Holds up the cast in sectionWord. A new kind of change needs its Word at the same position, a
// line here and a place in the list of kinds in fillRows, or its documents are not printed.
static_assert(int(Word::New) == int(Change::New) && int(Word::Settled) == int(Change::Settled) &&
              int(Word::Partial) == int(Change::Partial) &&
              int(Word::Redated) == int(Change::Redated) &&
              int(Word::Revalued) == int(Change::Revalued) && int(Word::Gone) == int(Change::Gone));

// The title of a change's section.
Word sectionWord(Change change) {
    // Change::Redated is 3 and so is Word::Redated, which gives the section its title.
    return static_cast<Word>(change);
}
static_assert(kWords.complete(), "every word of the comparison has its three languages");

constexpr qreal kWidth = 11.19; // inches between the margins
constexpr int kColumns = 9;

// The columns every section shares: a name, a description, then seven
// amounts or dates; each section gives them its own headings.
struct Column {
    // Inches from the left edge of the band.
    qreal left, width;
    Qt::Alignment align;
};
// The columns leave 0.04 to 0.05 inch between them, and the last ends at 10.09 + 1.1 = 11.19,
// which is kWidth. Widening one means moving those to its right and taking the space from another.
const Column kAt[kColumns] = {
    {0, 1.15, Qt::AlignLeft},    {1.2, 2.05, Qt::AlignLeft},  {3.3, 1.1, Qt::AlignRight},
    {4.45, 1.1, Qt::AlignRight}, {5.6, 1.1, Qt::AlignRight},  {6.75, 1.1, Qt::AlignRight},
    {7.9, 1.1, Qt::AlignRight},  {9.05, 1.0, Qt::AlignRight}, {10.09, 1.1, Qt::AlignRight}};

// Headings and cells both get their place here, which keeps them aligned: cell(3, 0.3, 0.15)
// starts at 4.45 and is 1.1 wide.
QRectF cell(int c, qreal top, qreal height) {
    return {kAt[c].left, top, kAt[c].width, height};
}

// An invalid date gives an empty cell: a new document has no day then, a settled one no day now.
// The format is the same in all three languages.
QString day(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The separators follow the application's default locale, not the report's language, so an English
// report under a Brazilian locale still prints decimal commas.
QString amount(double value) {
    return data::formatNumber(value, kAmount, data::NumberSymbols::fromLocale(QLocale()));
}

// Any tipo other than R and RC is taken as a payment. Only an approval of N makes it an awaiting
// one; an empty approval reads as a plain payment.
Word kindWord(const QString& tipo, const QString& approval) {
    if (tipo == QLatin1String("R"))
        return Word::Receivable;
    if (tipo == QLatin1String("RC"))
        return Word::Cheque;
    return approval == QLatin1String("N") ? Word::PaymentAwaiting : Word::Payment;
}

// The order is that in which addRow appends its values: section number, section title, nine
// headings, nine cells, 20 in all. The layout finds the columns by these names, H1 to H9 and C1 to
// C9.
const QStringList kFields{"SECAO", "DESCRICAO_SECAO",
                          "H1",    "H2",
                          "H3",    "H4",
                          "H5",    "H6",
                          "H7",    "H8",
                          "H9",    "C1",
                          "C2",    "C3",
                          "C4",    "C5",
                          "C6",    "C7",
                          "C8",    "C9"};

// Headings and cells may be shorter than nine: the rest are filled with empty text, so that each
// row has a value for every field. Entries past the ninth are dropped.
void addRow(MemoryPipeline& rows, int section, const QString& title, const QStringList& headings,
            const QStringList& cells) {
    QList<QVariant> row{section, title};
    for (int c = 0; c < kColumns; ++c)
        row << (c < headings.size() ? headings[c] : QString());
    for (int c = 0; c < kColumns; ++c)
        row << (c < cells.size() ? cells[c] : QString());
    rows.appendRow(row);
}

// The comparison's lines: the headline, the days, the documents by change.
void fillRows(MemoryPipeline& rows, const Comparison& c, Language language) {
    const auto word = [language](Word w) { return kWords.text(w, language); };
    // Only the ninth column has a heading in the summary; the codes and descriptions to its left
    // stand without one.
    const QStringList headline{"", "", "", "", "", "", "", "", word(Word::Amount)};
    const QString top = word(Word::Summary);
    addRow(rows, 0, top, headline,
           {word(Word::Then),
            word(Word::ThenWithBaseDate).arg(day(c.then.takenAt.date()), day(c.then.baseDate)), "",
            "", "", "", "", "", amount(c.closingThen)});
    addRow(rows, 0, top, headline,
           {word(Word::Now), word(Word::BaseDateOf).arg(day(c.now.baseDate)), "", "", "", "", "",
            "", amount(c.closingNow)});
    // Taken from the closing balances themselves, not added up from the effects: 1,000 then and
    // 850 now print -150.
    addRow(
        rows, 0, top, headline,
        {word(Word::Difference), "", "", "", "", "", "", "", amount(c.closingNow - c.closingThen)});
    // The row appears only when the opening balance moved. The test against 0 has no tolerance;
    // compareSnapshots has already passed the figure through a decimal sum.
    if (c.openingEffect != 0)
        addRow(rows, 0, top, headline,
               {word(Word::OpeningBalance),
                word(Word::FromTo).arg(amount(c.then.openingBalance), amount(c.now.openingBalance)),
                "", "", "", "", "", "", amount(c.openingEffect)});
    // Relies on c.changes being sorted by the size of the effect, largest first, as
    // compareSnapshots leaves it. With fewer than five changes there are fewer rows, with none no
    // row. The label stands on the first row only, and the change is shown by its code, such as
    // QUITADO, in every language.
    for (size_t i = 0; i < std::min<size_t>(5, c.changes.size()); ++i) {
        const DocumentChange& d = c.changes[i];
        addRow(rows, 0, top, headline,
               {i == 0 ? word(Word::LargestEffects) : QString(),
                d.documento + QStringLiteral(" - ") + d.entidade, changeCode(d.change), "", "", "",
                "", "", amount(d.effect)});
    }

    // The difference last, where the documents have their effect.
    const QStringList dayHeadings{word(Word::Day),          "",
                                  word(Word::ReceiptsThen), word(Word::ReceiptsNow),
                                  word(Word::PaymentsThen), word(Word::PaymentsNow),
                                  word(Word::BalanceThen),  word(Word::BalanceNow),
                                  word(Word::Difference)};
    // The last column is the whole gap between the balances, not the day's own effect. If the
    // opening balance rose by 100 and a new receipt of 50 falls on the 10th, the days before it
    // show 100 and those from the 10th on show 150, other things being equal.
    for (const DayComparison& d : c.days)
        addRow(rows, 1, word(Word::ByDay), dayHeadings,
               {day(d.day), "", amount(d.receiptsThen), amount(d.receiptsNow),
                amount(d.paymentsThen), amount(d.paymentsNow), amount(d.balanceThen),
                amount(d.balanceNow), amount(d.balanceNow - d.balanceThen)});

    const QStringList documentHeadings{
        word(Word::Document),  word(Word::Entity), word(Word::Kind),
        word(Word::DayThen),   word(Word::DayNow), word(Word::AmountThen),
        word(Word::AmountNow), word(Word::Change), word(Word::Effect)};
    // Sections 0 and 1 are the summary and the days, so New becomes 2 and Gone 7. All rows of one
    // kind are added together, which keeps each section in one piece for the group on SECAO. A
    // kind without documents adds no row and so gets no section.
    for (const Change kind : {Change::New, Change::Settled, Change::Partial, Change::Redated,
                              Change::Revalued, Change::Gone}) {
        // Pointers into c.changes, valid because the comparison is const here and outlives the
        // loop.
        std::vector<const DocumentChange*> of;
        for (const DocumentChange& d : c.changes)
            if (d.change == kind)
                of.push_back(&d);
        // By size without sign: an effect of -900 comes before one of 300, and documents with no
        // effect, such as payments still awaiting approval, come last.
        std::sort(of.begin(), of.end(), [](const DocumentChange* a, const DocumentChange* b) {
            return std::abs(a->effect) > std::abs(b->effect);
        });
        // A document gone from the present run has no approval now, so its kind is read from the
        // earlier one. The days tell whether it was there at all: where a day is invalid the
        // amount is left blank rather than printed as zero, and the change needs both. A payable
        // going from 1,000 to 600 shows a change of -400 but an effect of 400, since less is paid
        // out.
        for (const DocumentChange* d : of)
            addRow(rows, 2 + int(kind), word(sectionWord(kind)), documentHeadings,
                   {d->documento, d->entidade,
                    word(kindWord(d->tipo,
                                  d->approvalNow.isEmpty() ? d->approvalThen : d->approvalNow)),
                    day(d->dayThen), day(d->dayNow),
                    d->dayThen.isValid() ? amount(d->amountThen) : QString(),
                    d->dayNow.isValid() ? amount(d->amountNow) : QString(),
                    d->dayThen.isValid() && d->dayNow.isValid()
                        ? amount(d->amountNow - d->amountThen)
                        : QString(),
                    amount(d->effect)});
    }
}

// Companies and period are those of the present run; only the moment taken and the base dates also
// come from the earlier one.
void pageHeader(Report& r, const Comparison& c, Language language) {
    const auto word = [language](Word w) { return kWords.text(w, language); };
    Band& header = r.pageHeader();
    const TextStyle italic8 = TextStyle::arial(8).italic();
    header.setHeight(0.78);
    header.addLabel("ppTituloComparacao", word(Word::Title), {5.19, 0, 6, 0.3},
                    TextStyle::arial(16).bold().aligned(Qt::AlignRight));
    // The moment of the earlier run is turned into local time before it is printed.
    header.addLabel(
        "ppAssunto",
        word(Word::Subject)
            .arg(c.then.takenAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"))),
        {0, 0.08, 5.1, 0.22}, TextStyle::arial(11).bold());
    header.addRule("ppRegraTitulo", {0, 0.32, kWidth, 0.02});
    // An empty list stands for all companies, as a local company of 0 does below.
    QStringList companies;
    for (int code : c.now.scope.companies)
        companies << QString::number(code);
    header.addLabel("ppLbEmpresa", word(Word::Company), {0, 0.38, 1, 0.15}, italic8);
    header.addLabel("ppEmpresa", companies.isEmpty() ? word(Word::All) : companies.join(u','),
                    {1, 0.38, 4, 0.15}, italic8);
    header.addLabel("ppLbEmpresaLocal", word(Word::LocalCompany), {5.2, 0.38, 1, 0.15}, italic8);
    header.addLabel("ppEmpresaLocal",
                    c.now.scope.localCompany == 0 ? word(Word::All)
                                                  : QString::number(c.now.scope.localCompany),
                    {6.2, 0.38, 2, 0.15}, italic8);
    header.addLabel("ppLbPeriodo", word(Word::Period), {0, 0.53, 1, 0.15}, italic8);
    header.addLabel("ppPeriodo", word(Word::PeriodTo).arg(day(c.now.from), day(c.now.to)),
                    {1, 0.53, 2, 0.15}, italic8);
    header.addLabel("ppLbDataBase", word(Word::BaseDate), {5.2, 0.53, 1, 0.15}, italic8);
    header.addLabel("ppDataBase",
                    word(Word::BaseDates).arg(day(c.then.baseDate), day(c.now.baseDate)),
                    {6.2, 0.53, 3, 0.15}, italic8);
    header.addRule("ppRegraCabecalho", {0, 0.73, kWidth, 0.02});
}

// Title and headings are fields, not labels: they are read from the section's rows, which is why
// fillRows repeats them on every row of a section.
void sectionHeader(Group& section) {
    Band& header = section.header();
    header.setHeight(0.5);
    header.addField("ppDescricaoSecao", "DESCRICAO_SECAO", {0, 0.08, 8, 0.16},
                    TextStyle::arial(9).bold());
    header.addRule("ppRegraSecao", {0, 0.25, kWidth, 0.02});
    // Columns count from 0 but names from 1: column 0 is ppTitulo1, bound to H1.
    for (int c = 0; c < kColumns; ++c)
        header.addField(QStringLiteral("ppTitulo%1").arg(c + 1), QStringLiteral("H%1").arg(c + 1),
                        cell(c, 0.3, 0.15), TextStyle::arial(8).bold().aligned(kAt[c].align));
    header.addRule("ppRegraTitulos", {0, 0.47, kWidth, 0.02});
}

// The cells arrive as formatted text, so one line serves days, documents and summary alike. The
// first and last columns are bold, as they hold the name and the resulting amount.
void detailLine(Band& detail) {
    detail.setHeight(0.17);
    for (int c = 0; c < kColumns; ++c)
        detail.addField(
            QStringLiteral("ppC%1").arg(c + 1), QStringLiteral("C%1").arg(c + 1),
            cell(c, 0.01, 0.15),
            (c == 0 || c == kColumns - 1 ? TextStyle::arial(8).bold() : TextStyle::arial(8))
                .aligned(kAt[c].align));
    // The box is as high as the band, 0.17, with the pen at its bottom edge, so a change to the
    // band's height must be made here too.
    detail
        .addRule("ppSublinha", {0, 0, kWidth, 0.17},
                 RulePen(0.25, LinePosition::Bottom, QColor(200, 200, 200)))
        ->setShiftWithParent(true);
}

// An opening balance that moved counts as a change even when no document did, so both must be
// unchanged for the first text.
void summary(Report& r, const Comparison& c, Language language) {
    Band& band = r.summary();
    band.setHeight(0.4);
    band.addLabel("ppConciliacao",
                  kWords.text(c.changes.empty() && c.openingEffect == 0 ? Word::NothingChanged
                                                                        : Word::Reconciles,
                              language),
                  {0, 0.15, 8, 0.2}, TextStyle::arial(9).italic());
}

void pageFooter(Band& footer) {
    // Two runs by the same user: the footer names none.
    landscapePageFooter(footer, kWidth);
}

} // namespace

ComparisonReport::ComparisonReport(const Comparison& comparison, Language language)
    : rows_(kFields) {
    // The section number is the one numeric column; addRow appends it as an int and everything
    // else as text.
    rows_.setFieldType(QStringLiteral("SECAO"), FieldType::Integer);
    // The rows are complete before the layout is built on them. rows_ is declared ahead of report_
    // in the class, so it is made first and destroyed last; keep that order.
    fillRows(rows_, comparison, language);
    report_ = a4Layout(rows_, Units::Inches, Orientation::Landscape, {0.25, 0.25, 0.25, 0.25},
                       QStringLiteral("Report"));
    Report& r = *report_;
    r.setLanguage(language);
    pageHeader(r, comparison, language);
    Group& section = r.addGroup("ppGroupSecao", "SECAO");
    // A section that runs over a page shows its title and headings again at the top of the next.
    section.setReprintHeaderOnNewPage(true);
    sectionHeader(section);
    detailLine(r.detail());
    summary(r, comparison, language);
    pageFooter(r.pageFooter());
}

void ComparisonReport::writePdf(const QString& path, FileWrite write) {
    PdfFileDevice pdf(path, write);
    report_->print(pdf);
}

} // namespace veska::cashflow
